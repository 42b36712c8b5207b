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

extern "C" {
extern const stringprep_table_row stringprep_rfc3454_A_1[STRINGPREP_RFC3454_A_1_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_B_1[STRINGPREP_RFC3454_B_1_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_B_2[STRINGPREP_RFC3454_B_2_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_B_3[STRINGPREP_RFC3454_B_3_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_1_1[STRINGPREP_RFC3454_C_1_1_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_1_2[STRINGPREP_RFC3454_C_1_2_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_2_1[STRINGPREP_RFC3454_C_2_1_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_2_2[STRINGPREP_RFC3454_C_2_2_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_3[STRINGPREP_RFC3454_C_3_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_4[STRINGPREP_RFC3454_C_4_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_5[STRINGPREP_RFC3454_C_5_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_6[STRINGPREP_RFC3454_C_6_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_7[STRINGPREP_RFC3454_C_7_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_8[STRINGPREP_RFC3454_C_8_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_C_9[STRINGPREP_RFC3454_C_9_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_D_1[STRINGPREP_RFC3454_D_1_ROWS + 1];
extern const stringprep_table_row stringprep_rfc3454_D_2[STRINGPREP_RFC3454_D_2_ROWS + 1];
extern const stringprep_table_row
    stringprep_xmpp_nodeprep_prohibit[STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS + 1];
extern const stringprep_table_row stringprep_iscsi_prohibit[STRINGPREP_ISCSI_PROHIBIT_ROWS + 1];
extern const stringprep_table_row
    stringprep_saslprep_space_map[STRINGPREP_SASLPREP_SPACE_MAP_ROWS + 1];
}

namespace xnprep {

struct LibraryTableEntry {
  const stringprep_table_row *rows;
  std::size_t row_count;
  int mapping_slot;  // index into CodePointProperties::mapping_rows, or -1
};

inline constexpr LibraryTableEntry library_tables[] = {
    {stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS, -1},
    {stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS, 0},
    {stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS, 1},
    {stringprep_rfc3454_B_3, STRINGPREP_RFC3454_B_3_ROWS, 2},
    {stringprep_rfc3454_C_1_1, STRINGPREP_RFC3454_C_1_1_ROWS, -1},
    {stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS, -1},
    {stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS, -1},
    {stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS, -1},
    {stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS, -1},
    {stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS, -1},
    {stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS, -1},
    {stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS, -1},
    {stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS, -1},
    {stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS, -1},
    {stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS, -1},
    {stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS, -1},
    {stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS, -1},
    {stringprep_xmpp_nodeprep_prohibit, STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS, -1},
    {stringprep_iscsi_prohibit, STRINGPREP_ISCSI_PROHIBIT_ROWS, -1},
    {stringprep_saslprep_space_map, STRINGPREP_SASLPREP_SPACE_MAP_ROWS, 3},
};
static_assert(std::size(library_tables) == static_cast<std::size_t>(LibraryTable::count));

// Whether two tables of `row_count` rows have the same rows.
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
