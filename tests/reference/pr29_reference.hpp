// SPDX-License-Identifier: MIT
// The PR#29 check as a search over every triple of positions, with linear searches of the
// constant lists.  Cubic: only for short strings, to compare the library with.
#ifndef XNPREP_TESTS_REFERENCE_PR29_REFERENCE_HPP
#define XNPREP_TESTS_REFERENCE_PR29_REFERENCE_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/pr29.h>

#include "pr29/tables/pr29_tables.hpp"

namespace reference {

inline bool pr29_in_list(const std::uint32_t *list, std::uint32_t c) {
  for (; *list != 0; ++list)
    if (*list == c) return true;
  return false;
}

inline pr29_rc pr29_4(const std::uint32_t *in, std::size_t len) {
  for (std::size_t i = 0; i < len; ++i) {
    const xnprep::pr29_row *row = xnprep::pr29_pairs;
    while (row->first != nullptr && !pr29_in_list(row->first, in[i])) ++row;
    if (row->first == nullptr) continue;
    for (std::size_t j = i + 1; j < len; ++j) {
      if (!pr29_in_list(xnprep::pr29_marks, in[j])) continue;
      for (std::size_t k = j + 1; k < len; ++k)
        if (pr29_in_list(row->last, in[k])) return PR29_PROBLEM;
    }
  }
  return PR29_SUCCESS;
}

}  // namespace reference

#endif  // XNPREP_TESTS_REFERENCE_PR29_REFERENCE_HPP
