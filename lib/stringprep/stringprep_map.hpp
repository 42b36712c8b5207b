// SPDX-License-Identifier: MIT
// The mapping step of the Stringprep engine.
#ifndef XNPREP_LIB_STRINGPREP_MAP_HPP
#define XNPREP_LIB_STRINGPREP_MAP_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/stringprep.h>

namespace xnprep {

// Replaces every code point of ucs4[0, length) that the table holds by its row's
// replacement; replacements are not looked up again.  Each replacement must leave the
// string shorter than capacity (one code point of room stays free), else the result is
// STRINGPREP_TOO_SMALL_BUFFER and ucs4[0, length) holds the replacements made before the
// one that did not fit, followed by the rest of the string as it was.  Linear time; may
// use the whole capacity as scratch space.
stringprep_rc map_table_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity,
                             const stringprep_table_row *table, std::size_t row_count) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_MAP_HPP
