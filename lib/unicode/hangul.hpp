// SPDX-License-Identifier: MIT
// The Hangul syllables, which decompose and compose by arithmetic rather than by table
// (Unicode chapter 3.12), in every Unicode version alike.
#ifndef XNPREP_LIB_HANGUL_HPP
#define XNPREP_LIB_HANGUL_HPP

#include <cstdint>

#include "support/small_buffer.hpp"

namespace xnprep::hangul {

inline constexpr std::uint32_t syllable_first = 0xAC00;
inline constexpr std::uint32_t syllable_count = 11172;
inline constexpr std::uint32_t leading_first = 0x1100;
inline constexpr std::uint32_t leading_count = 19;
inline constexpr std::uint32_t vowel_first = 0x1161;
inline constexpr std::uint32_t vowel_count = 21;
inline constexpr std::uint32_t trailing_base = 0x11A7;  // stands for "no trailing consonant"
inline constexpr std::uint32_t trailing_count = 28;  // trailing positions, the empty one included
inline constexpr std::uint32_t syllables_per_leading = vowel_count * trailing_count;

constexpr bool is_syllable(std::uint32_t c) {
  return c >= syllable_first && c < syllable_first + syllable_count;
}

// Appends the two or three jamo of syllable c; false when memory runs out.
inline bool append_decomposition(std::uint32_t c, CodePointBuffer &out) noexcept {
  const std::uint32_t s = c - syllable_first;
  if (!out.push_back(leading_first + s / syllables_per_leading) ||
      !out.push_back(vowel_first + s % syllables_per_leading / trailing_count))
    return false;
  return s % trailing_count == 0 || out.push_back(trailing_base + s % trailing_count);
}

// The syllable that a followed by b compose to (leading + vowel, or a syllable without
// trailing consonant + trailing consonant), or 0 when they are not such a pair.
constexpr std::uint32_t compose(std::uint32_t a, std::uint32_t b) {
  if (a >= leading_first && a < leading_first + leading_count && b >= vowel_first &&
      b < vowel_first + vowel_count)
    return syllable_first +
           ((a - leading_first) * vowel_count + (b - vowel_first)) * trailing_count;
  if (is_syllable(a) && (a - syllable_first) % trailing_count == 0 && b > trailing_base &&
      b < trailing_base + trailing_count)
    return a + (b - trailing_base);
  return 0;
}

}  // namespace xnprep::hangul

#endif  // XNPREP_LIB_HANGUL_HPP
