// SPDX-License-Identifier: MIT
// The library's own Stringprep tables: their rows, with their sizes (rows and end row) so
// that a step's table can be recognized in constant expressions, and their places among the
// code point properties.  The engine reads code_point_properties() for these tables and
// keeps the binary search for tables that callers bring.
#ifndef XNPREP_LIB_STRINGPREP_LIBRARY_TABLES_HPP
#define XNPREP_LIB_STRINGPREP_LIBRARY_TABLES_HPP

#include <cstddef>
#include <iterator>
#include <type_traits>

#include <xnprep/stringprep.h>

#include "unicode/code_point_properties.hpp"

// Declared with their sizes, so that constant expressions may read their rows.
extern "C" {
#define XNPREP_SIZED_DECLARATION(enumerator, name, rows, row_count, mapping) \
  extern const stringprep_table_row rows[row_count + 1];
XNPREP_LIBRARY_TABLES(XNPREP_SIZED_DECLARATION)
#undef XNPREP_SIZED_DECLARATION
}

namespace xnprep {

struct LibraryTableEntry {
  const stringprep_table_row *rows;
  std::size_t row_count;
  int mapping_slot;  // index into CodePointProperties::mapping_rows, or -1
};

// Indexed by LibraryTable.
inline constexpr LibraryTableEntry library_tables[] = {
#define XNPREP_ENTRY(enumerator, name, rows, row_count, mapping) \
  {rows, row_count, mapping_slot(LibraryTable::enumerator)},
    XNPREP_LIBRARY_TABLES(XNPREP_ENTRY)
#undef XNPREP_ENTRY
};

// Whether two tables of `row_count` rows have the same rows.  Called in constant
// evaluation only (see below), so no run-time coverage counts it.
constexpr bool same_rows(const stringprep_table_row *a, const stringprep_table_row *b,
                         std::size_t row_count) {
  for (std::size_t i = 0; i < row_count; ++i) {
    if (a[i].start != b[i].start || a[i].end != b[i].end) return false;
    for (std::size_t k = 0; k < 4; ++k)
      if (a[i].map[k] != b[i].map[k]) return false;
  }
  return true;
}

// Which library table `rows` is, when the step counts all of its rows; otherwise
// LibraryTable::count (a caller's table, or a library table cut short).  In constant
// expressions, where compilers may not compare the addresses of distinct objects (not
// when they let null pointers be checked), tables are told apart by their rows, which
// differ between any two library tables; where the tables are defined in the same unit
// that amounts to the same.
constexpr LibraryTable library_table_of(const stringprep_table_row *rows, std::size_t row_count) {
  for (std::size_t i = 0; i < std::size(library_tables); ++i) {
    if (library_tables[i].row_count != row_count) continue;
    if (std::is_constant_evaluated() ? same_rows(library_tables[i].rows, rows, row_count)
                                     : library_tables[i].rows == rows)
      return static_cast<LibraryTable>(i);
  }
  return LibraryTable::count;
}

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_LIBRARY_TABLES_HPP
