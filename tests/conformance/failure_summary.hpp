// SPDX-License-Identifier: MIT
// The failures of one kind over a whole conformance file, kept short: how many there were
// and the first few in full, so that a broken build reports in a screenful.
#ifndef XNPREP_TESTS_CONFORMANCE_FAILURE_SUMMARY_HPP
#define XNPREP_TESTS_CONFORMANCE_FAILURE_SUMMARY_HPP

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace xnprep_conformance {

class FailureSummary {
 public:
  explicit FailureSummary(std::string title, std::size_t shown = 20)
      : title_(std::move(title)), shown_(shown) {}

  void add(std::string message) {
    ++count_;
    if (examples_.size() < shown_) examples_.push_back(std::move(message));
  }

  std::size_t count() const { return count_; }

  // The title, the count and the first failures, one a line.
  std::string report() const {
    std::string text = title_ + ": " + std::to_string(count_) + " failure(s)";
    if (count_ > examples_.size())
      text += ", the first " + std::to_string(examples_.size()) + " of them";
    text += "\n";
    for (const std::string &example : examples_) text += "  " + example + "\n";
    return text;
  }

 private:
  std::string title_;
  std::size_t shown_;
  std::size_t count_ = 0;
  std::vector<std::string> examples_;
};

}  // namespace xnprep_conformance

#endif  // XNPREP_TESTS_CONFORMANCE_FAILURE_SUMMARY_HPP
