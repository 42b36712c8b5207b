// SPDX-License-Identifier: MIT
// Counting and describing the differences of the UTS #46 peer comparisons.
#include "uts46_differences.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace xnprep_test {

// Each comparison is sorted into a row: "agreed", the explanation string the classes give, or
// "UNEXPLAINED" with its description kept. It is then counted per operation, and operations and
// rows keep their order of first appearance. summary lays the counts out as a table with
// agreements first, and report_unexplained turns the kept descriptions into test failures.
void Uts46Tally::record(const Uts46Difference &d,
                        const std::vector<Uts46DifferenceClass> &classes) {
  if (std::find(operations_.begin(), operations_.end(), d.operation) == operations_.end())
    operations_.push_back(d.operation);
  std::string row = "agreed";
  if (!outcomes_agree(d.ours, d.peer)) {
    row = explanation(d, classes);
    if (row.empty()) {
      unexplained_.push_back(describe(d));
      row = "UNEXPLAINED";
    }
  }
  ++counts_[row][d.operation];
  if (std::find(rows_.begin(), rows_.end(), row) == rows_.end()) rows_.push_back(row);
}

std::string Uts46Tally::summary() const {
  std::size_t width = 12;
  for (const auto &[row, counts] : counts_) width = std::max(width, row.size());
  // The row-label column is at least 12 wide.
  std::string out(width, ' ');
  for (const auto &operation : operations_) out += " | " + operation;
  out += '\n';
  std::vector<std::string> rows = {"agreed"};
  for (const auto &row : rows_)
    if (row != "agreed") rows.push_back(row);
  // Rows counted only through note() never enter rows_, so they follow in the map's alphabetical
  // order.
  for (const auto &[row, counts] : counts_)
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  for (const auto &row : rows) {
    // Skips "agreed" when nothing agreed.
    if (counts_.count(row) == 0) continue;
    out += row + std::string(width - row.size(), ' ');
    for (const auto &operation : operations_) {
      const auto found = counts_.at(row).find(operation);
      const std::string count =
          found == counts_.at(row).end() ? "-" : std::to_string(found->second);
      // Counts are right-aligned under the operation name: count "123" under "to_ascii" gets five
      // spaces, and a longer count gets none.
      out += " | " + std::string(operation.size() - std::min(operation.size(), count.size()), ' ') +
             count;
    }
    out += '\n';
  }
  return out;
}

void report_unexplained(const Uts46Tally &tally) {
  const auto &unexplained = tally.unexplained();
  for (std::size_t i = 0; i < std::min<std::size_t>(unexplained.size(), 40); ++i)
    ADD_FAILURE() << unexplained[i];
  EXPECT_TRUE(unexplained.empty()) << unexplained.size() << " differences no class explains";
}

}  // namespace xnprep_test
