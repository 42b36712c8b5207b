// SPDX-License-Identifier: MIT
// What the difference classes of both UTS #46 peer comparisons test: the mapping-table
// entries UTS #46 16.0 changed, and the small text operations the classes share.
#ifndef XNPREP_TESTS_SUPPORT_UTS46_CAUSES_HPP
#define XNPREP_TESTS_SUPPORT_UTS46_CAUSES_HPP

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "text.hpp"

namespace xnprep_test {

// Code points whose entries in the mapping table UTS #46 16.0 changed when it gave up the
// exceptions kept for IDNA2003 compatibility (peers with 15.0 tables still have them):
// disallowed there, now mapped (Georgian capitals to their lower case, U+04C0, U+2132,
// U+2183 and five CJK compatibility ideographs whose decompositions Unicode corrected after
// 3.2), ignored (the Hangul fillers, U+17B4, U+17B5, U+180E, invisible operators,
// deprecated format controls and musical formatting controls), or valid (U+1806).  The
// other change of that kind, U+1E9E mapped to U+00DF instead of "ss", has a class of its
// own.
bool table_entry_changed_in_16(std::uint32_t c);

bool holds_any(const CodePoints &text, std::initializer_list<std::uint32_t> set);

// The text with every `c` replaced by `by`.
CodePoints replaced(const CodePoints &text, std::uint32_t c, const CodePoints &by);

// The labels of a processed name: split at U+002E only, empty ones included.
std::vector<CodePoints> split_at_dots(const CodePoints &name);

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_UTS46_CAUSES_HPP
