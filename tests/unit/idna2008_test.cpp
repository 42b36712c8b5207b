// SPDX-License-Identifier: MIT
// The IDNA2008 registration checks: every rule of RFC 5891 section 4, RFC 5892 Appendix A
// and RFC 5893 passing and failing, which rule is reported first, every code point by its
// category in Idna2008.txt, A-labels, whole names, and agreement with UTS #46 STRICT
// processing on names it leaves as they are.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <xnprep/uts46.h>

#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::describe;
using xnprep_test::escaped;
using xnprep_test::repeated;
using xnprep_test::take_string;
using xnprep_test::utf8_of;

// Marks a position the C function did not write. SIZE_MAX can be no offset in a real name.
constexpr std::size_t untouched = SIZE_MAX;

// Result code and position, compared together, so a right code at a wrong offset fails.
struct Outcome {
  int rc;
  std::size_t position;
  bool operator==(const Outcome &) const = default;
};

// The message, and " at N" when a position was written. Comparing these strings makes a failing
// case print both outcomes readably.
std::string show(const Outcome &outcome) {
  std::string text = xnprep_idna2008_strerror(outcome.rc);
  if (outcome.position != untouched) text += " at " + std::to_string(outcome.position);
  return text;
}

// Passes the data and its size, so a zero byte counts as a code point. The position starts
// untouched so that a success writing it would show.
Outcome check_label(std::string_view utf8) {
  std::size_t position = untouched;
  const int rc = xnprep_idna2008_check_label(utf8.data(), utf8.size(), &position);
  return {rc, position};
}

Outcome check_name(std::string_view utf8) {
  std::size_t position = untouched;
  const int rc = xnprep_idna2008_check_name(utf8.data(), utf8.size(), &position);
  return {rc, position};
}

// A case: its text in UTF-8 and the outcome expected, the position left alone on success.
struct Case {
  const char *what;
  std::string text;
  int rc;
  std::size_t position = untouched;
};

// Each case's shown outcome must equal the expected one; the message gives the case's description
// and escaped text.
void expect_cases(const std::vector<Case> &cases, Outcome (*check)(std::string_view)) {
  for (const Case &c : cases)
    EXPECT_EQ(show(check(c.text)), show({c.rc, c.position})) << c.what << ": " << escaped(c.text);
}

// ---- The data files ---------------------------------------------------------------------

// Each data line of a UCD-style file: its code point range and its fields after the first,
// trimmed, the comment cut off.
template <typename Visit>
void for_each_entry(const std::string &path, Visit visit) {
  // ASSERT_TRUE returns only from this function; the caller's tables keep their defaults.
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot read " << path;
  std::string line;
  while (std::getline(in, line)) {
    // Cuts the comment before splitting on ";". "0041..005A ; PVALID" gives first 0x41, last 0x5A
    // and the fields {"PVALID"}. Lines with fewer than two fields or an empty first field, such as
    // blank and comment lines, are skipped.
    line = line.substr(0, line.find('#'));
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ';');) {
      const auto first = field.find_first_not_of(" \t");
      const auto last = field.find_last_not_of(" \t");
      fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    if (fields.size() < 2 || fields[0].empty()) continue;
    const auto dots = fields[0].find("..");
    const auto first =
        static_cast<std::uint32_t>(std::stoul(fields[0].substr(0, dots), nullptr, 16));
    const auto last =
        dots == std::string::npos
            ? first
            : static_cast<std::uint32_t>(std::stoul(fields[0].substr(dots + 2), nullptr, 16));
    // The range field is dropped, so fields[0] is the first property.
    fields.erase(fields.begin());
    visit(first, last, fields);
  }
}

// One past U+10FFFF: the size of every per-code-point table.
constexpr std::uint32_t code_space = 0x110000;

