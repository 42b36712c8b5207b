// SPDX-License-Identifier: MIT
// Mapping in one pass: the part of the string from the first hit on is moved to the end of
// the buffer and the result is written from the front, so that no replacement shifts the
// rest of the string.
#include "stringprep/stringprep_map.hpp"

#include <algorithm>
#include <cstring>

#include "stringprep/step_table.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace xnprep {

stringprep_rc map_table_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity,
                             const stringprep_table_row *table, std::size_t row_count) noexcept {
  const StepTable step_table(table, row_count);
  const std::ptrdiff_t first_hit = step_table.scan(ucs4, length);
  if (first_hit < 0) return STRINGPREP_OK;
  // Every replacement needs length - 1 + m < capacity, so a string longer than the capacity
  // fails at its first hit.
  if (length > capacity) return STRINGPREP_TOO_SMALL_BUFFER;

  // The writer stays behind the reader: after each code point read, write position minus
  // read position is the string's current length minus the capacity, which is never
  // positive as long as every replacement fits.
  const std::size_t unread_count = length - static_cast<std::size_t>(first_hit);
  std::uint32_t *const read_end = ucs4 + capacity;
  std::uint32_t *read = read_end - unread_count;
  std::memmove(read, ucs4 + first_hit, unread_count * sizeof *ucs4);
  std::uint32_t *write = ucs4 + first_hit;
  std::size_t current_length = length;

  while (read < read_end) {
    const std::uint32_t c = *read;
    const stringprep_table_row *const row = step_table.row_of(c);
    if (row == nullptr) {
      *write++ = c;
      ++read;
      continue;
    }
    const stringprep_table_row &hit = *row;
    const std::size_t replacement = replacement_length(hit);
    if (current_length - 1 + replacement >= capacity) {
      const auto rest = static_cast<std::size_t>(read_end - read);
      std::memmove(write, read, rest * sizeof *ucs4);
      length = static_cast<std::size_t>(write - ucs4) + rest;
      return STRINGPREP_TOO_SMALL_BUFFER;
    }
    ++read;
    write = std::copy_n(hit.map, replacement, write);
    current_length = current_length - 1 + replacement;
  }
  length = current_length;
  return STRINGPREP_OK;
}

}  // namespace xnprep
