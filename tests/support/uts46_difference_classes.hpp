// SPDX-License-Identifier: MIT
// A difference between the library's UTS #46 processing and a peer's, and the named
// classes of known differences (each a predicate that tests the specific cause), shared by
// the UTS #46 peer tests and the ICU differential fuzz target.
#ifndef XNPREP_TESTS_SUPPORT_UTS46_DIFFERENCE_CLASSES_HPP
#define XNPREP_TESTS_SUPPORT_UTS46_DIFFERENCE_CLASSES_HPP

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text.hpp"
#include "uts46_outcome.hpp"

namespace xnprep_test {

struct Uts46Difference {
  std::string operation;  // e.g. "ToASCII strict"
  bool to_ascii;
  // The library's side of the operation (ours_to_ascii, for one), for runs with other
  // inputs or options.
  Uts46Outcome (*ours_of)(const CodePoints &, int);
  int flags;  // the library's options
  CodePoints input;
  Uts46Outcome ours;
  Uts46Outcome peer;
  std::string peer_detail;  // the peer's own account of its result, for messages
};

// The library's input and options for a run with some cause of a difference taken away,
// and the peer's outcome when the peer must see another input too.
struct Uts46Run {
  CodePoints input;
  int flags;
  std::optional<Uts46Outcome> peer;
};

// A known cause of differences, in one of two forms.  `explains` tells whether the cause
// accounts for the whole difference.  `without_cause` gives, when the cause is present,
// the library's run without it (an input or options that the peer's behaviour amounts to);
// the library's outcome of that run must then agree with the peer, or differ from it only
// by other causes, so that a difference with several causes is counted under all of them.
struct Uts46DifferenceClass {
  const char *name;
  std::function<bool(const Uts46Difference &)> explains;
  std::function<std::optional<Uts46Run>(const Uts46Difference &)> without_cause;
};

// Both verdicts equal, and the values too where both passed.
bool outcomes_agree(const Uts46Outcome &ours, const Uts46Outcome &peer);

// The name of the class, or the chain of classes ("a + b"), that explains the difference;
// empty when none does.  A chain takes at most three causes away.
std::string explanation(const Uts46Difference &d, const std::vector<Uts46DifferenceClass> &classes);

// "ToASCII strict [U+0061 U+002E]: library passed [...] [], peer failed [...] [V7] (detail)".
std::string describe(const Uts46Difference &d);

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_UTS46_DIFFERENCE_CLASSES_HPP