// Surrogates are skipped throughout, since UTF-8 cannot carry them.
bool is_surrogate(std::uint32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// What the tests read from the data files, once.
struct UnicodeData {
  std::vector<std::string> category;  // Idna2008.txt, UNASSIGNED where no line says
  std::vector<bool> nv8_or_xv8;       // IdnaMappingTable.txt: valid for UTS #46, not IDNA2008
  std::vector<bool> mark;             // General_Category Mn, Mc, Me
  std::vector<bool> arabic_number;    // Bidi_Class AN (no @missing range defaults to AN)
  std::vector<bool> not_nfc;          // NFC_QC=N

  // Each table starts false, or "UNASSIGNED" for the categories, and is set from the lines of its
  // file.
  UnicodeData()
      : category(code_space, "UNASSIGNED"),
        nv8_or_xv8(code_space),
        mark(code_space),
        arabic_number(code_space),
        not_nfc(code_space) {
    const std::string idna = IDNA_DATA_DIR, unicode = UNICODE_DATA_DIR;
    for_each_entry(idna + "/Idna2008.txt", [this](auto first, auto last, const auto &fields) {
      for (auto c = first; c <= last; ++c) category[c] = fields[0];
    });
    // In IdnaMappingTable.txt the NV8 or XV8 mark is the third field after the range, behind the
    // status and the mapping.
    for_each_entry(idna + "/IdnaMappingTable.txt", [this](auto first, auto last, const auto &f) {
      if (f.size() >= 3 && (f[2] == "NV8" || f[2] == "XV8"))
        for (auto c = first; c <= last; ++c) nv8_or_xv8[c] = true;
    });
    // UnicodeData.txt gives one code point per line; fields[1] is the General_Category, and M
    // covers Mn, Mc and Me.
    for_each_entry(unicode + "/UnicodeData.txt", [this](auto first, auto, const auto &fields) {
      if (fields[1][0] == 'M') mark[first] = true;
    });
    for_each_entry(unicode + "/DerivedBidiClass.txt", [this](auto first, auto last, const auto &f) {
      if (f[0] == "AN")
        for (auto c = first; c <= last; ++c) arabic_number[c] = true;
    });
    // Lines hold the property's name and then its value, so only NFC_QC lines with value N are
    // taken.
    for_each_entry(unicode + "/DerivedNormalizationProps.txt",
                   [this](auto first, auto last, const auto &f) {
                     if (f[0] == "NFC_QC" && f.size() >= 2 && f[1] == "N")
                       for (auto c = first; c <= last; ++c) not_nfc[c] = true;
                   });
  }
};

// Loaded on first use as a function-local static and shared by every test that reads the files.
const UnicodeData &data() {
  static const UnicodeData loaded;
  return loaded;
}

// Failures collected over many cases and reported together: their number and the first few.
class Failures {
 public:
  // Counts every failure but keeps the text of only the first 30, so a wide break stays readable.
  void add(const std::string &message) {
    if (count_++ < 30) text_ += message + "\n";
  }
  void expect_none(const char *what) const {
    EXPECT_EQ(count_, 0u) << what << ", the first ones:\n" << text_;
  }

 private:
  std::size_t count_ = 0;
  std::string text_;
};

// ---- The result codes ---------------------------------------------------------------------

TEST(Idna2008Messages, EveryCodeHasItsOwnTextAndOtherValuesAreUnknown) {
  // Every listed code has its listed text, and no two codes share one. Values outside the list, on
  // either side, give "Unknown error".
  std::set<std::string> texts;
#define XNPREP_EXPECT_MESSAGE(code, text)             \
  EXPECT_STREQ(xnprep_idna2008_strerror(code), text); \
  EXPECT_TRUE(texts.insert(text).second) << #code;
  XNPREP_IDNA2008_CODES(XNPREP_EXPECT_MESSAGE)
#undef XNPREP_EXPECT_MESSAGE
  for (const int rc : {-1, 28, 200, 202})
    EXPECT_STREQ(xnprep_idna2008_strerror(rc), "Unknown error") << rc;
}

// ---- One rule at a time -------------------------------------------------------------------

TEST(Idna2008Label, LabelRulesOfRfc5891) {
  expect_cases(
      {
          {"empty", "", XNPREP_IDNA2008_EMPTY_LABEL, 0},
          {"letters, digits, inner hyphens", "a-1-b", XNPREP_IDNA2008_SUCCESS},
          {"composed form", "caf\u00E9", XNPREP_IDNA2008_SUCCESS},
          {"decomposed form", "cafe\u0301", XNPREP_IDNA2008_NOT_NFC, 3},
          {"composition exclusion", "\u0958", XNPREP_IDNA2008_NOT_NFC, 0},
          {"marks out of canonical order", "q\u0301\u0323", XNPREP_IDNA2008_NOT_NFC, 1},
          {"conjoining jamo", "\u1100\u1161", XNPREP_IDNA2008_NOT_NFC, 0},
          {"hyphens in 3rd and 4th place", "ab--cd", XNPREP_IDNA2008_HYPHEN_3_4, 2},
          {"hyphens in 3rd and 4th place, trailing too", "ab--", XNPREP_IDNA2008_HYPHEN_3_4, 2},
          {"hyphens in 2nd and 3rd place", "a--b", XNPREP_IDNA2008_SUCCESS},
          {"hyphen in 3rd place only", "ab-c", XNPREP_IDNA2008_SUCCESS},
          {"leading hyphen", "-ab", XNPREP_IDNA2008_LEADING_HYPHEN, 0},
          {"hyphen alone", "-", XNPREP_IDNA2008_LEADING_HYPHEN, 0},
          {"trailing hyphen", "ab-", XNPREP_IDNA2008_TRAILING_HYPHEN, 2},
          {"leading Mn", "\u0301a", XNPREP_IDNA2008_LEADING_COMBINING_MARK, 0},
          {"leading Mc", "\u0903a", XNPREP_IDNA2008_LEADING_COMBINING_MARK, 0},
          {"leading Me", "\u20DDa", XNPREP_IDNA2008_LEADING_COMBINING_MARK, 0},
          {"mark after a letter", "q\u0301", XNPREP_IDNA2008_SUCCESS},
          {"upper case", "aBc", XNPREP_IDNA2008_DISALLOWED, 1},
          {"space", "a b", XNPREP_IDNA2008_DISALLOWED, 1},
          {"U+0000", std::string("a\0b", 3), XNPREP_IDNA2008_DISALLOWED, 1},
          {"full stop: no separator in a label", "a.b", XNPREP_IDNA2008_DISALLOWED, 1},
          {"ideographic full stop", "a\u3002b", XNPREP_IDNA2008_DISALLOWED, 1},
          {"NV8 symbol", "a\u2260", XNPREP_IDNA2008_DISALLOWED, 1},
          {"XV8 digit", "\u19DA", XNPREP_IDNA2008_DISALLOWED, 0},
          {"private use", "a\uE000", XNPREP_IDNA2008_DISALLOWED, 1},
          {"noncharacter", "a\U0010FFFF", XNPREP_IDNA2008_DISALLOWED, 1},
          {"unassigned", "a\u0378", XNPREP_IDNA2008_UNASSIGNED, 1},
          {"the first of two by position", "a\u0378B", XNPREP_IDNA2008_UNASSIGNED, 1},
          {"sharp s and final sigma are PVALID", "fa\u00DF\u03C2", XNPREP_IDNA2008_SUCCESS},
          {"63 letters", repeated("a", 63), XNPREP_IDNA2008_SUCCESS},
          {"64 letters", repeated("a", 64), XNPREP_IDNA2008_LABEL_TOO_LONG, 0},
          {"A-label form of 63 bytes", repeated("a", 55) + "\u00FC", XNPREP_IDNA2008_SUCCESS},
          {"A-label form of 64 bytes", repeated("a", 56) + "\u00FC", XNPREP_IDNA2008_LABEL_TOO_LONG,
           0},
      },
      check_label);
}

// A contextual code point that fails is reported at its own offset. When several fail, the
// earliest by position wins, whatever its rule.
TEST(Idna2008Label, ContextualRulesOfRfc5892AppendixA) {
  expect_cases(
      {
          // A.1 ZERO WIDTH NON-JOINER
          {"A.1 after a virama", "\u0915\u094D\u200C\u0937", XNPREP_IDNA2008_SUCCESS},
          {"A.1 between dual-joining letters", "\u0628\u200C\u0628", XNPREP_IDNA2008_SUCCESS},
          // U+A872, Phags-pa, joins to the left; U+1820, Mongolian, both ways.
          {"A.1 after a left-joining letter", "\uA872\u200C\u1820", XNPREP_IDNA2008_SUCCESS},
          {"A.1 across transparent marks", "\u0628\u064E\u200C\u064E\u0628",
           XNPREP_IDNA2008_SUCCESS},
          {"A.1 between Latin letters", "a\u200Cb", XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER,
           1},
          {"A.1 after a right-joining letter", "\u0627\u200C\u0628",
           XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER, 1},
          {"A.1 first", "\u200C\u0628", XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER, 0},
          {"A.1 last", "\u0628\u200C", XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER, 1},
          // A.2 ZERO WIDTH JOINER
          {"A.2 after a virama", "\u0915\u094D\u200D\u0937", XNPREP_IDNA2008_SUCCESS},
          {"A.2 last after a virama", "\u0915\u094D\u200D", XNPREP_IDNA2008_SUCCESS},
          {"A.2 between joining letters", "\u0628\u200D\u0628",
           XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER, 1},
          {"A.2 first", "\u200Da", XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER, 0},
          // A.3 MIDDLE DOT
          {"A.3 between two l", "l\u00B7l", XNPREP_IDNA2008_SUCCESS},
          {"A.3 after another letter", "a\u00B7l", XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 1},
          {"A.3 before another letter", "l\u00B7a", XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 1},
          {"A.3 first", "\u00B7l", XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 0},
          {"A.3 last", "l\u00B7", XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 1},
          // A.4 GREEK LOWER NUMERAL SIGN (KERAIA)
          {"A.4 before Greek", "\u0375\u03B1", XNPREP_IDNA2008_SUCCESS},
          {"A.4 before Latin", "\u0375a", XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA, 0},
          {"A.4 last", "\u03B1\u0375", XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA, 1},
          // A.5 HEBREW PUNCTUATION GERESH, A.6 GERSHAYIM
          {"A.5 after Hebrew", "\u05D0\u05F3", XNPREP_IDNA2008_SUCCESS},
          {"A.5 after Latin", "a\u05F3", XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH, 1},
          {"A.5 first", "\u05F3\u05D0", XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH, 0},
          {"A.6 after Hebrew", "\u05D0\u05F4", XNPREP_IDNA2008_SUCCESS},
          {"A.6 after Latin", "a\u05F4", XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM, 1},
          {"A.6 first", "\u05F4\u05D0", XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM, 0},
          // A.7 KATAKANA MIDDLE DOT
          {"A.7 with Katakana after", "\u30FB\u30A2", XNPREP_IDNA2008_SUCCESS},
          {"A.7 with Hiragana before", "\u3042\u30FB", XNPREP_IDNA2008_SUCCESS},
          {"A.7 with Han", "\u6F22\u30FB", XNPREP_IDNA2008_SUCCESS},
          {"A.7 with Latin", "a\u30FB", XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT, 1},
          {"A.7 alone", "\u30FB", XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT, 0},
          {"A.7 with the prolonged sound mark, which is Common", "\u30FB\u30FC",
           XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT, 0},
          // A.8 ARABIC-INDIC DIGITS, A.9 EXTENDED ARABIC-INDIC DIGITS
          {"A.8 alone of their kind", "\u0628\u0660\u0669", XNPREP_IDNA2008_SUCCESS},
          {"A.8 with an extended digit", "\u0628\u0660\u06F0",
           XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS, 1},
          {"A.9 alone of their kind", "\u0628\u06F0\u06F9", XNPREP_IDNA2008_SUCCESS},
          {"A.9 with an Arabic-Indic digit", "\u0628\u06F0\u0660",
           XNPREP_IDNA2008_CONTEXTO_EXTENDED_ARABIC_INDIC_DIGITS, 1},
          // In order of position, whatever the rule.
          {"A.2 before A.3", "a\u200D\u00B7", XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER, 1},
          {"A.3 before A.2", "\u00B7a\u200D", XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 0},
      },
      check_label);
}

// Conditions 1 to 5 apply to a label holding an RTL or Arabic-number code point. The position
// points at the code point breaking the condition, e.g. the Arabic digit at 2 after a European
// one.
TEST(Idna2008Label, BidiRuleOfRfc5893OnRightToLeftLabels) {
  expect_cases(
      {
          {"1: right-to-left first", "\u05D0\u05D1", XNPREP_IDNA2008_SUCCESS},
          {"1: European digit first", "1\u05D0", XNPREP_IDNA2008_BIDI_RULE_1, 0},
          {"1: Arabic digit first", "\u0660\u0628", XNPREP_IDNA2008_BIDI_RULE_1, 0},
          {"1: Arabic digit alone", "\U00010D30", XNPREP_IDNA2008_BIDI_RULE_1, 0},
          {"2: hyphen and digits in RTL",
           "\u05D0-\u05D1"
           "1",
           XNPREP_IDNA2008_SUCCESS},
          {"2: Latin in RTL", "\u05D0a\u05D1", XNPREP_IDNA2008_BIDI_RULE_2, 1},
          {"3: RTL ending with a mark", "\u05D0\u05B7", XNPREP_IDNA2008_SUCCESS},
          {"3: RTL ending with ON", "\u05D0\u02B9", XNPREP_IDNA2008_BIDI_RULE_3, 1},
          {"3: ON before a final mark", "\u05D0\u02B9\u05B7", XNPREP_IDNA2008_BIDI_RULE_3, 1},
          {"4: European digits only",
           "\u0628"
           "12",
           XNPREP_IDNA2008_SUCCESS},
          {"4: European and Arabic digits",
           "\u0628"
           "1\u0660",
           XNPREP_IDNA2008_BIDI_RULE_4, 2},
          {"5: RTL in LTR", "a\u05D0", XNPREP_IDNA2008_BIDI_RULE_5, 1},
          {"5: Arabic digit in LTR", "ab\u0660", XNPREP_IDNA2008_BIDI_RULE_5, 2},
          {"no RTL: European digit first", "1a", XNPREP_IDNA2008_SUCCESS},
          {"no RTL: LTR ending with ON", "a\u02B9", XNPREP_IDNA2008_SUCCESS},
      },
      check_label);
}

// Condition 6 fails alone only in an LTR label of a name with RTL elsewhere: in a label of
// its own, the RTL code point that calls for the Bidi rule breaks condition 5 first.
TEST(Idna2008Name, BidiRuleAppliesToEveryLabelOfABidiName) {
  expect_cases(
      {
          {"6: LTR label ending with ON", "\u05D0.a\u02B9", XNPREP_IDNA2008_BIDI_RULE_6, 3},
          {"6: LTR label ending with a digit", "\u05D0.a1", XNPREP_IDNA2008_SUCCESS},
          {"6: LTR label ending with a mark", "\u05D0.q\u0301", XNPREP_IDNA2008_SUCCESS},
          {"6: before the RTL label", "a\u02B9.\u05D0", XNPREP_IDNA2008_BIDI_RULE_6, 1},
          {"1: digit first after RTL", "\u05D0.1a", XNPREP_IDNA2008_BIDI_RULE_1, 2},
          {"1: digit first before RTL", "1a.\u05D0", XNPREP_IDNA2008_BIDI_RULE_1, 0},
          {"an Arabic digit makes a Bidi name", "a\u02B9.\U00010D30", XNPREP_IDNA2008_BIDI_RULE_6,
           1},
          {"RTL from an A-label", "a\u02B9.xn--4db", XNPREP_IDNA2008_BIDI_RULE_6, 1},
          {"no RTL anywhere", "1a.a\u02B9", XNPREP_IDNA2008_SUCCESS},
          {"root label", "\u05D0.a.", XNPREP_IDNA2008_SUCCESS},
      },
      check_name);
}

// Labels breaking several rules report the first in the documented order.
TEST(Idna2008Label, TheFirstRuleInOrderIsReported) {
  // The order shown here: NFC, hyphens, leading mark, properties, context, Bidi, length. An
  // A-label is refused in its encoded form before its U-label is checked, so "xn--a-2yP" gives
  // INVALID_ACE though its lower-case form decodes to a label refused at 1.
  expect_cases(
      {
          {"NFC before hyphens", "-e\u0301", XNPREP_IDNA2008_NOT_NFC, 1},
          {"hyphens before the leading mark", "\u0301a-", XNPREP_IDNA2008_TRAILING_HYPHEN, 2},
          {"leading mark before properties", "\u0301A", XNPREP_IDNA2008_LEADING_COMBINING_MARK, 0},
          {"properties before context", "\u00B7A", XNPREP_IDNA2008_DISALLOWED, 1},
          {"context before Bidi", "\u05D0a\u00B7", XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 2},
          {"Bidi before length", "\u05D0" + repeated("a", 63), XNPREP_IDNA2008_BIDI_RULE_2, 1},
          {"properties before length", "A" + repeated("a", 63), XNPREP_IDNA2008_DISALLOWED, 0},
          {"A-label form before its U-label", "xn--a-2yP", XNPREP_IDNA2008_INVALID_ACE, 0},
      },
      check_label);
}

// ---- A-labels -------------------------------------------------------------------------------

// Valid A-labels and their U-labels pass and fail alike, the position within the U-label.
TEST(Idna2008Label, ALabels) {
  // "xn--", 55 "a", and "-8yf" make 63 bytes; the next line makes 64.
  const std::string long_63 = "xn--" + repeated("a", 55) + "-8yf";  // 55 a and U+00FC
  const std::string long_64 = "xn--" + repeated("a", 56) + "-t2f";  // 56 a and U+00FC
  // A-labels long enough for the decoder's bulk method: 1100 a and U+00FC.
  const std::string very_long = "xn--" + repeated("a", 1100) + "-em6i";
  // "xn--" and 1105 digits make 1109 bytes. The label decodes, then fails on length at 0; a
  // changed or missing last digit fails decoding instead.
  expect_cases(
      {
          {"1105 digits: decoded, then too long", very_long, XNPREP_IDNA2008_LABEL_TOO_LONG, 0},
          {"1105 digits, one not the encoder's", "xn--" + repeated("a", 1100) + "-eM6i",
           XNPREP_IDNA2008_INVALID_ACE, 0},
          {"1105 digits ending inside a number", "xn--" + repeated("a", 1100) + "-em6",
           XNPREP_IDNA2008_INVALID_ACE, 0},
          {"valid", "xn--bcher-kva", XNPREP_IDNA2008_SUCCESS},
          {"with a deviation", "xn--fa-hia", XNPREP_IDNA2008_SUCCESS},
          {"63 bytes", long_63, XNPREP_IDNA2008_SUCCESS},
          {"64 bytes", long_64, XNPREP_IDNA2008_LABEL_TOO_LONG, 0},
          {"upper-case prefix", "XN--bcher-kva", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"mixed-case prefix", "Xn--bcher-kva", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"upper case in the basic code points", "xn--Bcher-kva", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"upper-case digits: not the encoder's form", "xn--bcher-KVA",
           XNPREP_IDNA2008_INVALID_ACE, 0},
          {"decodes to ASCII only", "xn--abc-", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"decodes to nothing", "xn--", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"delimiter alone", "xn---", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"digit out of the alphabet", "xn--bcher-k_a", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"ends inside a number", "xn--bcher-kv9", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"overflow", "xn--" + repeated("9", 20), XNPREP_IDNA2008_INVALID_ACE, 0},
          {"decodes beyond U+10FFFF", "xn--a-j023p", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"decodes to a surrogate", "xn--a-rc4g", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"U+10FFFF, a noncharacter", "xn--a-h023p", XNPREP_IDNA2008_DISALLOWED, 1},
          {"not ASCII", "xn--b\u00FCcher", XNPREP_IDNA2008_INVALID_ACE, 0},
          {"U-label not in NFC", "xn--u-ccb", XNPREP_IDNA2008_NOT_NFC, 0},
          {"U-label with the prefix", "xn--xn--a--gua", XNPREP_IDNA2008_HYPHEN_3_4, 2},
          {"U-label with a symbol", "xn--a-2yp", XNPREP_IDNA2008_DISALLOWED, 1},
          {"U-label with a joiner", "xn--ab-n1t", XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER, 2},
          {"U-label failing Bidi", "xn--jqa79m", XNPREP_IDNA2008_BIDI_RULE_3, 1},
          {"prefix without the hyphens is no A-label", "xnabc", XNPREP_IDNA2008_SUCCESS},
      },
      check_label);
}

// ---- Names ------------------------------------------------------------------------------------

TEST(Idna2008Name, LabelsLengthsAndPositions) {
  // u63 is 56 code points whose A-label form is 63 bytes, so the name lengths below are counted in
  // A-label form.
  const std::string a63 = repeated("a", 63);
  const std::string u63 = repeated("a", 55) + "\u00FC";  // 63 bytes in A-label form
  expect_cases(
      {
          {"empty name", "", XNPREP_IDNA2008_EMPTY_LABEL, 0},
          {"root alone", ".", XNPREP_IDNA2008_EMPTY_LABEL, 0},
          {"one label and the root", "a.", XNPREP_IDNA2008_SUCCESS},
          {"two labels and the root", "a.b.", XNPREP_IDNA2008_SUCCESS},
          {"two final dots", "a..", XNPREP_IDNA2008_EMPTY_LABEL, 2},
          {"leading dot", ".a", XNPREP_IDNA2008_EMPTY_LABEL, 0},
          {"empty inner label", "ab..c", XNPREP_IDNA2008_EMPTY_LABEL, 3},
          {"position from the start of the name", "ab.cD", XNPREP_IDNA2008_DISALLOWED, 4},
          {"position in an A-label's U-label", "ab.xn--a-2yp", XNPREP_IDNA2008_DISALLOWED, 4},
          {"the first label that fails", "aB.C", XNPREP_IDNA2008_DISALLOWED, 1},
          {"other full stops separate nothing", "a\u3002b", XNPREP_IDNA2008_DISALLOWED, 1},
          {"253 bytes", a63 + "." + a63 + "." + a63 + "." + repeated("a", 61),
           XNPREP_IDNA2008_SUCCESS},
          {"253 bytes and the root", a63 + "." + a63 + "." + a63 + "." + repeated("a", 61) + ".",
           XNPREP_IDNA2008_SUCCESS},
          {"254 bytes", a63 + "." + a63 + "." + a63 + "." + repeated("a", 62),
           XNPREP_IDNA2008_NAME_TOO_LONG, 0},
          {"253 bytes in A-label form", u63 + "." + u63 + "." + u63 + "." + repeated("a", 61),
           XNPREP_IDNA2008_SUCCESS},
          {"254 bytes in A-label form", u63 + "." + u63 + "." + u63 + "." + repeated("a", 62),
           XNPREP_IDNA2008_NAME_TOO_LONG, 0},
          {"a label too long before the name", "a." + repeated("a", 64) + "." + a63 + "." + a63,
           XNPREP_IDNA2008_LABEL_TOO_LONG, 2},
      },
      check_name);
}

// The inputs are an overlong form, a surrogate, a value above U+10FFFF, a cut sequence, a stray
// continuation byte, and a bad byte in a later label. All are refused before any rule, and no
// position is written. A null pointer with length 0 is an empty label, and a null position pointer
// is accepted.
TEST(Idna2008Input, IllFormedUtf8IsRefusedAndThePositionLeftAlone) {
  for (const std::string bytes :
       {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82", "\x80", "a.\xFF"}) {
    EXPECT_EQ(show(check_label(bytes)), show({XNPREP_IDNA2008_INVALID_UTF8, untouched}))
        << escaped(bytes);
    EXPECT_EQ(show(check_name(bytes)), show({XNPREP_IDNA2008_INVALID_UTF8, untouched}))
        << escaped(bytes);
  }
  EXPECT_EQ(xnprep_idna2008_check_label(nullptr, 0, nullptr), XNPREP_IDNA2008_EMPTY_LABEL);
  EXPECT_EQ(xnprep_idna2008_check_name(nullptr, 0, nullptr), XNPREP_IDNA2008_EMPTY_LABEL);
  EXPECT_EQ(xnprep_idna2008_check_label("aB", 2, nullptr), XNPREP_IDNA2008_DISALLOWED);
}

// ---- Every code point by its category in Idna2008.txt ---------------------------------------

// PVALID code points pass in a label of their own (a mark after "q", which composes with
// none), but for the hyphen-minus and the Arabic digits (Bidi_Class AN), which cannot begin
// a label; DISALLOWED and UNASSIGNED code points fail after "0" (which composes with none)
// with their category, or NOT_NFC when NFC changes them (NFC_QC=N).
TEST(Idna2008Data, EveryCodePointByItsCategory) {
  // Every non-surrogate code point, from its category in Idna2008.txt; a mark goes after "q" so
  // that it does not begin the label.
  const UnicodeData &d = data();
  Failures failures;
  for (std::uint32_t c = 0; c < code_space; ++c) {
    if (is_surrogate(c)) continue;
    const std::string &category = d.category[c];
    CodePoints label;
    Outcome expected{XNPREP_IDNA2008_SUCCESS, untouched};
    if (category == "PVALID") {
      label = d.mark[c] ? CodePoints{'q', c} : CodePoints{c};
      if (c == '-') expected = {XNPREP_IDNA2008_LEADING_HYPHEN, 0};
      if (d.arabic_number[c]) expected = {XNPREP_IDNA2008_BIDI_RULE_1, 0};
    } else if (category == "DISALLOWED" || category == "UNASSIGNED") {
      label = {'0', c};
      expected = {
          category == "DISALLOWED" ? XNPREP_IDNA2008_DISALLOWED : XNPREP_IDNA2008_UNASSIGNED, 1};
      if (d.not_nfc[c]) expected = {XNPREP_IDNA2008_NOT_NFC, 1};
    } else {
      continue;  // CONTEXTJ and CONTEXTO: their rules are tested apart
    }
    // The label is built as code points and handed over as UTF-8; mismatches are collected, not
    // stopped at.
    const Outcome got = check_label(utf8_of(label));
    if (got != expected)
      failures.add(category + " " + describe(label) + ": " + show(got) + ", expected " +
                   show(expected));
  }
  failures.expect_none("code points checked against their category");
}

// Every CONTEXTJ and CONTEXTO code point of the file has its rule: it passes in a context
// that meets it and fails with its rule's code in one that does not.
TEST(Idna2008Data, EveryContextualCodePointHasItsRule) {
  // The code point range of a rule, its code, and the code points before and after it in a passing
  // and a failing label.
  struct Rule {
    std::uint32_t first, last;
    int rc;
    CodePoints before_pass, after_pass, before_fail, after_fail;
  };
  const std::vector<Rule> rules = {
      {0x200C,
       0x200C,
       XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER,
       {0x0628},
       {0x0628},
       {'a'},
       {'b'}},
      {0x200D,
       0x200D,
       XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER,
       {0x0915, 0x094D},
       {},
       {'a'},
       {'b'}},
      {0x00B7, 0x00B7, XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, {'l'}, {'l'}, {'l'}, {}},
      {0x0375, 0x0375, XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA, {}, {0x03B1}, {}, {'a'}},
      {0x05F3, 0x05F3, XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH, {0x05D0}, {}, {'a'}, {}},
      {0x05F4, 0x05F4, XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM, {0x05D0}, {}, {'a'}, {}},
      {0x30FB, 0x30FB, XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT, {0x30A2}, {}, {'a'}, {}},
      {0x0660,
       0x0669,
       XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS,
       {0x0628},
       {},
       {0x0628},
       {0x06F5}},
      {0x06F0,
       0x06F9,
       XNPREP_IDNA2008_CONTEXTO_EXTENDED_ARABIC_INDIC_DIGITS,
       {0x0628},
       {},
       {0x0628},
       {0x0665}},
  };
  // Builds before, the code point, then after, as one label.
  const auto around = [](const CodePoints &before, std::uint32_t c, const CodePoints &after) {
    CodePoints label = before;
    label.push_back(c);
    label.insert(label.end(), after.begin(), after.end());
    return label;
  };
  Failures failures;
  for (std::uint32_t c = 0; c < code_space; ++c) {
    const std::string &category = data().category[c];
    if (category != "CONTEXTJ" && category != "CONTEXTO") continue;
    const Rule *rule = nullptr;
    // The ranges do not overlap, so at most one rule matches.
    for (const Rule &r : rules)
      if (c >= r.first && c <= r.last) rule = &r;
    // A contextual code point with no row here counts as a failure, so a new one in the file needs
    // its rule added.
    if (rule == nullptr) {
      failures.add(category + " " + describe({c}) + " has no rule in this test");
      continue;
    }
    const CodePoints passing = around(rule->before_pass, c, rule->after_pass);
    const CodePoints failing = around(rule->before_fail, c, rule->after_fail);
    const Outcome pass = check_label(utf8_of(passing));
    const Outcome fail = check_label(utf8_of(failing));
    // The failing code point sits after before_fail, so its offset is that size: 1 for ZWNJ after
    // "a", 0 for the keraia.
    const Outcome expected_fail{rule->rc, rule->before_fail.size()};
    if (pass != Outcome{XNPREP_IDNA2008_SUCCESS, untouched})
      failures.add(describe(passing) + ": " + show(pass));
    if (fail != expected_fail)
      failures.add(describe(failing) + ": " + show(fail) + ", expected " + show(expected_fail));
  }
  failures.expect_none("contextual code points");
}

// ---- Agreement with UTS #46 STRICT processing ----------------------------------------------

// Why a name that UTS #46 ToUnicode STRICT leaves as it is may pass one check and fail the
// other: each class of difference that is expected, by name.
std::optional<std::string> expected_difference(const CodePoints &name, const Outcome &ours) {
  // Only failures by IDNA2008 can be expected differences; the reason is chosen from the code
  // reported.
  switch (ours.rc) {
    // UTS #46 does not apply the CONTEXTO rules (RFC 5891 section 5.4 leaves them to the
    // lookup), so "a" U+00B7 passes there.
    case XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT:
    case XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA:
    case XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH:
    case XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM:
    case XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT:
    case XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS:
    case XNPREP_IDNA2008_CONTEXTO_EXTENDED_ARABIC_INDIC_DIGITS:
      return "CONTEXTO rule";
    // Code points valid in UTS #46 that IDNA2008 disallows, marked NV8 (symbols and
    // punctuation) or XV8 (exceptions of RFC 5892) in IdnaMappingTable.txt.
    case XNPREP_IDNA2008_DISALLOWED:
      // The position indexes the name's code points and is checked against the size before it is
      // used.
      if (ours.position < name.size() && data().nv8_or_xv8[name[ours.position]])
        return "NV8/XV8 code point";
      return std::nullopt;
    // ToUnicode checks no length (VerifyDnsLength is a ToASCII option).
    case XNPREP_IDNA2008_LABEL_TOO_LONG:
    case XNPREP_IDNA2008_NAME_TOO_LONG:
      return "DNS length";
    default:
      return std::nullopt;
  }
}

// Compares IDNA2008 pass or fail with UTS #46 ToUnicode STRICT on names that ToUnicode leaves
// unchanged. It counts the names compared and the expected differences by class, and keeps every
// other disagreement as a failure.
class Agreement {
 public:
  void compare(const CodePoints &name) {
    const std::string utf8 = utf8_of(name);
    char *output = nullptr;
    // ToUnicode gives its output through a pointer; take_string turns it into a std::string for
    // the comparison.
    const int uts46 =
        xnprep_uts46_to_unicode(utf8.data(), utf8.size(), &output, XNPREP_UTS46_STRICT, nullptr);
    if (take_string(output) != utf8) return;  // mapped, normalized or decoded: not comparable
    ++compared_;
    const Outcome ours = check_name(utf8);
    const bool ours_pass = ours.rc == XNPREP_IDNA2008_SUCCESS;
    // Only pass or fail is compared, not the codes: both passing or both failing agree.
    if (ours_pass == (uts46 == XNPREP_UTS46_SUCCESS)) return;
    const std::optional<std::string> why =
        ours_pass ? std::nullopt : expected_difference(name, ours);
    if (why) {
      ++classes_[*why];
      return;
    }
    failures_.add(describe(name) + ": IDNA2008 " + show(ours) + ", UTS #46 " +
                  xnprep_uts46_strerror(uts46));
  }

  // Prints the counts to stdout whether or not the test passes, then fails on any unexplained
  // disagreement.
  void report(const char *what) const {
    std::string summary = std::to_string(compared_) + " names compared;";
    for (const auto &[why, count] : classes_)
      summary += " " + why + ": " + std::to_string(count) + ";";
    std::printf("%s: %s\n", what, summary.c_str());
    failures_.expect_none(what);
  }

 private:
  std::size_t compared_ = 0;
  std::map<std::string, std::size_t> classes_;
  Failures failures_;
};

// The source field of IdnaTestV2.txt with its \uXXXX escapes resolved; nothing for the
// lines holding a surrogate, which UTF-8 cannot carry.
std::optional<CodePoints> unescaped_source(const std::string &field) {
  CodePoints text = xnprep_test::code_points_of(field);
  CodePoints out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 5 < text.size() && text[i + 1] == 'u') {
      std::string hex;
      for (int k = 2; k < 6; ++k) hex += static_cast<char>(text[i + k]);
      const auto c = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16));
      if (is_surrogate(c)) return std::nullopt;
      out.push_back(c);
      i += 5;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

TEST(Idna2008Uts46, AgreesOnTheConformanceNamesThatNeedNoMapping) {
  // Only the source column, the first field of each line, is used.
  std::ifstream in(std::string(IDNA_DATA_DIR) + "/IdnaTestV2.txt");
  ASSERT_TRUE(in);
  Agreement agreement;
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    // Lines without ";", blank or comment-only once the comment is cut, hold no case.
    if (line.find(';') == std::string::npos) continue;
    std::string source = line.substr(0, line.find(';'));
    // Trims spaces on both sides of the source field.
    source.erase(0, source.find_first_not_of(' '));
    source.erase(source.find_last_not_of(' ') + 1);
    if (const std::optional<CodePoints> name = unescaped_source(source)) agreement.compare(*name);
  }
  agreement.report("IdnaTestV2.txt sources");
}

// Every assigned code point after "a", alone and before "a".
TEST(Idna2008Uts46, AgreesOnLabelsOfEveryAssignedCodePoint) {
  // Each assigned code point after "a", alone, and before "a", so a rule about the first or last
  // code point can show up.
  Agreement agreement;
  for (std::uint32_t c = 0; c < code_space; ++c) {
    if (is_surrogate(c) || data().category[c] == "UNASSIGNED") continue;
    agreement.compare({'a', c});
    agreement.compare({c});
    agreement.compare({c, 'a'});
  }
  agreement.report("labels of assigned code points");
}

}  // namespace
