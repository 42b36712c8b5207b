// Punycode (RFC 3492) of an "xn--" label's rest, decoded strictly and encoded in lower case.
#include "uts46/ace_label.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include <xnprep/punycode.h>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_methods.hpp"

namespace xnprep::uts46 {

namespace {

// Punycode with digits a-z, A-Z and 0-9 only, fewer than the library's decoder reads: the
// position of the delimiter that ends the basic code points, or nothing when a byte is
// not a digit.  A delimiter in first place delimits nothing and is read as a digit.
template <typename Character>
std::optional<std::size_t> strict_delimiter(std::span<const Character> rest) {
  std::size_t delimiter = 0;
  bool digits_only = true;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::uint32_t c = static_cast<std::make_unsigned_t<Character>>(rest[i]);
    if (c == '-') {
      delimiter = i;
      digits_only = true;
    } else {
      digits_only &= (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
  }
  if (!digits_only || (delimiter == 0 && !rest.empty() && rest[0] == '-')) return std::nullopt;
  return delimiter;
}

// Decodes the ASCII `rest`, whose basic code points end at `delimiter`, into `out`, which
// has room for one code point per byte: step by step in place for the short text of a
// label, and with the library's decoder, in bulk, for long text, which keeps it linear.
template <typename Character>
Decoded decode_digits(std::span<const Character> rest, std::size_t delimiter,
                      CodePointBuffer &out) noexcept {
  punycode_status status;
  std::size_t length = 0;
  if (rest.size() < punycode_bulk_threshold) {
    std::copy(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(delimiter), out.begin());
    auto count = static_cast<bootstring::u32>(delimiter);
    status = bootstring::decode_insertions(
        rest.data(), delimiter > 0 ? delimiter + 1 : 0, rest.size(), count, rest.size(),
        [text = out.data()](std::uint32_t n, std::uint32_t i, bool, std::uint32_t in_place) {
          for (std::uint32_t j = in_place; j > i; --j) text[j] = text[j - 1];
          text[i] = n;
        });
    length = count;
  } else {
    ByteBuffer ascii;
    if (!ascii.resize(rest.size())) return Decoded::no_memory;
    std::copy(rest.begin(), rest.end(), ascii.begin());
    length = rest.size();
    status = punycode_decode(ascii.size(), ascii.data(), &length, out.data(), nullptr);
  }
  if (status != PUNYCODE_SUCCESS) return Decoded::invalid;
  out.resize(length);
  // The decoder refuses the high surrogates but lets the low ones pass.
  const auto is_scalar = [](std::uint32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  };
  return std::all_of(out.begin(), out.end(), is_scalar) ? Decoded::ok : Decoded::invalid;
}

template <typename Character>
Decoded decode_strictly(std::span<const Character> rest, CodePointBuffer &out) noexcept {
  const std::optional<std::size_t> delimiter = strict_delimiter(rest);
  if (!delimiter) return Decoded::invalid;
  if (!out.resize(rest.size())) return Decoded::no_memory;
  return decode_digits(rest, *delimiter, out);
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
