// SPDX-License-Identifier: MIT
// The two sides of the NFKC comparison with ICU, and the known classes of their
// differences, shared by the peer test and the ICU differential fuzz target.
#include "nfkc_icu_classes.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include <xnprep/stringprep.h>

namespace xnprep_test::nfkc_icu {

std::optional<CodePoints> ours_nfkc(const CodePoints &input) {
  const std::string utf8 = utf8_of(input);
  char *out = stringprep_utf8_nfkc_normalize(utf8.data(), static_cast<ssize_t>(utf8.size()));
  if (out == nullptr) return std::nullopt;
  return code_points_of(take_string(out));
}

namespace {

const icu::Normalizer2 &filtered_nfkc() {
  static const icu::Normalizer2 *const normalizer = [] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    // Kept for the life of the process, as the normalizer refers to it.
    auto *assigned = new icu::UnicodeSet(icu::UnicodeString(u"[:age=3.2:]"), status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
    assigned->freeze();
    return new icu::FilteredNormalizer2(*nfkc, *assigned);
  }();
  return *normalizer;
}

}  // namespace

CodePoints icu_nfkc(const CodePoints &input) {
  const auto source = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32 *>(input.data()),
                                                    static_cast<int32_t>(input.size()));
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString result = filtered_nfkc().normalize(source, status);
  if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  CodePoints out;
  for (int32_t i = 0; i < result.length(); i = result.moveIndex32(i, 1))
    out.push_back(static_cast<std::uint32_t>(result.char32At(i)));
  return out;
}

bool has_blocked_composition(const CodePoints &text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2 *nfkc = unorm2_getNFKCInstance(&status);
  if (U_FAILURE(status)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto starter = static_cast<UChar32>(text[i]);
    if (unorm2_getCombiningClass(nfkc, starter) != 0) continue;
    std::size_t j = i + 1;
    while (j < text.size() && unorm2_getCombiningClass(nfkc, static_cast<UChar32>(text[j])) != 0)
      ++j;
    if (j > i + 1 && j < text.size() &&
        unorm2_composePair(nfkc, starter, static_cast<UChar32>(text[j])) >= 0)
      return true;
  }
  return false;
}

namespace {

// The five CJK compatibility ideographs whose decompositions Corrigendum 4 (Unicode 4.0)
// corrected, with the decompositions Unicode 3.2 published.
constexpr std::pair<std::uint32_t, std::uint32_t> decompositions_of_3_2[] = {
    {0x2F868, 0x2136A}, {0x2F874, 0x5F33}, {0x2F91F, 0x43AB}, {0x2F95F, 0x7AAE}, {0x2F9BF, 0x4D57}};

bool composes_across_marks(const Comparison &c) {
  return c.ours.size() < c.icu.size() && has_blocked_composition(c.icu);
}

}  // namespace

// The input with the five ideographs replaced by their published decompositions (unified
// ideographs of 3.2, which NFKC keeps as they are).
CodePoints with_decompositions_of_3_2(const CodePoints &input) {
  CodePoints out = input;
  for (auto &c : out)
    for (const auto &[ideograph, target] : decompositions_of_3_2)
      if (c == ideograph) c = target;
  return out;
}

// The specific class first: it takes its cause away and leaves the rest to the others.
const std::vector<KnownDifference> known_differences = {
    {"decompositions corrected after Unicode 3.2",
     "Corrigendum 4 (Unicode 4.0) corrected the decompositions of U+2F868, U+2F874, U+2F91F, "
     "U+2F95F and U+2F9BF; NFKC here keeps the values Unicode 3.2 published, as Stringprep "
     "requires, and ICU has the corrected ones even for code points of 3.2.  With the "
     "published values put in their place, ICU agrees (or differs by the composition rule)",
     [](const Comparison &c) {
       const CodePoints input = with_decompositions_of_3_2(c.input);
       if (input == c.input) return false;
       const CodePoints theirs = icu_nfkc(input);
       return c.ours == theirs || composes_across_marks({input, c.ours, theirs});
     }},
    {"composition across combining marks",
     "NFKC here composes a starter with a later starter across intervening combining marks "
     "(the Unicode 3.2 composition algorithm as published, Corrigendum 5 / PR #29 not "
     "applied); ICU applies the corrected rule and leaves such sequences uncomposed",
     composes_across_marks},
};

}  // namespace xnprep_test::nfkc_icu
