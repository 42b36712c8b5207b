// SPDX-License-Identifier: MIT
// A named class of known differences between the library and a peer, for comparisons
// whose classes are predicates on one comparison (the ICU peer tests of Stringprep and
// NFKC, and the ICU fuzz target), and the first class that explains a difference.
#ifndef XNPREP_TESTS_SUPPORT_KNOWN_DIFFERENCES_HPP
#define XNPREP_TESTS_SUPPORT_KNOWN_DIFFERENCES_HPP

#include <vector>

namespace xnprep_test {

template <typename Comparison>
struct KnownDifferenceOf {
  const char *name;
  const char *reason;
  bool (*applies)(const Comparison &);
};

// The first class of the list that explains the comparison, or null.
template <typename Comparison>
const KnownDifferenceOf<Comparison> *first_known_difference(
    const std::vector<KnownDifferenceOf<Comparison>> &classes, const Comparison &comparison) {
  for (const auto &k : classes)
    if (k.applies(comparison)) return &k;
  return nullptr;
}

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_KNOWN_DIFFERENCES_HPP
