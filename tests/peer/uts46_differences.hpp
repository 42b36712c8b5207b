// SPDX-License-Identifier: MIT
// The bookkeeping of the UTS #46 peer comparisons: a difference between the library and a
// peer, the named classes of known differences (each a predicate that tests the specific
// cause), and the tally that counts agreements and differences per operation and class,
// prints the summary and keeps every difference no class explains.
#ifndef XNPREP_TESTS_PEER_UTS46_DIFFERENCES_HPP
#define XNPREP_TESTS_PEER_UTS46_DIFFERENCES_HPP

#include <functional>
#include <map>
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

class Uts46Tally {
 public:
  // Counts the comparison as an agreement, or as a difference of the first class (or chain
  // of classes, "a + b") that explains it, or keeps it as unexplained.
  void record(const Uts46Difference &d, const std::vector<Uts46DifferenceClass> &classes);

  // A count beside the classes, e.g. of error sets that correspond.
  void note(const std::string &operation, const std::string &what) { ++counts_[what][operation]; }

  // A table: one row per class (and the agreements first), one column per operation.
  std::string summary() const;

  const std::vector<std::string> &unexplained() const { return unexplained_; }

 private:
  std::vector<std::string> operations_;
  std::map<std::string, std::map<std::string, int>> counts_;  // row -> operation -> count
  std::vector<std::string> rows_;
  std::vector<std::string> unexplained_;
};

// A test failure for each difference no class explains (the first 40 of them in full).
void report_unexplained(const Uts46Tally &tally);

// "ToASCII strict [U+0061 U+002E]: library passed [...] [], peer failed [...] [V7] (detail)".
std::string describe(const Uts46Difference &d);

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_PEER_UTS46_DIFFERENCES_HPP
