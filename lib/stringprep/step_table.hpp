// SPDX-License-Identifier: MIT
// The table of one profile step as the engine reads it: through the per-code-point
// properties when it is a whole library table, by binary search when a caller brought it.
#ifndef XNPREP_LIB_STEP_TABLE_HPP
#define XNPREP_LIB_STEP_TABLE_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/stringprep.h>

#include "stringprep/library_tables.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace xnprep {

class StepTable {
 public:
  StepTable(const stringprep_table_row *rows, std::size_t row_count) noexcept
      : rows_(rows), row_count_(row_count), library_(library_table_of(rows, row_count)) {}

  bool contains(std::uint32_t c) const noexcept {
    if (library_ != LibraryTable::count)
      return (code_point_properties(c).flags & table_bit(library_)) != 0;
    return stringprep_table_lookup(c, rows_, row_count_) >= 0;
  }

  // The row that holds c, or null.
  const stringprep_table_row *row_of(std::uint32_t c) const noexcept {
    if (library_ != LibraryTable::count) {
      const int slot = library_tables[static_cast<std::size_t>(library_)].mapping_slot;
      if (slot >= 0) {
        const CodePointProperties &p = code_point_properties(c);
        return (p.flags & table_bit(library_)) != 0 ? rows_ + p.mapping_rows[slot] : nullptr;
      }
      if (!contains(c)) return nullptr;
    }
    const std::ptrdiff_t row = stringprep_table_lookup(c, rows_, row_count_);
    return row < 0 ? nullptr : rows_ + row;
  }

  // Lowest position p < length whose code point the table holds, or -1.
  std::ptrdiff_t scan(const std::uint32_t *ucs4, std::size_t length) const noexcept {
    for (std::size_t p = 0; p < length; ++p)
      if (contains(ucs4[p])) return static_cast<std::ptrdiff_t>(p);
    return -1;
  }

 private:
  const stringprep_table_row *rows_;
  std::size_t row_count_;
  LibraryTable library_;
};

}  // namespace xnprep

#endif  // XNPREP_LIB_STEP_TABLE_HPP
