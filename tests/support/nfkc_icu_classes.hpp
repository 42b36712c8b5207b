// SPDX-License-Identifier: MIT
// NFKC on Unicode 3.2 compared with ICU: the library's stringprep_utf8_nfkc_normalize
// against ICU's NFKC filtered to the code points assigned in 3.2 ("[:age=3.2:]"), and the
// known classes of their differences, each a predicate with the reason it is not a fault.
// The ICU differential fuzz target and the peer test share this one list.
#ifndef XNPREP_TESTS_SUPPORT_NFKC_ICU_CLASSES_HPP
#define XNPREP_TESTS_SUPPORT_NFKC_ICU_CLASSES_HPP

#include <optional>
#include <vector>

#include "known_differences.hpp"
#include "text.hpp"

namespace xnprep_test::nfkc_icu {

// The library through the UTF-8 entry point; nullopt when it refuses the input.
std::optional<CodePoints> ours_nfkc(const CodePoints &input);

// ICU's NFKC restricted to Unicode 3.2; the input holds Unicode scalar values only.
CodePoints icu_nfkc(const CodePoints &input);

struct Comparison {
  const CodePoints &input;
  const CodePoints &ours;
  const CodePoints &icu;
};

using KnownDifference = KnownDifferenceOf<Comparison>;

extern const std::vector<KnownDifference> known_differences;

// The first known class that explains a difference, or null.
inline const KnownDifference *known_difference_of(const Comparison &comparison) {
  return first_known_difference(known_differences, comparison);
}

// A starter followed by one or more combining marks and then a second starter that
// composes with the first, by ICU's data: the sequences of Unicode PR #29 (Corrigendum 5).
bool has_blocked_composition(const CodePoints &text);

// The text with the five CJK compatibility ideographs whose decompositions Corrigendum 4
// (Unicode 4.0) corrected replaced by the decompositions Unicode 3.2 published: what ICU's
// current data needs to be given to normalize them as Unicode 3.2 did.
CodePoints with_decompositions_of_3_2(const CodePoints &text);

}  // namespace xnprep_test::nfkc_icu

#endif  // XNPREP_TESTS_SUPPORT_NFKC_ICU_CLASSES_HPP
