// SPDX-License-Identifier: MIT
// The mapping step of the Stringprep engine.
#ifndef XNPREP_LIB_STRINGPREP_MAP_HPP
#define XNPREP_LIB_STRINGPREP_MAP_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/stringprep.h>

#include "stringprep/step_table.hpp"

namespace xnprep {

// What mapping a string by a table will do, learnt without writing: where the first code
// point the table holds stands, the length of the result, and the greatest length the
// string has after any replacement when they are made one after the other from the front.
struct MappingSize {
  std::size_t first_hit;
  std::size_t length;
  std::size_t peak;
};

// False when the table holds no code point of ucs4[0, length).
bool measure_mapping(const std::uint32_t *ucs4, std::size_t length, const StepTable &table,
                     MappingSize &size) noexcept;

// Replaces every code point of ucs4[0, length) that the table holds by its row's
// replacement (replacements are not looked up again), in place and in linear time.  The
// buffer must hold max(length, size.length) code points, and nothing is written at or past
// size.length: stretches of the string that grow are filled from their end, the others
// from their start.
void map_in_place(std::uint32_t *ucs4, std::size_t length, const MappingSize &size,
                  const StepTable &table) noexcept;

// The step as the engine runs it on a buffer of `capacity` code points: each replacement
// must leave the string shorter than capacity (one code point of room stays free), else
// the result is STRINGPREP_TOO_SMALL_BUFFER and the buffer is left as it was.
stringprep_rc map_table_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity,
                             const stringprep_table_row *table, std::size_t row_count) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_MAP_HPP
