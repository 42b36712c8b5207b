// SPDX-License-Identifier: MIT
// ToASCII and ToUnicode of labels and names compared with ICU's IDNA2003 implementation
// (uidna_toASCII, uidna_toUnicode, uidna_IDNToASCII, uidna_IDNToUnicode) on the generated
// corpus, under every combination of IDNA_ALLOW_UNASSIGNED and IDNA_USE_STD3_ASCII_RULES
// (ICU's options have the same values).  Every difference must belong to one of the named
// classes below, each a known difference with its reason; a summary of the counts is
// printed, and any other difference fails the test.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uidna.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "idna_corpus.hpp"
#include "idna_icu_classes.hpp"
#include "stringprep/stringprep_tables.hpp"
#include "text.hpp"

namespace {

using xnprep_test::describe;
using namespace xnprep_test::idna_icu;
using xnprep_test::is_label_separator;
using xnprep_test::labels_of;
using xnprep_test::up_to_zero;
using xnprep_test::utf8_of;

// The root: a name that is one separator becomes "." in the library, where ICU sees an
// empty label before the separator and rejects it.
const DifferenceClass root_name_is_one_dot = {
    "root_name_is_one_dot", [](const Difference &d) {
      return d.input.size() == 1 && is_label_separator(d.input[0]) && d.ours.code == IDNA_SUCCESS &&
             d.ours.text == CodePoints{'.'} && d.theirs.code == U_IDNA_ZERO_LENGTH_LABEL_ERROR;
    }};

// ICU refuses an ASCII name longer than 255 characters (RFC 1034); the library converts
// each label and sets no limit on the whole name.
const DifferenceClass name_longer_than_255 = {
    "name_longer_than_255", [](const Difference &d) {
      return d.theirs.code == U_IDNA_DOMAIN_NAME_TOO_LONG_ERROR && d.ours.code == IDNA_SUCCESS &&
             d.ours.text.size() > 255;
    }};

// ICU's IDNToUnicode copies each separator as it stood in the input, where the library
// writes U+002E for all four (RFC 3490 section 3.1 leaves the choice to ToUnicode's caller).
const DifferenceClass separators_kept = {"separators_kept", [](const Difference &d) {
                                           CodePoints dotted = d.theirs.text;
                                           for (auto &c : dotted)
                                             if (is_label_separator(c)) c = '.';
                                           return dotted == d.ours.text;
                                         }};

// ---- running the comparisons ---------------------------------------------------------------

struct Tally {
  std::map<std::string, int> agreed;
  std::map<std::string, int> explained;
  std::vector<std::string> unexplained;
};

std::string describe(const char *what, const Difference &d) {
  return std::string(what) + " flags " + std::to_string(d.flags) + " [" + describe(d.input) +
         "]: library " + std::to_string(d.ours.code) + " [" + describe(d.ours.text) + "], ICU " +
         u_errorName(static_cast<UErrorCode>(d.theirs.code)) + " [" + describe(d.theirs.text) + "]";
}

// Finds the class that explains a difference; false when none does.
bool explain(Tally &tally, const std::vector<DifferenceClass> &classes, const Difference &d) {
  for (const auto &c : classes) {
    if (c.explains(d)) {
      ++tally.explained[c.name];
      return true;
    }
  }
  return false;
}

// Counts an agreement under `what` and returns true; otherwise the difference is counted
// by whatever `explained()` finds to explain it, or recorded as unexplained.
template <typename Explained>
bool record(Tally &tally, const char *what, const Difference &d, bool agree, Explained explained) {
  if (agree) {
    ++tally.agreed[what];
    return true;
  }
  if (!explained()) tally.unexplained.push_back(describe(what, d));
  return false;
}

bool compare_label_to_ascii(Tally &tally, const CodePoints &label, int flags) {
  const Outcome ours = ours_label_to_ascii(label, flags);
  const Outcome theirs = icu_idna(uidna_toASCII, label, flags);
  const Difference d{flags, label, ours, theirs};
  return record(tally, "label ToASCII", d, to_ascii_agrees(ours, theirs),
                [&] { return explain(tally, label_to_ascii_classes, d); });
}

bool compare_label_to_unicode(Tally &tally, const CodePoints &label, int flags) {
  const Outcome ours = ours_label_to_unicode(label, flags);
  const Outcome theirs = icu_idna(uidna_toUnicode, label, flags);
  const Difference d{flags, label, ours, theirs};
  return record(tally, "label ToUnicode", d, to_unicode_agrees(ours, theirs),
                [&] { return explain(tally, label_to_unicode_classes, d); });
}

// A difference of names that no class of names explains must come from its labels: some
// label must differ, and each label that does must be explained.
bool labels_explain(Tally &tally, const CodePoints &name, int flags,
                    bool (*compare_label)(Tally &, const CodePoints &, int)) {
  const auto unexplained_before = tally.unexplained.size();
  bool some_label_differs = false;
  for (const auto &label : labels_of(name))
    some_label_differs |= !compare_label(tally, label, flags);
  return some_label_differs && tally.unexplained.size() == unexplained_before;
}

void compare_name_to_ascii(Tally &tally, const CodePoints &name, int flags) {
  const Outcome ours = ours_name_to_ascii(name, flags);
  const Outcome theirs = icu_idna(uidna_IDNToASCII, name, flags);
  const Difference d{flags, name, ours, theirs};
  record(tally, "name ToASCII", d, to_ascii_agrees(ours, theirs), [&] {
    return explain(tally, {root_name_is_one_dot, name_longer_than_255}, d) ||
           labels_explain(tally, name, flags, compare_label_to_ascii);
  });
}

void compare_name_to_unicode(Tally &tally, const CodePoints &name, int flags) {
  const Outcome ours = ours_name_to_unicode(name, flags);
  const Outcome theirs = icu_idna(uidna_IDNToUnicode, name, flags);
  const Difference d{flags, name, ours, theirs};
  // The library's result is ToUnicode of each label, joined by U+002E.
  CodePoints joined;
  const auto labels = labels_of(name);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) joined.push_back('.');
    const auto converted = ours_label_to_unicode(labels[i], flags).text;
    joined.insert(joined.end(), converted.begin(), converted.end());
  }
  if (ours.code != IDNA_SUCCESS || ours.text != joined) {
    tally.unexplained.push_back(describe("name ToUnicode, not that of its labels,", d));
    return;
  }
  record(tally, "name ToUnicode", d, to_unicode_agrees(ours, theirs), [&] {
    return explain(tally, {separators_kept}, d) ||
           labels_explain(tally, name, flags, compare_label_to_unicode);
  });
}

