// SPDX-License-Identifier: MIT
// UTF-8 helpers shared by the families that walk UTF-8 themselves.
#ifndef XNPREP_LIB_UTF8_HPP
#define XNPREP_LIB_UTF8_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/byte_words.hpp"

namespace xnprep {

// Bytes of the sequence that each first byte begins, in the six-byte form of UTF-8.
// Continuation bytes and 0xFE/0xFF count as one-byte steps.  Only for stepping through
// text that is known to be well formed.
inline constexpr std::array<unsigned char, 256> utf8_sequence_length = [] {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[b] = b < 0xC0   ? 1
               : b < 0xE0 ? 2
               : b < 0xF0 ? 3
               : b < 0xF8 ? 4
               : b < 0xFC ? 5
               : b < 0xFE ? 6
                          : 1;
  }
  return table;
}();

// The longest UTF-8 text the library produces from code points: what a signed 32-bit byte
// total can count, terminator included.
inline constexpr std::uint64_t max_utf8_bytes = 0x7FFFFFFE;

// The four full stops of IDNA (RFC 3490 section 3.1), which separate the labels of a name.
constexpr bool is_label_separator(std::uint32_t c) {
  return c == 0x002E || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

// Bytes of the UTF-8 of a value: of RFC 3629 UTF-8 up to U+10FFFF, and beyond it of the
// six-byte form that the library's conversions write for any 32-bit value (six from
// 0x4000000 up).
constexpr std::size_t utf8_form_length(std::uint32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : c < 0x200000 ? 4 : c < 0x4000000 ? 5 : 6;
}

// Text of at most `max_length` code points as the library's UCS-4 to UTF-8 conversion reads
// it: up to its first zero, in the six-byte form of UTF-8.  The conversion gives no text for a
// value beyond 31 bits or for more than max_utf8_bytes; the reading stops at the first of them.
struct Utf8Form {
  enum Refusal { none, wide_value, too_long };
  Refusal refusal = none;
  std::size_t length = 0;   // code points read: before the first zero, or the refused one
  std::uint64_t bytes = 0;  // of their UTF-8
  bool unicode = true;      // no surrogate and nothing beyond U+10FFFF among them

  bool written() const { return refusal == none; }
};

Utf8Form utf8_form_of(const std::uint32_t *text, std::size_t max_length) noexcept;

// Whether text, as bytes or code points, holds only ASCII characters.
inline bool is_ascii(std::string_view text) noexcept {
  return byte_words::all_below_0x80(text.data(), text.size());
}

inline bool is_ascii(std::span<const std::uint32_t> text) noexcept {
  std::uint32_t bits = 0;
  for (const std::uint32_t c : text) bits |= c;
  return bits <= 0x7F;
}

inline std::size_t utf8_step(const char *p) {
  return utf8_sequence_length[static_cast<unsigned char>(*p)];
}

// Length of the well-formed sequence (RFC 3629) that starts at p, where `left` bytes are
// available, or 0 when none starts there.
inline std::size_t utf8_well_formed_length(const unsigned char *p, std::size_t left) noexcept {
  const unsigned char b = p[0];
  if (b < 0x80) return 1;
  std::size_t length;
  unsigned char second_low = 0x80, second_high = 0xBF;
  if (b < 0xC2) return 0;
  if (b < 0xE0) {
    length = 2;
  } else if (b < 0xF0) {
    length = 3;
    if (b == 0xE0) second_low = 0xA0;
    if (b == 0xED) second_high = 0x9F;
  } else if (b < 0xF5) {
    length = 4;
    if (b == 0xF0) second_low = 0x90;
    if (b == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  if (left < length) return 0;
  if (p[1] < second_low || p[1] > second_high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return length;
}

// First byte of the first sequence in str[0, count) that is not well-formed UTF-8
// (RFC 3629: no over-long forms, surrogates, values above U+10FFFF or truncation), or
// null when all of it is.  A zero byte is an ordinary character here.
const char *utf8_find_invalid(const char *str, std::size_t count) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_UTF8_HPP
