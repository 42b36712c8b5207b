// SPDX-License-Identifier: MIT
// The causes and text operations shared by the UTS #46 peer comparisons.
#include "uts46_causes.hpp"

#include <algorithm>

namespace xnprep_test {

// A fixed list of inclusive ranges and single values; every other code point gives false.
bool table_entry_changed_in_16(std::uint32_t c) {
  return (c >= 0x10A0 && c <= 0x10C5) || (c >= 0x2061 && c <= 0x2063) ||
         (c >= 0x206A && c <= 0x206F) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) || c == 0x04C0 ||
         c == 0x1806 || c == 0x180E || c == 0x2132 || c == 0x2183 || c == 0x3164 || c == 0xFFA0 ||
         c == 0x2F868 || c == 0x2F874 || c == 0x2F91F || c == 0x2F95F || c == 0x2F9BF;
}

// Linear search through `set` for each code point; empty text or an empty set gives false.
bool holds_any(const CodePoints &text, std::initializer_list<std::uint32_t> set) {
  return std::any_of(text.begin(), text.end(), [&](std::uint32_t c) {
    return std::find(set.begin(), set.end(), c) != set.end();
  });
}

// `by` may be empty, which deletes every `c`, or longer, e.g. U+1E9E replaced by "ss".
CodePoints replaced(const CodePoints &text, std::uint32_t c, const CodePoints &by) {
  CodePoints out;
  for (const auto x : text) {
    if (x == c) {
      out.insert(out.end(), by.begin(), by.end());
    } else {
      out.push_back(x);
    }
  }
  return out;
}

// Only '.' splits here, unlike labels_of, so U+3002 stays inside a label; "a." gives "a" and "".
std::vector<CodePoints> split_at_dots(const CodePoints &name) {
  std::vector<CodePoints> labels(1);
  for (const auto c : name) {
    if (c == '.') {
      labels.emplace_back();
    } else {
      labels.back().push_back(c);
    }
  }
  return labels;
}

}  // namespace xnprep_test
