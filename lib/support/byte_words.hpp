// SPDX-License-Identifier: MIT
// Text eight bytes at a time, in one 64-bit word (the first byte in the lowest bits), for
// scans that should not branch on every byte.  The byte tests set the top bit of each
// byte that passes and clear every other bit.
#ifndef XNPREP_LIB_BYTE_WORDS_HPP
#define XNPREP_LIB_BYTE_WORDS_HPP

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace xnprep::byte_words {

inline constexpr std::uint64_t ones = 0x0101010101010101;
inline constexpr std::uint64_t top_bits = 0x8080808080808080;

inline std::uint64_t load(const char *p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline void store(std::uint64_t word, char *p) noexcept {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(p, &word, sizeof word);
}

// The bytes equal to c.
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) {
  constexpr std::uint64_t low_bits = ~top_bits;
  const std::uint64_t x = word ^ (ones * c);  // zero where c was
  return ~(((x & low_bits) + low_bits) | x | low_bits);
}

// The bytes within low..high, in a word of bytes below 0x80 (1 <= low <= high < 0x80).
constexpr std::uint64_t bytes_between(std::uint64_t word, unsigned low, unsigned high) {
  const std::uint64_t at_least_low = word + ones * (0x80 - low);
  const std::uint64_t above_high = word + ones * (0x7F - high);
  return at_least_low & ~above_high & top_bits;
}

// The index of the first byte that passed a test, given its result (not 0).
inline unsigned first_byte(std::uint64_t result) noexcept {
  return static_cast<unsigned>(std::countr_zero(result)) / 8;
}

// The index of the last byte that passed a test, given its result (not 0).
inline unsigned last_byte(std::uint64_t result) noexcept {
  return static_cast<unsigned>(63 - std::countl_zero(result)) / 8;
}

// The bytes text[at, size), fewer than eight, as a word filled up with `fill` bytes: read
// as the last eight bytes of text that has eight, those before `at` shifted out.
inline std::uint64_t partial_word(const char *text, std::size_t size, std::size_t at,
                                  unsigned char fill = 0) noexcept {
  const std::size_t rest = size - at;
  std::uint64_t word = 0;
  if (size >= 8) {
    word = load(text + size - 8) >> 8 * (8 - rest);
  } else {
    for (std::size_t i = 0; i < rest; ++i)
      word |= std::uint64_t{static_cast<unsigned char>(text[at + i])} << 8 * i;
  }
  return word | ones * fill << 8 * rest;
}

// Calls visit(word, at) with the words of text[0, size) in order, eight bytes at a time,
// the last eight read over those before them, so that short text takes a loop of few and
// foreseeable rounds; text shorter than eight bytes is one word filled up with `fill`.
template <typename Visit>
inline void for_each_word(const char *text, std::size_t size, unsigned char fill, Visit visit) {
  if (size < 8) {
    visit(partial_word(text, size, 0, fill), 0);
    return;
  }
  for (std::size_t i = 0; i + 8 < size; i += 8) visit(load(text + i), i);
  visit(load(text + size - 8), size - 8);
}

// Whether text[0, size) holds only bytes below 0x80.
inline bool all_below_0x80(const char *text, std::size_t size) noexcept {
  std::uint64_t bits = 0;
  for_each_word(text, size, 0, [&bits](std::uint64_t word, std::size_t) { bits |= word; });
  return (bits & top_bits) == 0;
}

// One past the place of the last byte of text[0, size) equal to c (not 0), or 0 when none
// is.
inline std::size_t after_last_byte_equal(const char *text, std::size_t size,
                                         unsigned char c) noexcept {
  std::size_t after = 0;
  for_each_word(text, size, 0, [&after, c](std::uint64_t word, std::size_t at) {
    const std::uint64_t found = bytes_equal(word, c);
    after = found != 0 ? at + last_byte(found) + 1 : after;
  });
  return after;
}

}  // namespace xnprep::byte_words

#endif  // XNPREP_LIB_BYTE_WORDS_HPP
