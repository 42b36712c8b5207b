// SPDX-License-Identifier: MIT
// Binary search in the sorted, disjoint code-point ranges of a Stringprep table.
#include "stringprep/stringprep_tables.hpp"

namespace xnprep {

std::ptrdiff_t stringprep_table_lookup(std::uint32_t c, const stringprep_table_row *table,
                                       std::size_t row_count) noexcept {
  // Most text lies outside most tables' span (ASCII below every prohibition table), so
  // the bounds are tried before the search.
  if (row_count == 0 || c < table[0].start || c > table[row_count - 1].end) return -1;
  std::size_t low = 0, high = row_count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (c < table[middle].start) {
      high = middle;
    } else if (c > table[middle].end) {
      low = middle + 1;
    } else {
      return static_cast<std::ptrdiff_t>(middle);
    }
  }
  return -1;
}

}  // namespace xnprep
