// SPDX-License-Identifier: MIT
// Punycode (RFC 3492) of an "xn--" label's rest, decoded strictly and encoded in lower case.
#include "uts46/ace_label.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include <xnprep/punycode.h>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_decoder.hpp"
#include "support/byte_words.hpp"

namespace xnprep::uts46 {

namespace {

using bootstring::StrictDigits;

// What decoding found, from the code points it gave: invalid with a low surrogate, which
// is no Unicode scalar value but which the library's decoder lets pass (it refuses the
// high ones and whatever lies beyond U+10FFFF), else ascii or ok.  One pass without a
// branch on the data.
Decoded verdict(const CodePointBuffer &out) {
  std::uint32_t bits = 0;
  bool low_surrogate = false;
  for (const std::uint32_t c : out) {
    bits |= c;
    low_surrogate |= c >= 0xDC00 && c <= 0xDFFF;
  }
  return low_surrogate ? Decoded::invalid : bits < 0x80 ? Decoded::ascii : Decoded::ok;
}

// Decodes the ASCII `rest`, of at most bootstring::max_placed_input bytes, whose digits
// start at `digits`, into `out`, which has room for one code point per byte.  The code
// points it decodes are Unicode scalar values beyond ASCII.
template <typename Character>
Decoded decode_short(std::span<const Character> rest, std::size_t digits,
                     CodePointBuffer &out) noexcept {
  const auto basic = static_cast<bootstring::u32>(digits > 0 ? digits - 1 : 0);
  std::copy(rest.begin(), rest.begin() + basic, out.begin());
  bootstring::u32 count = 0;
  if (bootstring::decode_by_placing<StrictDigits>(rest.data(), digits, rest.size(), basic,
                                                  rest.size(), out.data(), nullptr,
                                                  count) != PUNYCODE_SUCCESS)
    return Decoded::invalid;
  out.resize(count);
  return count == basic ? Decoded::ascii : Decoded::ok;
}

// The same for longer text through the library's decoder, which takes its bulk method
// for long text and so stays linear, once the digits are known to be strict ones.
template <typename Character>
Decoded decode_long(std::span<const Character> rest, std::size_t digits,
                    CodePointBuffer &out) noexcept {
  const auto strict = [](Character c) {
    return StrictDigits::values[static_cast<unsigned char>(c)] < bootstring::base;
  };
  if (!std::all_of(rest.begin() + static_cast<std::ptrdiff_t>(digits), rest.end(), strict))
    return Decoded::invalid;
  ByteBuffer ascii;
  if (!ascii.resize(rest.size())) return Decoded::no_memory;
  std::copy(rest.begin(), rest.end(), ascii.begin());
  std::size_t length = out.size();
  if (punycode_decode(ascii.size(), ascii.data(), &length, out.data(), nullptr) != PUNYCODE_SUCCESS)
    return Decoded::invalid;
  out.resize(length);
  return verdict(out);
}

template <typename Character>
Decoded decode_strictly(std::span<const Character> rest, CodePointBuffer &out) noexcept {
  // The basic code points run up to the last delimiter, and the digits follow it; a
  // delimiter in first place delimits nothing and is read as a digit, which it is not.
  std::size_t delimiter = 0;  // its place + 1, or 0
  if constexpr (std::is_same_v<Character, char>) {
    delimiter = byte_words::after_last_byte_equal(rest.data(), rest.size(), '-');
  } else {
    for (std::size_t i = 0; i < rest.size(); ++i) delimiter = rest[i] == '-' ? i + 1 : delimiter;
  }
  const std::size_t digits = delimiter > 1 ? delimiter : 0;
  if (!out.resize(rest.size())) return Decoded::no_memory;
  return rest.size() <= bootstring::max_placed_input ? decode_short(rest, digits, out)
                                                     : decode_long(rest, digits, out);
}

}  // namespace

Decoded decode_punycode(std::span<const std::uint32_t> rest, CodePointBuffer &out) noexcept {
  return decode_strictly(rest, out);
}

Decoded decode_punycode(std::string_view rest, CodePointBuffer &out) noexcept {
  return decode_strictly(std::span<const char>{rest.data(), rest.size()}, out);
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
