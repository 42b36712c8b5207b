// SPDX-License-Identifier: MIT
// UTF-8 to and from code points in the library's small buffers, for text that stays
// within Unicode (RFC 3629): one pass each way, no allocation for short text.
#ifndef XNPREP_LIB_UTF8_BUFFER_HPP
#define XNPREP_LIB_UTF8_BUFFER_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "support/small_buffer.hpp"
#include "unicode/utf8.hpp"

namespace xnprep {

enum class Utf8Result { ok, ill_formed, no_memory };

// Calls visit(c) with each code point of `text`, checking that it is well formed: ok,
// ill_formed at the first sequence that is not (after the code points before it), or
// no_memory as soon as visit returns false.
template <typename Visit>
Utf8Result decode_each(std::string_view text, Visit visit) noexcept {
  auto p = reinterpret_cast<const unsigned char *>(text.data());
  const auto end = p + text.size();
  const auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
  while (p < end) {
    const unsigned char b = *p;
    std::uint32_t c;
    // Each form's range test stands for the limits on its second byte (no over-long
    // forms, no surrogates, nothing beyond U+10FFFF).
    if (b < 0x80) {
      c = b;
      p += 1;
    } else if (b < 0xE0) {
      if (b < 0xC2 || end - p < 2 || !continuation(p[1])) return Utf8Result::ill_formed;
      c = (b & 0x1Fu) << 6 | (p[1] & 0x3Fu);
      p += 2;
    } else if (b < 0xF0) {
      if (end - p < 3 || !continuation(p[1]) || !continuation(p[2])) return Utf8Result::ill_formed;
      c = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) return Utf8Result::ill_formed;
      p += 3;
    } else {
      if (b > 0xF4 || end - p < 4 || !continuation(p[1]) || !continuation(p[2]) ||
          !continuation(p[3]))
        return Utf8Result::ill_formed;
      c = (b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
      if (c < 0x10000 || c > 0x10FFFF) return Utf8Result::ill_formed;
      p += 4;
    }
    if (!visit(c)) return Utf8Result::no_memory;
  }
  return Utf8Result::ok;
}

// Appends the code points of `text`, checking that it is well formed.
inline Utf8Result append_decoded(std::string_view text, CodePointBuffer &out) noexcept {
  if (!out.reserve(out.size() + text.size())) return Utf8Result::no_memory;
  return decode_each(text, [&out](std::uint32_t c) {
    out.push_back_unchecked(c);
    return true;
  });
}

// Writes the UTF-8 form of a code point of at most U+10FFFF; returns the end.  The one-
// and two-byte forms, which alternate in Latin text, are told apart without a branch: two
// bytes are written either way, so out must have room for two even for a one-byte form.
inline char *write_utf8(std::uint32_t c, char *out) noexcept {
  if (c < 0x800) {
    const bool two = c >= 0x80;
    out[0] = static_cast<char>(two ? 0xC0 | (c >> 6) : c);
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    out += 1 + static_cast<int>(two);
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

// The UTF-8 form of code points of at most U+10FFFF as a new zero-terminated block (for
// free); null when memory runs out.  The terminator's place is the room that write_utf8
// needs after a last one-byte form.
inline char *new_utf8_string(std::span<const std::uint32_t> code_points) noexcept {
  std::size_t size = 1;
  for (const std::uint32_t c : code_points) size += utf8_form_length(c);
  const auto block = static_cast<char *>(std::malloc(size));
  if (block == nullptr) return nullptr;
  char *end = block;
  for (const std::uint32_t c : code_points) end = write_utf8(c, end);
  *end = 0;
  return block;
}

}  // namespace xnprep

#endif  // XNPREP_LIB_UTF8_BUFFER_HPP
