// UTF-8 helpers shared by the families that walk UTF-8 themselves.
#ifndef XNPREP_LIB_UTF8_HPP
#define XNPREP_LIB_UTF8_HPP

#include <array>
#include <cstddef>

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

inline std::size_t utf8_step(const char *p) {
  return utf8_sequence_length[static_cast<unsigned char>(*p)];
}

// First byte of the first sequence in str[0, count) that is not well-formed UTF-8
// (RFC 3629: no over-long forms, surrogates, values above U+10FFFF or truncation), or
// null when all of it is.  A zero byte is an ordinary character here.
const char *utf8_find_invalid(const char *str, std::size_t count) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_UTF8_HPP
