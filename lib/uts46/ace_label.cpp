// SPDX-License-Identifier: MIT
// Punycode (RFC 3492) of an "xn--" label's rest, decoded strictly and encoded in lower case.
#include "uts46/ace_label.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <xnprep/punycode.h>

namespace xnprep::uts46 {

Decoded decode_punycode(std::span<const std::uint32_t> rest, CodePointBuffer &out) noexcept {
  ByteBuffer ascii;
  if (!ascii.resize(rest.size())) return Decoded::no_memory;
  std::size_t digits = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    ascii[i] = static_cast<char>(rest[i]);
    if (rest[i] == '-') digits = i + 1;
  }
  if (digits == 1) digits = 0;  // a delimiter in first place delimits nothing: it is a digit
  const auto is_digit = [](std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  if (!std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(digits), rest.end(), is_digit))
    return Decoded::invalid;
  std::size_t length = rest.size();
  if (!out.resize(length)) return Decoded::no_memory;
  if (punycode_decode(ascii.size(), ascii.data(), &length, out.data(), nullptr) != PUNYCODE_SUCCESS)
    return Decoded::invalid;
  out.resize(length);
  const auto is_scalar = [](std::uint32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  };
  return std::all_of(out.begin(), out.end(), is_scalar) ? Decoded::ok : Decoded::invalid;
}

Encoded append_ace_label(std::span<const std::uint32_t> label, ByteBuffer &out) noexcept {
  // A delta below 2**32 takes at most 11 digits, each but the last dividing it by 10 or
  // more; the delimiter takes one byte more.
  const std::size_t room = 4 + 1 + 11 * label.size();
  const std::size_t start = out.size();
  if (!out.resize(start + room)) return Encoded::no_memory;
  std::memcpy(out.data() + start, "xn--", 4);
  std::size_t written = room - 4;
  const punycode_status status =
      punycode_encode(label.size(), label.data(), nullptr, &written, out.data() + start + 4);
  if (status != PUNYCODE_SUCCESS) {
    out.resize(start);
    return Encoded::failed;
  }
  out.resize(start + 4 + written);
  return Encoded::ok;
}

}  // namespace xnprep::uts46
