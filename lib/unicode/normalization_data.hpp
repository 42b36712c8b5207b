// SPDX-License-Identifier: MIT
// Lookups in the Unicode 3.2.0 normalization tables: combining classes, full
// decompositions and primary compositions.  Hangul syllables are in none of the tables;
// NFKC handles them by arithmetic.
#ifndef XNPREP_LIB_NORMALIZATION_DATA_HPP
#define XNPREP_LIB_NORMALIZATION_DATA_HPP

#include <cstdint>

namespace xnprep {

// Canonical combining class, 0 for every value without one (also above U+10FFFF).
int lookup_combining_class(std::uint32_t c) noexcept;

// The full canonical decomposition of c, or with `compatibility` its full compatibility
// decomposition (the canonical one when it has no other), as zero-terminated UTF-8; null
// when c has no such decomposition.
const char *lookup_decomposition(std::uint32_t c, bool compatibility) noexcept;

// Composition index of c (0 when c takes part in no table composition); its range tells
// which composition table holds the pairs of c.
int lookup_compose_index(std::uint32_t c) noexcept;

// The primary composite of first and second (Hangul aside), or 0 when there is none.
std::uint32_t lookup_composite(std::uint32_t first, std::uint32_t second) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_NORMALIZATION_DATA_HPP
