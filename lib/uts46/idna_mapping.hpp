// SPDX-License-Identifier: MIT
// The UTS #46 status and mapping and the IDNA2008 property of a code point, from the
// generated tables of tables/idna_mapping_tables.cpp: one lookup per code point.
#ifndef XNPREP_LIB_IDNA_MAPPING_HPP
#define XNPREP_LIB_IDNA_MAPPING_HPP

#include <cstdint>
#include <span>

#include "uts46/tables/idna_mapping_tables.hpp"

namespace xnprep::uts46 {

class IdnaEntry {
 public:
  explicit IdnaEntry(std::uint32_t value) : value_(value) {}

  // The whole value, as the generated tables give it.
  std::uint32_t value() const { return value_; }
  IdnaStatus status() const { return static_cast<IdnaStatus>(value_ & status_mask); }
  Idna2008Property idna2008() const {
    return static_cast<Idna2008Property>(value_ >> property_shift & property_mask);
  }
  // Whether NFC may change a text holding the code point or its mapping, and whether
  // either is right-to-left (Bidi_Class R, AL or AN).
  bool nfc_sensitive() const { return (value_ & nfc_sensitive_bit) != 0; }
  bool right_to_left() const { return (value_ & right_to_left_bit) != 0; }
  // Whether the code point itself is a combining mark (General_Category M).
  bool is_mark() const { return (value_ & mark_bit) != 0; }
  // What a mapped code point maps to, and what a deviation maps to in Transitional
  // processing (possibly nothing).
  std::span<const std::uint32_t> mapping() const {
    return {mapping_pool + (value_ >> offset_shift), value_ >> length_shift & length_mask};
  }

 private:
  std::uint32_t value_;
};

// The entry of c; c must be at most U+10FFFF.
inline IdnaEntry idna_entry(std::uint32_t c) noexcept {
  constexpr std::uint32_t within_block = (1u << idna_block_shift) - 1;
  return IdnaEntry{idna_blocks[idna_block_index[c >> idna_block_shift]][c & within_block]};
}

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_IDNA_MAPPING_HPP
