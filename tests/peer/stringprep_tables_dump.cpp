// SPDX-License-Identifier: MIT
// Prints every public Stringprep table, one row per line, for the comparison with Python:
// "table NAME ROWS", then "START END [MAP...]" in hexadecimal for each counted row.
#include <cinttypes>
#include <cstdio>

#include <xnprep/stringprep.h>

#include "public_tables.hpp"

int main() {
  for (const NamedTable &table : public_stringprep_tables) {
    std::printf("table %s %zu\n", table.name, table.row_count);
    for (std::size_t i = 0; i < table.row_count; ++i) {
      const stringprep_table_row &row = table.rows[i];
      std::printf("%04" PRIX32 " %04" PRIX32, row.start, row.end);
      for (std::uint32_t c : row.map)
        if (c != 0) std::printf(" %04" PRIX32, c);
      std::printf("\n");
    }
  }
  return 0;
}
