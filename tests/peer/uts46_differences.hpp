// SPDX-License-Identifier: MIT
// The bookkeeping of the UTS #46 peer comparisons: the tally that counts agreements and
// differences per operation and class (tests/support/uts46_difference_classes), prints the
// summary and keeps every difference no class explains.
#ifndef XNPREP_TESTS_PEER_UTS46_DIFFERENCES_HPP
#define XNPREP_TESTS_PEER_UTS46_DIFFERENCES_HPP

#include <map>
#include <string>
#include <vector>

#include "uts46_difference_classes.hpp"

namespace xnprep_test {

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

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_PEER_UTS46_DIFFERENCES_HPP
