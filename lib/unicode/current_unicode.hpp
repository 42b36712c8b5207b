// SPDX-License-Identifier: MIT
// The current Unicode version's character properties (the version the tables of
// tables/current_unicode_tables.cpp come from), and NFC with its data.  UTS #46 processing
// and the IDNA2008 checks read them; the Unicode 3.2.0 data of Stringprep and IDNA2003 is
// apart, in code_point_properties.hpp and normalization_data.hpp.
#ifndef XNPREP_LIB_CURRENT_UNICODE_HPP
#define XNPREP_LIB_CURRENT_UNICODE_HPP

#include <cstdint>
#include <span>

#include "support/small_buffer.hpp"
#include "unicode/tables/current_unicode_tables.hpp"

namespace xnprep::current_unicode {

// The record of c; c must be at most U+10FFFF.
inline const CharacterRecord &properties(std::uint32_t c) noexcept {
  constexpr std::uint32_t within_block = (1u << character_block_shift) - 1;
  return character_records[character_blocks[character_block_index[c >> character_block_shift]]
                                           [c & within_block]];
}

inline bool is_mark(const CharacterRecord &record) noexcept {
  return (record.flags & mark_bit) != 0;
}

// NFC of code points, none above U+10FFFF, into `out`; false when memory runs out.
bool nfc(std::span<const std::uint32_t> code_points, CodePointBuffer &out) noexcept;

}  // namespace xnprep::current_unicode

#endif  // XNPREP_LIB_CURRENT_UNICODE_HPP
