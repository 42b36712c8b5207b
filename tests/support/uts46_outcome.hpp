// SPDX-License-Identifier: MIT
// One side's result of UTS #46 ToASCII or ToUnicode in the peer comparisons, and the
// library's side: whether the name passed, the output, and the status codes recorded.
#ifndef XNPREP_TESTS_SUPPORT_UTS46_OUTCOME_HPP
#define XNPREP_TESTS_SUPPORT_UTS46_OUTCOME_HPP

#include <cstdint>
#include <string>

#include "text.hpp"

namespace xnprep_test {

struct Uts46Outcome {
  bool passed = false;
  // The output text; for the library's ToASCII empty when it fails.
  CodePoints value;
  // A set of XNPREP_UTS46_ERROR_* bits (for a peer: the codes its own errors stand for).
  std::uint64_t errors = 0;
};

Uts46Outcome ours_to_ascii(const CodePoints &name, int flags);
Uts46Outcome ours_to_unicode(const CodePoints &name, int flags);

// "[B1, V3]" for failure messages and summaries.
std::string status_codes(std::uint64_t errors);

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_UTS46_OUTCOME_HPP
