// SPDX-License-Identifier: MIT
// The built-in TLD tables and the search of one table for one code point.
#ifndef XNPREP_LIB_TLD_TABLES_HPP
#define XNPREP_LIB_TLD_TABLES_HPP

#include <cstdint>

#include <xnprep/tld.h>

namespace xnprep {

// The tables shipped with the library ("fr", then "no"), ended by a null pointer.  A
// caller's list is searched before this one.
extern const tld_table *const tld_builtin_tables[];

// Whether one of the table's rows holds c, by bisection over the sorted, disjoint rows.
// A table without rows finds nothing and never reads `ranges`.
bool tld_table_contains(const tld_table &table, std::uint32_t c) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_TLD_TABLES_HPP
