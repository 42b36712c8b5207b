// SPDX-License-Identifier: MIT
// Reads DerivedAge.txt: "XXXX..YYYY ; 15.1 # comment" lines; code points it does not list
// are unassigned.
#include "uts46_code_point_ages.hpp"

#include <fstream>
#include <stdexcept>

namespace xnprep_test {

// One entry per code point up to U+10FFFF, all starting at 0 (unassigned).
CodePointAges::CodePointAges(const std::string &derived_age_path) : ages_(0x110000, 0) {
  std::ifstream file(derived_age_path);
  if (!file) throw std::runtime_error("cannot read " + derived_age_path);
  std::string line;
  while (std::getline(file, line)) {
    // Comment-only and blank lines lose everything and then have no ';', so they are skipped.
    line = line.substr(0, line.find('#'));
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    const std::string range = line.substr(0, semicolon);
    const auto dots = range.find("..");
    // stoul stops at the first non-hex character, such as the dots or a space. For "1F600..1F64F ;
    // 6.1" this gives 0x1F600 to 0x1F64F, and stoi, skipping the leading space, gives 6 and 1,
    // that is 601.
    const auto first = std::stoul(range, nullptr, 16);
    const auto last =
        dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
    const std::string version = line.substr(semicolon + 1);
    const int major = std::stoi(version);
    const int minor = std::stoi(version.substr(version.find('.') + 1));
    // Ranges reaching past U+10FFFF are cut at the table's end; a later line for the same code
    // point overwrites an earlier one.
    for (auto c = first; c <= last && c < ages_.size(); ++c) ages_[c] = unicode_age(major, minor);
  }
}

// Scans the whole table on each call, so results come in ascending order.
std::vector<std::uint32_t> CodePointAges::assigned_in(UnicodeAge version) const {
  std::vector<std::uint32_t> out;
  for (std::uint32_t c = 0; c < ages_.size(); ++c)
    if (ages_[c] == version) out.push_back(c);
  return out;
}

// Unassigned code points have age 0, which never exceeds a version.
bool CodePointAges::holds_newer_than(const CodePoints &text, UnicodeAge version) const {
  for (const auto c : text)
    if (age(c) > version) return true;
  return false;
}

}  // namespace xnprep_test
