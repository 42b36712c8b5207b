// SPDX-License-Identifier: MIT
// Unicode 3.2 normalization as a direct transcription: decomposition, canonical order by
// repeated exchange passes each time a starter arrives, and composition that removes each
// composed character by shifting the tail.  Quadratic; the library is compared with it.
#ifndef XNPREP_TESTS_REFERENCE_NFKC_REFERENCE_HPP
#define XNPREP_TESTS_REFERENCE_NFKC_REFERENCE_HPP

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "unicode/nfkc.hpp"
#include "unicode/normalization_data.hpp"

namespace reference {

namespace nfkc_detail {

using xnprep::lookup_combining_class;

inline void reorder(std::uint32_t *elements, std::size_t k) {
  bool swapped;
  do {
    swapped = false;
    int last = lookup_combining_class(elements[0]);
    for (std::size_t i = 0; i + 1 < k; ++i) {
      int next = lookup_combining_class(elements[i + 1]);
      if (next != 0 && last > next) {
        for (std::size_t j = i + 1; j > 0; --j) {
          if (lookup_combining_class(elements[j - 1]) <= next) break;
          std::swap(elements[j], elements[j - 1]);
          swapped = true;
        }
        next = last;
      }
      last = next;
    }
  } while (swapped);
}

inline void decompose(std::uint32_t c, bool compatibility, std::vector<std::uint32_t> &out) {
  if (c >= 0xAC00 && c < 0xD7A4) {
    const std::uint32_t s = c - 0xAC00;
    out.push_back(0x1100 + s / 588);
    out.push_back(0x1161 + (s % 588) / 28);
    if (s % 28 != 0) out.push_back(0x11A7 + s % 28);
    return;
  }
  const char *d = xnprep::lookup_decomposition(c, compatibility);
  if (d == nullptr) {
    out.push_back(c);
    return;
  }
  // The pool holds well-formed UTF-8 of at most four bytes a character.
  for (auto p = reinterpret_cast<const unsigned char *>(d); *p != 0;) {
    std::uint32_t v;
    int more;
    if (*p < 0x80) {
      v = *p, more = 0;
    } else if (*p < 0xE0) {
      v = *p & 0x1F, more = 1;
    } else if (*p < 0xF0) {
      v = *p & 0x0F, more = 2;
    } else {
      v = *p & 0x07, more = 3;
    }
    ++p;
    for (; more > 0; --more) v = (v << 6) | (*p++ & 0x3F);
    out.push_back(v);
  }
}

}  // namespace nfkc_detail

// The canonical (or, with compatibility, the compatibility) decomposition, composed again
// when composition is asked for, of code points that are neither zero nor 0x80000000 and
// above.  Unicode 3.2 lets a character of class 0 compose with the last starter across
// combining marks; without starters_across_marks any mark between them blocks it, as in
// later versions of Unicode, whose result is stable under a second normalization.
inline std::vector<std::uint32_t> normalize(const std::vector<std::uint32_t> &input,
                                            bool compatibility, bool composition,
                                            bool starters_across_marks = true) {
  using namespace nfkc_detail;
  std::vector<std::uint32_t> out;
  std::size_t last_start = 0;
  for (const std::uint32_t c : input) {
    const std::size_t old = out.size();
    decompose(c, compatibility, out);
    if (!out.empty() && lookup_combining_class(out[old]) == 0) {
      reorder(out.data() + last_start, out.size() - last_start);
      last_start = old;
    }
  }
  if (!out.empty()) reorder(out.data() + last_start, out.size() - last_start);
  if (!composition || out.empty()) return out;

  std::size_t start = 0, i = 0;
  int last_class = 0;
  while (i < out.size()) {
    const int cc = lookup_combining_class(out[i]);
    std::uint32_t composite;
    const bool blocked = cc == 0 && last_class != 0 && !starters_across_marks;
    if (i > 0 && !blocked && (last_class == 0 || last_class != cc) &&
        (composite = xnprep::compose_pair(out[start], out[i])) != 0) {
      out[start] = composite;
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
      last_class = i - 1 == start ? 0 : lookup_combining_class(out[i - 2]);
      continue;
    }
    if (cc == 0) start = i;
    last_class = cc;
    ++i;
  }
  return out;
}

inline std::vector<std::uint32_t> nfkc(const std::vector<std::uint32_t> &input) {
  return normalize(input, true, true);
}

}  // namespace reference

#endif  // XNPREP_TESTS_REFERENCE_NFKC_REFERENCE_HPP
