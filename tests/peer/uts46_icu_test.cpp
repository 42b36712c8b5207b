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

}  // namespace
