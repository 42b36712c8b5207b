// SPDX-License-Identifier: MIT
// UTS #46 ToASCII and ToUnicode compared with ICU's UTS #46 processing (uidna_openUTS46,
// uidna_nameToASCII_UTF8, uidna_nameToUnicodeUTF8) on the generated names and the sources
// of IdnaTestV2.txt, for the library's strict, Transitional and WHATWG options against the
// closest ICU options.  ICU has no switch for CheckHyphens or VerifyDnsLength: it always
// checks hyphens, and in ToASCII always checks lengths (but lets a name end with a dot).
// Verdicts are compared, and values where both pass; every difference must belong to one
// of the named classes (tests/support/uts46_icu_classes, which the ICU differential fuzz
// target shares), each a known difference with its cause tested.  A summary of
// the counts per operation and class is printed, with how often the error sets of two
// failures correspond; any other difference fails the test.
#include <gtest/gtest.h>
#include <unicode/uversion.h>

#include <xnprep/uts46.h>

#include <iostream>
#include <string>
#include <vector>

#include "text.hpp"
#include "uts46_differences.hpp"
#include "uts46_icu_classes.hpp"
#include "uts46_names.hpp"
#include "uts46_outcome.hpp"

namespace {

using namespace xnprep_test;
using namespace xnprep_test::uts46_icu;

void compare(Uts46Tally &tally, const std::vector<CodePoints> &names) {
  for (const auto &variant : variants) {
    for (const bool to_ascii : {true, false}) {
      const std::string operation =
          std::string(to_ascii ? "ToASCII " : "ToUnicode ") + variant.name;
      for (const auto &name : names) {
        const auto ours_of = to_ascii ? ours_to_ascii : ours_to_unicode;
        const Uts46Outcome mine = ours_of(name, variant.flags);
        const IcuOutcome theirs = icu_uts46(name, variant.flags, to_ascii);
        tally.record({operation, to_ascii, ours_of, variant.flags, name, mine, theirs.outcome,
                      icu_error_names(theirs.errors)},
                     classes);
        if (!mine.passed && !theirs.outcome.passed)
          tally.note(operation, error_sets_correspond(mine.errors, theirs.errors, to_ascii)
                                    ? "(both failed, error sets correspond)"
                                    : "(both failed, error sets differ)");
      }
    }
  }
}

void report(const Uts46Tally &tally) {
  std::cout << "UTS #46 against ICU " << U_ICU_VERSION << " (Unicode " << icu_unicode_age() / 100
            << "." << icu_unicode_age() % 100 << "):\n"
            << tally.summary();
  report_unexplained(tally);
}

TEST(Uts46IcuPeer, GeneratedNames) {
  Uts46Tally tally;
  compare(tally, generated_uts46_names(ages(), 30000));
  report(tally);
}

TEST(Uts46IcuPeer, IdnaTestV2Sources) {
  Uts46Tally tally;
  compare(tally, idna_test_v2_sources(IDNA_TEST_V2_PATH));
  report(tally);
}

// Differences the ICU differential fuzz target found, each with the class or chain of
// classes that must explain it, and the same names without the cause, where both agree.
TEST(Uts46IcuPeer, NamesFoundByFuzzing) {
  const struct {
    CodePoints name;
    bool to_ascii;
    int flags;
    const char *explanation;
  } cases[] = {
      // "--" at the 3rd and 4th UTF-16 units after U+10002, and U+14161 (Unicode 17.0).
      {{0x10002, '-', '-', 0x14161},
       true,
       XNPREP_UTS46_STRICT | XNPREP_UTS46_TRANSITIONAL,
       "icu_hyphen_3_4_counted_in_utf16_units + code_point_newer_than_icu"},
      {{0x10002, '-', '-', 'a'},
       true,
       XNPREP_UTS46_STRICT,
       "icu_hyphen_3_4_counted_in_utf16_units"},
      // U+226F, valid under STD3 rules since 16.0, decoded, and "--" after U+10000.
      {{'x', 'n', '-', '-', '-', '-', 'o', 'g', 'o', 't', 's', '.', 0x10000, '-', '-', '4'},
       false,
       XNPREP_UTS46_STRICT,
       "negated_relations_valid_under_std3_since_16 + icu_hyphen_3_4_counted_in_utf16_units"},
      // A last label of U+00AD or U+200B alone after ASCII.
      {{'x', 'n', '-', 'k', 'n', '.', 0xAD},
       false,
       XNPREP_UTS46_STRICT,
       "icu_empty_label_of_removed_code_points_after_ascii"},
      {{'a', '.', 0x200B, 0xAD}, false, XNPREP_UTS46_WHATWG,
       "icu_empty_label_of_removed_code_points_after_ascii"},
      {{0xE9, '.', 0xAD}, false, XNPREP_UTS46_STRICT, ""},
      {{'a', '.', 0xAD, '.', 'b'}, false, XNPREP_UTS46_STRICT, ""},
  };
  for (const auto &c : cases) {
    const auto ours_of = c.to_ascii ? ours_to_ascii : ours_to_unicode;
    const Uts46Outcome mine = ours_of(c.name, c.flags);
    const IcuOutcome theirs = icu_uts46(c.name, c.flags, c.to_ascii);
    const Uts46Difference d{"found", c.to_ascii, ours_of, c.flags, c.name, mine, theirs.outcome,
                            icu_error_names(theirs.errors)};
    if (*c.explanation == '\0')
      EXPECT_TRUE(outcomes_agree(mine, theirs.outcome)) << describe(d);
    else
      EXPECT_EQ(explanation(d, classes), c.explanation) << describe(d);
  }
}

}  // namespace
