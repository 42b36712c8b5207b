// UTF-8 to and from code points in the library's small buffers, for text that stays
// within Unicode (RFC 3629): one pass each way, no allocation for short text.
#ifndef XNPREP_LIB_UTF8_BUFFER_HPP
#define XNPREP_LIB_UTF8_BUFFER_HPP

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "small_buffer.hpp"
#include "utf8.hpp"

namespace xnprep {

enum class Utf8Result { ok, ill_formed, no_memory };

// Appends the code points of `text`, checking that it is well formed.
inline Utf8Result append_decoded(std::string_view text, CodePointBuffer &out) noexcept {
  if (!out.reserve(out.size() + text.size())) return Utf8Result::no_memory;
  auto p = reinterpret_cast<const unsigned char *>(text.data());
  const auto end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b < 0x80) {
      out.push_back_unchecked(b);
      ++p;
      continue;
    }
    const std::size_t length = utf8_well_formed_length(p, static_cast<std::size_t>(end - p));
    if (length == 0) return Utf8Result::ill_formed;
    std::uint32_t c = b & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3F);
    out.push_back_unchecked(c);
    p += length;
  }
  return Utf8Result::ok;
}

// Bytes of the UTF-8 form of a code point of at most U+10FFFF.
constexpr std::size_t utf8_length_of(std::uint32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of a code point of at most U+10FFFF; returns the end.
inline char *write_utf8(std::uint32_t c, char *out) noexcept {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Appends the UTF-8 form of code points of at most U+10FFFF; false when memory runs out.
inline bool append_encoded(std::span<const std::uint32_t> code_points, ByteBuffer &out) noexcept {
  if (code_points.size() > SIZE_MAX / 4 - out.size() ||
      !out.reserve(out.size() + 4 * code_points.size()))
    return false;
  char *const start = out.end();
  char *end = start;
  for (const std::uint32_t c : code_points) end = write_utf8(c, end);
  out.resize(out.size() + static_cast<std::size_t>(end - start));
  return true;
}

}  // namespace xnprep

#endif  // XNPREP_LIB_UTF8_BUFFER_HPP
