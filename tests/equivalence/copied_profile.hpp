// SPDX-License-Identifier: MIT
// A step list whose tables are private copies of the library's: the library cannot tell
// them for its own, so it runs the steps one by one, looking each code point up by binary
// search, which is the general code the fast paths are compared with.
#ifndef XNPREP_TESTS_EQUIVALENCE_COPIED_PROFILE_HPP
#define XNPREP_TESTS_EQUIVALENCE_COPIED_PROFILE_HPP

#include <vector>

#include <xnprep/stringprep.h>

namespace xnprep_test {

class CopiedProfile {
 public:
  explicit CopiedProfile(const stringprep_profile_step *steps) {
    for (; steps->kind != 0; ++steps) {
      stringprep_profile_step step = *steps;
      if (step.table != nullptr) {
        // The row after the last one goes along, as the library's tables end with it.
        tables_.emplace_back(step.table, step.table + step.row_count + 1);
        step.table = tables_.back().data();
      }
      steps_.push_back(step);
    }
    steps_.push_back({});
  }

  const stringprep_profile_step *steps() const { return steps_.data(); }

 private:
  // Moving a copy into more room keeps its rows where they are.
  std::vector<std::vector<stringprep_table_row>> tables_;
  std::vector<stringprep_profile_step> steps_;
};

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_EQUIVALENCE_COPIED_PROFILE_HPP
