// SPDX-License-Identifier: MIT
// The steps of normalization that every Unicode version shares (UAX #15): canonical
// ordering and canonical composition, over the data of one version.  `Data` provides, as
// static functions:
//   int combining_class(std::uint32_t c);
//   bool may_be_second(std::uint32_t c);   // false only if c is the second of no
//                                          // composition, Hangul included
//   std::uint32_t composite(std::uint32_t first, std::uint32_t second);  // Hangul aside; 0
//                                                                        // for none
//   static constexpr bool unicode_3_2_blocking;
// unicode_3_2_blocking keeps the composition rule of Unicode 3.2, which RFC 3454 fixes:
// a character of class 0 that follows combining marks may still compose with the last
// starter (so U+1100 U+0301 U+1161 gives U+AC00 U+0301), which Corrigendum #5 of Unicode
// 4.1.0 later forbade; and after a composition, the blocking class is taken from the
// character two places before the removed one (0 when the starter is just before it).
#ifndef XNPREP_LIB_NORMALIZATION_ENGINE_HPP
#define XNPREP_LIB_NORMALIZATION_ENGINE_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "unicode/hangul.hpp"

namespace xnprep {

// Sorts a run of combining marks by class, stably.  Runs are short in real text; a long
// one (hostile input) is merge-sorted instead of insertion-sorted, to stay O(n log n).
template <typename Data>
void sort_marks(std::uint32_t *first, std::uint32_t *last) {
  constexpr std::ptrdiff_t insertion_limit = 16;
  if (last - first <= insertion_limit) {
    for (std::uint32_t *p = first + 1; p < last; ++p) {
      const std::uint32_t c = *p;
      const int cc = Data::combining_class(c);
      std::uint32_t *q = p;
      for (; q > first && Data::combining_class(q[-1]) > cc; --q) *q = q[-1];
      *q = c;
    }
    return;
  }
  std::stable_sort(first, last, [](std::uint32_t a, std::uint32_t b) {
    return Data::combining_class(a) < Data::combining_class(b);
  });
}

// Puts the elements in canonical order: each run of characters of non-zero combining class
// is sorted by class, stably; characters of class 0 stay where they are.
template <typename Data>
void canonical_order(std::span<std::uint32_t> elements) noexcept {
  std::uint32_t *p = elements.data();
  std::uint32_t *const end = p + elements.size();
  while (p < end) {
    if (Data::combining_class(*p) == 0) {
      ++p;
      continue;
    }
    std::uint32_t *run_end = p + 1;
    while (run_end < end && Data::combining_class(*run_end) != 0) ++run_end;
    sort_marks<Data>(p, run_end);
    p = run_end;
  }
}

// The composite of a and b, Hangul included, or 0 when they do not compose.
template <typename Data>
std::uint32_t composite_of(std::uint32_t a, std::uint32_t b) noexcept {
  const std::uint32_t syllable = hangul::compose(a, b);
  return syllable != 0 ? syllable : Data::composite(a, b);
}

// Composes canonically ordered, decomposed elements in place and returns their new
// length.  Each character is offered to the last starter unless something between them
// blocks it; composed characters are dropped by writing the survivors down behind them,
// in one pass.
template <typename Data>
std::size_t compose(std::uint32_t *elements, std::size_t length) noexcept {
  std::size_t kept = 0, last_start = 0;
  // The class of the last character kept, 0 when that is the starter.  Characters kept
  // after the starter are marks in ascending class order, so the last one has the highest
  // class among them.
  int last_class = 0;
  for (std::size_t read = 0; read < length; ++read) {
    const std::uint32_t c = elements[read];
    const int cc = Data::combining_class(c);
    const bool unblocked = Data::unicode_3_2_blocking
                               ? last_class == 0 || last_class != cc
                               : last_class == 0 || (cc != 0 && last_class < cc);
    if (kept > 0 && unblocked && Data::may_be_second(c)) {
      const std::uint32_t composite = composite_of<Data>(elements[last_start], c);
      if (composite != 0) {
        elements[last_start] = composite;
        if (Data::unicode_3_2_blocking)
          last_class = kept - 1 == last_start ? 0 : Data::combining_class(elements[kept - 2]);
        continue;
      }
    }
    if (cc == 0) last_start = kept;
    last_class = cc;
    elements[kept++] = c;
  }
  return kept;
}

}  // namespace xnprep

#endif  // XNPREP_LIB_NORMALIZATION_ENGINE_HPP
