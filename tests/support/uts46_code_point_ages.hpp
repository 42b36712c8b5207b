// SPDX-License-Identifier: MIT
// The Unicode version in which each code point was assigned, read from DerivedAge.txt, for
// the UTS #46 peer comparisons: to draw code points new in a version, and to tell which
// inputs hold code points a peer's older Unicode data does not know.
#ifndef XNPREP_TESTS_SUPPORT_UTS46_CODE_POINT_AGES_HPP
#define XNPREP_TESTS_SUPPORT_UTS46_CODE_POINT_AGES_HPP

#include <cstdint>
#include <string>
#include <vector>

#include "text.hpp"

namespace xnprep_test {

// A Unicode version as major * 100 + minor (15.1 is 1501); 0 for an unassigned code point.
using UnicodeAge = int;

constexpr UnicodeAge unicode_age(int major, int minor) {
  return major * 100 + minor;
}

class CodePointAges {
 public:
  // Throws std::runtime_error when the file cannot be read.
  explicit CodePointAges(const std::string &derived_age_path);

  UnicodeAge age(std::uint32_t c) const { return c < ages_.size() ? ages_[c] : 0; }

  // Every code point assigned in exactly that version, in order.
  std::vector<std::uint32_t> assigned_in(UnicodeAge version) const;

  // Whether some code point of the text was assigned after `version` (unassigned code
  // points do not count).
  bool holds_newer_than(const CodePoints &text, UnicodeAge version) const;

 private:
  std::vector<UnicodeAge> ages_;
};

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_UTS46_CODE_POINT_AGES_HPP
