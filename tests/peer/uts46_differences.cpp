// SPDX-License-Identifier: MIT
// Counting and describing the differences of the UTS #46 peer comparisons.
#include "uts46_differences.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace xnprep_test {

namespace {

std::string describe_outcome(const char *side, const Uts46Outcome &outcome) {
  return std::string(side) + (outcome.passed ? " passed [" : " failed [") +
         describe(outcome.value) + "] " + status_codes(outcome.errors);
}

// The name of the class, or the chain of classes, that explains the difference; empty
// when none does.  A chain takes at most three causes away.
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
    if (depth < 3)
      if (const auto others = explanation(rest, classes, depth + 1); !others.empty())
        return c.name + (" + " + others);
  }
  return {};
}

}  // namespace

bool outcomes_agree(const Uts46Outcome &ours, const Uts46Outcome &peer) {
  return ours.passed == peer.passed && (!ours.passed || ours.value == peer.value);
}

void Uts46Tally::record(const Uts46Difference &d,
                        const std::vector<Uts46DifferenceClass> &classes) {
  if (std::find(operations_.begin(), operations_.end(), d.operation) == operations_.end())
    operations_.push_back(d.operation);
  std::string row = "agreed";
  if (!outcomes_agree(d.ours, d.peer)) {
    row = explanation(d, classes, 1);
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
  std::string out(width, ' ');
  for (const auto &operation : operations_) out += " | " + operation;
  out += '\n';
  std::vector<std::string> rows = {"agreed"};
  for (const auto &row : rows_)
    if (row != "agreed") rows.push_back(row);
  for (const auto &[row, counts] : counts_)
    if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
  for (const auto &row : rows) {
    if (counts_.count(row) == 0) continue;
    out += row + std::string(width - row.size(), ' ');
    for (const auto &operation : operations_) {
      const auto found = counts_.at(row).find(operation);
      const std::string count =
          found == counts_.at(row).end() ? "-" : std::to_string(found->second);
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

std::string describe(const Uts46Difference &d) {
  return d.operation + " [" + describe(d.input) + "]: " + describe_outcome("library", d.ours) +
         ", " + describe_outcome("peer", d.peer) + " (" + d.peer_detail + ")";
}

}  // namespace xnprep_test