const IdnaCorpus &corpus() {
  static const IdnaCorpus instance = make_idna_corpus(RFC3492_PATH);
  return instance;
}

constexpr int flag_sets[] = {0, IDNA_ALLOW_UNASSIGNED, IDNA_USE_STD3_ASCII_RULES,
                             IDNA_ALLOW_UNASSIGNED | IDNA_USE_STD3_ASCII_RULES};

void report(const char *title, const Tally &tally) {
  std::printf("%s\n", title);
  for (const auto &[what, count] : tally.agreed)
    std::printf("  agreed %s: %d\n", what.c_str(), count);
  for (const auto &[name, count] : tally.explained)
    std::printf("  explained difference %s: %d\n", name.c_str(), count);
  std::printf("  unexplained differences: %zu\n", tally.unexplained.size());
  for (std::size_t i = 0; i < tally.unexplained.size() && i < 30; ++i)
    ADD_FAILURE() << tally.unexplained[i];
}

TEST(IdnaIcuComparison, CorpusIsComplete) {
  EXPECT_GT(corpus().labels.size(), 2000u);
  EXPECT_GT(corpus().ace_labels.size(), 2000u);
  EXPECT_GT(corpus().names.size(), 500u);
  EXPECT_GT(corpus().ace_names.size(), 500u);
}

// Labels on which the ICU differential fuzz target found a difference: each must now agree
// with ICU, or differ by the class named.
TEST(IdnaIcuComparison, LabelsFoundByFuzzing) {
  const struct {
    bool to_ascii;
    CodePoints label;
    int flags;
    const char *expected_class;  // null when the outcomes must agree
  } cases[] = {
      // A U+0000 ends the label where ICU goes on to a prohibited U+FFFF; the label before
      // it fails ICU's newer bidi data (U+07BB, unassigned, counts as right-to-left there).
      {true,
       {0xCE, 0x7BB, 0, 0xFFFF},
       IDNA_ALLOW_UNASSIGNED | IDNA_USE_STD3_ASCII_RULES,
       "nul_ends_label"},
      // Nameprep makes the ACE form longer (U+00DF gives "ss"), and the decoded label with
      // it: 15 code points from a label of 14.
      {false,
       {'x', 'n', '-', '-', 'm', 'g', 'i', 0xDF, 0xDF, 0xDF, 0xDF, 0xDF, 0xDF, 0xDF},
       IDNA_ALLOW_UNASSIGNED | IDNA_USE_STD3_ASCII_RULES,
       nullptr},
      // U+1100 composes with U+1161 across U+0300 in the library only; U+2F868 before them
      // decomposes to U+2136A in both, and to U+36FC in ICU's current data, which the class
      // must not take for the library's normalization.
      {true, {0xCC, 0x2F868, 'a', 0x301, 0x1100, 0x300, 0x1161}, 0, "composition_across_marks"},
      // The label cut at its first U+0000 decodes to Hebrew code points unassigned in 3.2,
      // which fail the library's bidi rule only; ICU decodes the whole label.
      {false,
       xnprep_test::code_points_of(
           std::string_view("xn--4dba7hehCCCCCCCCzCC\0\0a\0\0\0-uCCzCCCCCC0CCCCCzCCCCCCCbv", 56)),
       IDNA_ALLOW_UNASSIGNED, "nul_ends_label"},
  };
  for (const auto &c : cases) {
    Tally tally;
    const bool agreed = c.to_ascii ? compare_label_to_ascii(tally, c.label, c.flags)
                                   : compare_label_to_unicode(tally, c.label, c.flags);
    EXPECT_EQ(agreed, c.expected_class == nullptr) << describe(c.label);
    if (c.expected_class != nullptr) {
      EXPECT_EQ(tally.explained[c.expected_class], 1);
    }
    report("labels found by fuzzing", tally);
  }
}

TEST(IdnaIcuComparison, LabelToAscii) {
  Tally tally;
  for (const int flags : flag_sets)
    for (const auto &label : corpus().labels) compare_label_to_ascii(tally, label, flags);
  report("ToASCII of labels", tally);
}

TEST(IdnaIcuComparison, LabelToUnicode) {
  Tally tally;
  for (const int flags : flag_sets)
    for (const auto &label : corpus().ace_labels) compare_label_to_unicode(tally, label, flags);
  report("ToUnicode of labels", tally);
}

TEST(IdnaIcuComparison, NameToAscii) {
  Tally tally;
  for (const int flags : flag_sets)
    for (const auto &name : corpus().names) compare_name_to_ascii(tally, name, flags);
  report("ToASCII of names", tally);
}

TEST(IdnaIcuComparison, NameToUnicode) {
  Tally tally;
  for (const int flags : flag_sets)
    for (const auto &name : corpus().ace_names) compare_name_to_unicode(tally, name, flags);
  report("ToUnicode of names", tally);
}

}  // namespace
