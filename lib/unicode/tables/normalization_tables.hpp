// The Unicode 3.2.0 normalization tables (normalization_tables.cpp, written by
// tools/gen_normalization_tables.py).  Read them through the lookups of
// normalization_data.hpp.
#ifndef XNPREP_LIB_DATA_NORMALIZATION_TABLES_HPP
#define XNPREP_LIB_DATA_NORMALIZATION_TABLES_HPP

#include <cstddef>
#include <cstdint>

namespace xnprep {

// A page index entry of uniform_page or more means that all 256 code points of the page
// have the value entry - uniform_page; a smaller entry is the number of the page's row.
inline constexpr std::int16_t uniform_page = 0x1100;

// Combining classes: pages of U+0000..U+2FAFF, and of U+E0000..U+10FFFF.
inline constexpr std::uint32_t combining_class_range_1_last = 0x2FAFF;
inline constexpr std::uint32_t combining_class_range_2_first = 0xE0000;
inline constexpr std::uint32_t combining_class_range_2_last = 0x10FFFF;
inline constexpr std::size_t combining_class_index_1_size = 763;
inline constexpr std::size_t combining_class_index_2_size = 768;
extern const std::int16_t combining_class_index_1[];
extern const std::int16_t combining_class_index_2[];
extern const std::uint8_t combining_class_rows[][256];

// Full decompositions of every decomposable code point but the Hangul syllables, in
// ascending code point order.  Offsets point into decomposition_pool, which holds
// zero-terminated UTF-8 strings; no_decomposition marks a missing canonical
// decomposition, or a compatibility decomposition equal to the canonical one.
inline constexpr std::uint16_t no_decomposition = 0xFFFF;
struct DecompositionRow {
  std::uint32_t code_point;
  std::uint16_t canonical_offset;
  std::uint16_t compatibility_offset;
};
inline constexpr std::size_t decomposition_table_size = 5143;
extern const DecompositionRow decomposition_table[];
extern const char decomposition_pool[];

// Primary compositions (Hangul aside).  Every code point of U+0000..U+30FF taking part in
// one has a composition index; its range says where to look:
//   1 .. compose_single_first_base - 1: a first character with several compositions,
//     row index - 1 of compose_pair_matrix;
//   compose_single_first_base .. compose_multi_second_base - 1: a first character with a
//     single composition, in compose_single_first_pairs;
//   compose_multi_second_base .. compose_single_second_base - 1: a second character used
//     with several of the matrix's first characters, a column of compose_pair_matrix;
//   compose_single_second_base .. compose_index_end - 1: a second character used with
//     only one of them, in compose_single_second_pairs.
inline constexpr std::uint32_t compose_index_last = 0x30FF;
inline constexpr std::size_t compose_page_index_size = 49;
inline constexpr int compose_single_first_base = 147;
inline constexpr int compose_multi_second_base = 357;
inline constexpr int compose_single_second_base = 388;
inline constexpr int compose_index_end = 406;
// The other character of the only composition of a code point, and the composite.
struct ComposePair {
  std::uint16_t other;
  std::uint16_t composite;
};
extern const std::int16_t compose_page_index[];
extern const std::uint16_t compose_index_rows[][256];
extern const ComposePair compose_single_first_pairs[];
extern const ComposePair compose_single_second_pairs[];
// Composite of (first, second) by their matrix row and column, or 0 when there is none.
extern const std::uint16_t
    compose_pair_matrix[][compose_single_second_base - compose_multi_second_base];

}  // namespace xnprep

#endif  // XNPREP_LIB_DATA_NORMALIZATION_TABLES_HPP
