// SPDX-License-Identifier: MIT
// Mapping in place without touching the room after the result.  With out(k) the position
// where the replacement of the k-th code point goes, a code point may be written as soon
// as it is read wherever out(k) <= k holds after it (the writer is behind the reader); a
// stretch where out(k) >= k holds is filled backwards from its end, after its whole
// extent is known and before the code point in front of it, which is kept aside.
#include "stringprep/stringprep_map.hpp"

#include <algorithm>

#include "stringprep/stringprep_tables.hpp"

namespace xnprep {
namespace {

std::size_t mapped_length(const stringprep_table_row *row) noexcept {
  return row == nullptr ? 1 : replacement_length(*row);
}

std::uint32_t *write_mapped(std::uint32_t c, const stringprep_table_row *row,
                            std::uint32_t *out) noexcept {
  if (row == nullptr) {
    *out = c;
    return out + 1;
  }
  return std::copy_n(row->map, replacement_length(*row), out);
}

}  // namespace

bool measure_mapping(const std::uint32_t *ucs4, std::size_t length, const StepTable &table,
                     MappingSize &size) noexcept {
  const std::ptrdiff_t first_hit = table.scan(ucs4, length);
  if (first_hit < 0) return false;
  size.first_hit = static_cast<std::size_t>(first_hit);
  size.length = length;
  size.peak = 0;
  for (std::size_t k = size.first_hit; k < length; ++k) {
    const stringprep_table_row *const row = table.row_of(ucs4[k]);
    if (row == nullptr) continue;
    size.length = size.length - 1 + replacement_length(*row);
    size.peak = std::max(size.peak, size.length);
  }
  return true;
}

void map_in_place(std::uint32_t *ucs4, std::size_t length, const MappingSize &size,
                  const StepTable &table) noexcept {
  std::size_t read = size.first_hit;  // the next code point to read
  std::size_t write = read;           // out(read), never past read here
  while (read < length) {
    const std::uint32_t c = ucs4[read];
    const stringprep_table_row *const row = table.row_of(c);
    const std::size_t m = mapped_length(row);
    if (write + m <= read + 1 || read + 1 == length) {
      write = static_cast<std::size_t>(write_mapped(c, row, ucs4 + write) - ucs4);
      ++read;
      continue;
    }
    // The replacement of c reaches past the code point after it: c waits while the
    // stretch that follows, as far as out(k) >= k holds, is written from its end.
    const std::size_t held_out = write;
    const std::size_t begin = read + 1;
    std::size_t end = begin, end_out = write + m;
    while (end < length && end_out >= end) end_out += mapped_length(table.row_of(ucs4[end++]));
    std::size_t out = end_out;
    for (std::size_t k = end; k > begin; --k) {
      const stringprep_table_row *const r = table.row_of(ucs4[k - 1]);
      out -= mapped_length(r);
      write_mapped(ucs4[k - 1], r, ucs4 + out);
    }
    write_mapped(c, row, ucs4 + held_out);
    read = end;
    write = end_out;
  }
}

stringprep_rc map_table_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity,
                             const stringprep_table_row *table, std::size_t row_count) noexcept {
  const StepTable step_table(table, row_count);
  MappingSize size;
  if (!measure_mapping(ucs4, length, step_table, size)) return STRINGPREP_OK;
  if (size.peak >= capacity) return STRINGPREP_TOO_SMALL_BUFFER;
  map_in_place(ucs4, length, size, step_table);
  length = size.length;
  return STRINGPREP_OK;
}

}  // namespace xnprep
