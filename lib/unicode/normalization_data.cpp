// SPDX-License-Identifier: MIT
// Lookups in the Unicode 3.2.0 normalization tables of data/normalization_tables.cpp.
#include "unicode/normalization_data.hpp"

#include <cstddef>

#include "unicode/tables/normalization_tables.hpp"

namespace xnprep {

namespace {

// The tables split code points into pages of 256: the high bits pick a page entry and the low byte
// picks a slot within that page's row.
constexpr std::size_t page_of(std::uint32_t c) {
  return c >> 8;
}

constexpr std::size_t within_page(std::uint32_t c) {
  return c & 0xFF;
}

}  // namespace

// Only the two ranges below have index entries, so any other value, including one above U+10FFFF,
// gets class 0.
int lookup_combining_class(std::uint32_t c) noexcept {
  std::int16_t entry;
  if (c <= combining_class_range_1_last) {
    entry = combining_class_index_1[page_of(c)];
  } else if (c >= combining_class_range_2_first && c <= combining_class_range_2_last) {
    entry = combining_class_index_2[page_of(c - combining_class_range_2_first)];
  } else {
    return 0;
  }
  // An entry at or above uniform_page means the whole page shares one class, stored as the excess
  // over uniform_page; a lower entry picks a row of 256 classes.
  if (entry >= uniform_page) return entry - uniform_page;
  return combining_class_rows[entry][within_page(c)];
}

// Values outside the first and last rows' code points are refused here, so the bisection below
// runs only inside the sorted table.
const char *lookup_decomposition(std::uint32_t c, bool compatibility) noexcept {
  if (c < decomposition_table[0].code_point ||
      c > decomposition_table[decomposition_table_size - 1].code_point)
    return nullptr;
  std::size_t start = 0, end = decomposition_table_size;
  for (;;) {
    const std::size_t half = (start + end) / 2;
    const DecompositionRow &row = decomposition_table[half];
    if (row.code_point == c) {
      std::uint16_t offset = row.canonical_offset;
      // The compatibility decomposition is used only when the row has one; otherwise the canonical
      // one is returned.
      if (compatibility && row.compatibility_offset != no_decomposition)
        offset = row.compatibility_offset;
      return offset == no_decomposition ? nullptr : decomposition_pool + offset;
    }
    // The range has narrowed to the single row at start, and that row did not match, so c has no
    // row.
    if (half == start) return nullptr;
    if (c > row.code_point) {
      start = half;
    } else {
      end = half;
    }
  }
}

int lookup_compose_index(std::uint32_t c) noexcept {
  if (c > compose_index_last) return 0;
  const std::int16_t entry = compose_page_index[page_of(c)];
  if (entry >= uniform_page) return entry - uniform_page;
  return compose_index_rows[entry][within_page(c)];
}

std::uint32_t lookup_composite(std::uint32_t first, std::uint32_t second) noexcept {
  // The range of the first value's index picks the table: a single-partner first is settled by one
  // pair.
  const int a = lookup_compose_index(first);
  if (a >= compose_single_first_base && a < compose_multi_second_base) {
    const ComposePair &pair = compose_single_first_pairs[a - compose_single_first_base];
    return second == pair.other ? pair.composite : 0;
  }
  const int b = lookup_compose_index(second);
  if (b >= compose_single_second_base) {
    const ComposePair &pair = compose_single_second_pairs[b - compose_single_second_base];
    return first == pair.other ? pair.composite : 0;
  }
  // Index 0 means no composition, so matrix rows start at index 1.
  if (a >= 1 && a < compose_single_first_base && b >= compose_multi_second_base)
    return compose_pair_matrix[a - 1][b - compose_multi_second_base];
  return 0;
}

}  // namespace xnprep
