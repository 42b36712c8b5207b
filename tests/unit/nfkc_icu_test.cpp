// SPDX-License-Identifier: MIT
// NFKC against ICU's independent normalizer filtered to the code points assigned in
// Unicode 3.2 ("[:age=3.2:]"): every Unicode scalar value alone and a set of strings.
// Every difference must fall into one of the known classes (tests/support/
// nfkc_icu_classes), each with its reason; anything else fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nfkc_icu_classes.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::describe;
using namespace xnprep_test::nfkc_icu;

// The name of the class that explains the difference, "" when both agree, or a failure.
std::string compare(const CodePoints &input) {
  const auto ours = ours_nfkc(input);
  if (!ours) {
    ADD_FAILURE() << "the library refused [" << describe(input) << "]";
    return "refused";
  }
  const CodePoints icu = icu_nfkc(input);
  if (*ours == icu) return "";
  if (const KnownDifference *known = known_difference_of({input, *ours, icu})) return known->name;
  ADD_FAILURE() << "[" << describe(input) << "]: library [" << describe(*ours) << "], ICU ["
                << describe(icu) << "]";
  return "unexplained";
}

TEST(NfkcIcu, EveryScalarValueAlone) {
  std::map<std::string, int> classes;
  for (std::uint32_t c = 1; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    if (const std::string name = compare({c}); !name.empty()) ++classes[name];
  }
  // Only the five corrected decompositions differ.
  EXPECT_EQ(classes,
            (std::map<std::string, int>{{"decompositions corrected after Unicode 3.2", 5}}));
}

TEST(NfkcIcu, Strings) {
  const struct {
    CodePoints input;
    const char *expected_class;  // "" when both agree
  } cases[] = {
      {{'A', 0x030A, 0x0327}, ""},                     // reordered, then composed
      {{0x1100, 0x1161, 0x11A8}, ""},                  // Hangul jamo to a syllable
      {{0xFB01, 0x2460, 0x3300}, ""},                  // compatibility decompositions
      {{0x0041, 0x0301, 0x10000, 0x0301}, ""},         // a code point of 4.0 between
      {{0x0041, 0x0300, 0x0301, 0x1E9B, 0x0323}, ""},  // blocked mark, long s
      {{0x1100, 0x0300, 0x1161}, "composition across combining marks"},
      {{0x0061, 0x0301, 0x0062, 0x2F868}, "decompositions corrected after Unicode 3.2"},
      {{0x2F9BF, 0x1100, 0x0300, 0x1161}, "decompositions corrected after Unicode 3.2"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(compare(c.input), c.expected_class) << "[" << describe(c.input) << "]";
}

}  // namespace
