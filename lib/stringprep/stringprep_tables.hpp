// SPDX-License-Identifier: MIT
// Lookups in the code-point range tables of Stringprep (the RFC 3454 tables and the
// profiles' own tables), and the shape every such table must have.
#ifndef XNPREP_LIB_STRINGPREP_TABLES_HPP
#define XNPREP_LIB_STRINGPREP_TABLES_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/stringprep.h>

namespace xnprep {

// True when every row has start <= end, rows ascend without overlapping, and the row after
// the counted ones is the all-zero end row.  The binary search relies on the first two.
constexpr bool table_is_well_formed(const stringprep_table_row *table, std::size_t row_count) {
  for (std::size_t i = 0; i < row_count; ++i) {
    if (table[i].start > table[i].end) return false;
    if (i > 0 && table[i].start <= table[i - 1].end) return false;
  }
  const stringprep_table_row &end = table[row_count];
  return end.start == 0 && end.end == 0 && end.map[0] == 0 && end.map[1] == 0 && end.map[2] == 0 &&
         end.map[3] == 0;
}

// Number of code points that replace those of a mapping row: its map up to the last
// non-zero entry (0 for a row that maps to nothing).
constexpr std::size_t replacement_length(const stringprep_table_row &row) {
  std::size_t length = 4;
  while (length > 0 && row.map[length - 1] == 0) --length;
  return length;
}

// Index of the row among the first row_count rows of table that holds c, or -1.  Binary
// search; allocates nothing.
std::ptrdiff_t stringprep_table_lookup(std::uint32_t c, const stringprep_table_row *table,
                                       std::size_t row_count) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_TABLES_HPP
