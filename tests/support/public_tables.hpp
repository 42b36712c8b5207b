// SPDX-License-Identifier: MIT
// The library's public Stringprep tables with their names and row counts, from the
// library's list of them, for tests that go over all of them.
#ifndef XNPREP_TESTS_PUBLIC_TABLES_HPP
#define XNPREP_TESTS_PUBLIC_TABLES_HPP

#include <cstddef>

#include <xnprep/stringprep.h>

#include "unicode/code_point_properties.hpp"

struct NamedTable {
  const char *name;
  const stringprep_table_row *rows;
  std::size_t row_count;
};

inline constexpr NamedTable public_stringprep_tables[] = {
#define XNPREP_NAMED_TABLE(enumerator, name, rows, row_count, mapping) {name, rows, row_count},
    XNPREP_LIBRARY_TABLES(XNPREP_NAMED_TABLE)
#undef XNPREP_NAMED_TABLE
};

#endif  // XNPREP_TESTS_PUBLIC_TABLES_HPP
