// SPDX-License-Identifier: MIT
// Explaining and describing the differences of the UTS #46 peer comparisons.
#include "uts46_difference_classes.hpp"

namespace xnprep_test {

namespace {

std::string describe_outcome(const char *side, const Uts46Outcome &outcome) {
  return std::string(side) + (outcome.passed ? " passed [" : " failed [") +
         describe(outcome.value) + "] " + status_codes(outcome.errors);
}

// Tries the classes in order. Otherwise, the library is run again without the cause and the result
// is compared with the peer. If the two still differ, the search recurses, and a class whose chain
// fails falls through to the next class.
std::string explanation(const Uts46Difference &d, const std::vector<Uts46DifferenceClass> &classes,
                        int depth) {
  for (const auto &c : classes) {
    if (c.explains && c.explains(d)) return c.name;
    if (!c.without_cause) continue;
    const auto run = c.without_cause(d);
    if (!run) continue;
    Uts46Difference rest = d;
    rest.input = run->input;
    rest.flags = run->flags;
    rest.ours = d.ours_of(rest.input, rest.flags);
    if (run->peer) rest.peer = *run->peer;
    if (outcomes_agree(rest.ours, rest.peer)) return c.name;
    // Depth starts at 1 and recurses only below 3, so a chain names at most three classes.
    if (depth < 3)
      if (const auto others = explanation(rest, classes, depth + 1); !others.empty())
        return c.name + (" + " + others);
  }
  return {};
}

}  // namespace

// When both failed, neither values nor error codes are compared.
bool outcomes_agree(const Uts46Outcome &ours, const Uts46Outcome &peer) {
  return ours.passed == peer.passed && (!ours.passed || ours.value == peer.value);
}

std::string explanation(const Uts46Difference &d,
                        const std::vector<Uts46DifferenceClass> &classes) {
  // Starts at depth 1 so that the chain limit counts this first cause.
  return explanation(d, classes, 1);
}

std::string describe(const Uts46Difference &d) {
  return d.operation + " [" + describe(d.input) + "]: " + describe_outcome("library", d.ours) +
         ", " + describe_outcome("peer", d.peer) + " (" + d.peer_detail + ")";
}

}  // namespace xnprep_test
