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

// The library's tables, in the order of their bits in CodePointProperties::flags.
enum class LibraryTable : std::uint8_t {
  A_1,
  B_1,
  B_2,
  B_3,
  C_1_1,
  C_1_2,
  C_2_1,
  C_2_2,
  C_3,
  C_4,
  C_5,
  C_6,
  C_7,
  C_8,
  C_9,
  D_1,
  D_2,
  nodeprep_prohibit,
  iscsi_prohibit,
  saslprep_space_map,
  count,  // not a library table
};

constexpr std::uint32_t table_bit(LibraryTable table) {
  return table == LibraryTable::count ? 0 : 1u << static_cast<int>(table);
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
  // Row holding it in B.1, B.2, B.3 and the SASLprep space map (read when the bit is set).
  std::uint16_t mapping_rows[4];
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
