// SPDX-License-Identifier: MIT
// What the Unicode 3.2.0 data and the tables of RFC 3454 (with the three tables profiles
// add) say about each code point, in one two-stage lookup (tables/code_point_properties.cpp,
// written by tools/gen_code_point_properties.py): the combining class and NFKC stability
// that normalization reads, and the table memberships and mapping rows that the Stringprep
// engine reads for the library's tables (stringprep/library_tables.hpp holds the tables).
#ifndef XNPREP_LIB_CODE_POINT_PROPERTIES_HPP
#define XNPREP_LIB_CODE_POINT_PROPERTIES_HPP

#include <cstddef>
#include <cstdint>

namespace xnprep {

// The library's Stringprep tables (those of RFC 3454 and the three that profiles add), in
// the order of their bits in CodePointProperties::flags, as
//   X(enumerator, name, rows, row count, mapping)
// with the name that tests and tools print, the array of rows and the macro of its row
// count as <xnprep/stringprep.h> declares them, and whether CodePointProperties keeps the
// code point's row (true for the mapping tables).  Every list of these tables in the
// library and its tests is made from this one.
#define XNPREP_LIBRARY_TABLES(X)                                                               \
  X(A_1, "A.1", stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS, false)                    \
  X(B_1, "B.1", stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS, true)                     \
  X(B_2, "B.2", stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS, true)                     \
  X(B_3, "B.3", stringprep_rfc3454_B_3, STRINGPREP_RFC3454_B_3_ROWS, true)                     \
  X(C_1_1, "C.1.1", stringprep_rfc3454_C_1_1, STRINGPREP_RFC3454_C_1_1_ROWS, false)            \
  X(C_1_2, "C.1.2", stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS, false)            \
  X(C_2_1, "C.2.1", stringprep_rfc3454_C_2_1, STRINGPREP_RFC3454_C_2_1_ROWS, false)            \
  X(C_2_2, "C.2.2", stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS, false)            \
  X(C_3, "C.3", stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS, false)                    \
  X(C_4, "C.4", stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS, false)                    \
  X(C_5, "C.5", stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS, false)                    \
  X(C_6, "C.6", stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS, false)                    \
  X(C_7, "C.7", stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS, false)                    \
  X(C_8, "C.8", stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS, false)                    \
  X(C_9, "C.9", stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS, false)                    \
  X(D_1, "D.1", stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS, false)                    \
  X(D_2, "D.2", stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS, false)                    \
  X(nodeprep_prohibit, "nodeprep", stringprep_xmpp_nodeprep_prohibit,                          \
    STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS, false)                                             \
  X(iscsi_prohibit, "iscsi", stringprep_iscsi_prohibit, STRINGPREP_ISCSI_PROHIBIT_ROWS, false) \
  X(saslprep_space_map, "saslprep", stringprep_saslprep_space_map,                             \
    STRINGPREP_SASLPREP_SPACE_MAP_ROWS, true)

// clang-format off
enum class LibraryTable : std::uint8_t {
#define XNPREP_ENUMERATOR(enumerator, name, rows, row_count, mapping) enumerator,
  XNPREP_LIBRARY_TABLES(XNPREP_ENUMERATOR)
#undef XNPREP_ENUMERATOR
  count,  // not a library table
};
// clang-format on

constexpr std::uint32_t table_bit(LibraryTable table) {
  return table == LibraryTable::count ? 0 : 1u << static_cast<int>(table);
}

inline constexpr bool is_mapping_table[] = {
#define XNPREP_IS_MAPPING(enumerator, name, rows, row_count, mapping) mapping,
    XNPREP_LIBRARY_TABLES(XNPREP_IS_MAPPING)
#undef XNPREP_IS_MAPPING
};

// How many of the tables before `position` in the list are mapping tables.
constexpr int mapping_tables_before(std::size_t position) {
  int count = 0;
  for (std::size_t i = 0; i < position; ++i) count += is_mapping_table[i] ? 1 : 0;
  return count;
}

inline constexpr std::size_t mapping_table_count =
    static_cast<std::size_t>(mapping_tables_before(static_cast<std::size_t>(LibraryTable::count)));

// The index into CodePointProperties::mapping_rows of a mapping table's rows (the mapping
// tables in list order), or -1 for another table.
constexpr int mapping_slot(LibraryTable table) {
  const auto position = static_cast<std::size_t>(table);
  if (table == LibraryTable::count || !is_mapping_table[position]) return -1;
  return mapping_tables_before(position);
}

// A starter that is quiet or self-composed (below): a text of only such code points is its
// own NFKC.
inline constexpr std::uint32_t nfkc_stable_starter_bit = 1u << 29;
// NFKC neither changes the code point nor lets it compose with what precedes it: it has no
// decomposition and is the second character of no composition.
inline constexpr std::uint32_t nfkc_quiet_bit = 1u << 30;
// A starter that decomposes and composes back to itself, and whose decomposition begins
// with a starter that is the second character of no composition.
inline constexpr std::uint32_t nfkc_self_composed_bit = 1u << 31;

struct CodePointProperties {
  std::uint32_t flags;  // table_bit of each library table holding it, and the NFKC bits
  std::uint8_t combining_class;
  // Row holding it in each mapping table (B.1, B.2, B.3 and the SASLprep space map), read
  // when the table's bit is set.
  std::uint16_t mapping_rows[mapping_table_count];
};

inline constexpr int code_point_block_shift = 8;
extern const CodePointProperties code_point_records[];
extern const std::uint16_t code_point_block_index[];
extern const std::uint16_t code_point_blocks[][1 << code_point_block_shift];

inline const CodePointProperties &code_point_properties(std::uint32_t c) noexcept {
  if (c > 0x10FFFF) return code_point_records[0];  // in no table, and never decoded here
  const std::uint16_t block = code_point_block_index[c >> code_point_block_shift];
  return code_point_records[code_point_blocks[block][c & ((1u << code_point_block_shift) - 1)]];
}

}  // namespace xnprep

#endif  // XNPREP_LIB_CODE_POINT_PROPERTIES_HPP
