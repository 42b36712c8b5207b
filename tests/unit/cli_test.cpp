// SPDX-License-Identifier: MIT
// The xnprep tool end to end: every command on arguments and on standard input, failures,
// usage errors, invalid input, the locale charset and long streams.  The UTS #46 cases
// come from IdnaTestV2.txt 17.0.0: --uts46 runs the file's settings, and each option that
// turns a check off drops the codes of that check (UTS #46 section 8).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <xnprep/xnprep.hpp>

#include "subprocess.hpp"
#include "text.hpp"

namespace {

using xnprep_test::repeated;

// Path of the built tool that every run starts; ReadAndWriteErrorsExitWithStatusThree also reads
// this file itself as an input of many lines.
const std::string tool = XNPREP_TOOL;

// argv[0] is always "xnprep", whatever the executable's path. input goes to standard input, and
// env holds entries such as "CHARSET=ISO-8859-1" or, in the locale tests, a bare name such as
// "CHARSET" for a variable left unset.
ProcessResult run_tool(std::vector<std::string> args, const std::string &input = "",
                       const std::vector<std::string> &env = {}) {
  args.insert(args.begin(), "xnprep");
  return run_process_with_input(tool, args, input, env);
}

// One command with its items and what each gives: the output line, or the failure's
// text after the quoted item on standard error ("" for an item that succeeds).
struct Item {
  // The item as one argument or as one line of standard input.
  std::string input;
  // The line the item prints. A failing item still prints a line, an empty one, so the output
  // keeps one line per item.
  std::string output;
  // Text after the quoted item in the diagnostic. Empty means success, which expect_case also
  // takes to mean no diagnostic line at all.
  std::string failure;
};

// Command words that go before the items, then the items in order; diagnostics number the items
// from 1 by their place here.
struct Case {
  std::vector<std::string> command;
  std::vector<Item> items;
};

// The diagnostic of a name that IDNA2003 ToASCII refuses: the code's name and message, then
// the number of the label that fails and, for a label that fails in Nameprep, the reason.
std::string refused(const std::string &code, const std::string &label) {
  // For example, refused(prep_failed, "1: " + unassigned) gives "IDNA_STRINGPREP_ERROR: String
  // preparation failed (label 1: STRINGPREP_CONTAINS_UNASSIGNED: Forbidden unassigned code points
  // in input)"; for other failures label is just the number.
  return code + " (label " + label + ")";
}

// Messages shared by several cases, written exactly as the tool prints them.
const std::string prep_failed = "IDNA_STRINGPREP_ERROR: String preparation failed";
const std::string unassigned =
    "STRINGPREP_CONTAINS_UNASSIGNED: Forbidden unassigned code points in input";
const std::string prohibited = "STRINGPREP_CONTAINS_PROHIBITED: Prohibited code points in input";

// The diagnostic of a name for which UTS #46 processing recorded the codes.
std::string recorded(const std::string &codes) {
  // For example, recorded("[B1]") gives "XNPREP_UTS46_ERRORS_RECORDED: UTS #46 processing recorded
  // errors (UTS46 [B1])"; the caller passes the codes already bracketed.
  return "XNPREP_UTS46_ERRORS_RECORDED: UTS #46 processing recorded errors (UTS46 " + codes + ")";
}

// Every case runs twice, once with its items as arguments and once as lines of standard input, and
// must give the same output both ways, so no item may hold a line break or a zero byte.
// ConvertsOnManyThreadsAsOnOne takes only the commands and inputs from here and compares the tool
// against itself.
const Case cases[] = {
    {{"to-ascii"},
     {{"bücher.example", "xn--bcher-kva.example", ""},
      {"a..b", "", refused("IDNA_INVALID_LENGTH: Output would be too large or too small", "2")},
      {"\u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.gr", "xn--hxargifdar.gr", ""},
      {"a_b.Example", "a_b.Example", ""},
      {"\u0221", "", refused(prep_failed, "1: " + unassigned)},
      {"xn--foo\u3067", "",
       refused("IDNA_CONTAINS_ACE_PREFIX: Input already contain ACE prefix ('xn--')", "1")},
      {"www\u3002b\u00fccher\uff0ede.", "www.xn--bcher-kva.de.", ""},
      // The label is found past each of the four full stops, and a trailing one.
      {"\u0627a.com", "",
       refused(prep_failed,
               "1: STRINGPREP_BIDI_BOTH_L_AND_RAL: Conflicting bidirectional properties in input")},
      {"a.b\u3002c\uff0ed\uff61e\u0221.", "", refused(prep_failed, "5: " + unassigned)},
      {"ok.x\u1680y.z", "", refused(prep_failed, "2: " + prohibited)},
      {"ok." + std::string(64, 'a'), "",
       refused("IDNA_INVALID_LENGTH: Output would be too large or too small", "2")}}},
    {{"to-ascii", "--use-std3-ascii-rules"},
     {{"a_b", "", refused("IDNA_CONTAINS_NON_LDH: Non-digit/letter/hyphen in input", "1")},
      {"-ab", "",
       refused("IDNA_CONTAINS_MINUS: Forbidden leading or trailing minus sign ('-')", "1")},
      {"a-b.example", "a-b.example", ""},
      {"a.b\u00fc_c", "",
       refused("IDNA_CONTAINS_NON_LDH: Non-digit/letter/hyphen in input", "2")}}},
    // Nameprep judges the failing label with unassigned code points allowed, as ToASCII did.
    {{"to-ascii", "--allow-unassigned"},
     {{"\u0221", "xn--6la", ""}, {"\u0221.x\u1680", "", refused(prep_failed, "2: " + prohibited)}}},
    {{"to-unicode"},
     {{"xn--bcher-kva.example", "bücher.example", ""},
      {"XN--BCHER-KVA\u3002example", "B\u00fcCHER.example", ""},
      {"xn--zz.xn--a", "xn--zz.xn--a", ""},
      {"plain..name.", "plain..name.", ""}}},
    {{"prep", "--profile", "Nameprep"},
     {{"Straße.Example", "strasse.example", ""},
      {"a\u00adb", "ab", ""},
      {"\u1680", "", "STRINGPREP_CONTAINS_PROHIBITED: Prohibited code points in input"},
      {"\u0221", "", "STRINGPREP_CONTAINS_UNASSIGNED: Forbidden unassigned code points in input"}}},
    {{"prep", "--allow-unassigned", "--profile=Nameprep"}, {{"\u0221", "\u0221", ""}}},
    {{"prep", "--profile", "Nodeprep"},
     {{"Juliet", "juliet", ""},
      {"a@b", "", "STRINGPREP_CONTAINS_PROHIBITED: Prohibited code points in input"}}},
    {{"prep", "--profile", "SASLprep"},
     {{"I\u00adX", "IX", ""},
      {"a\u2003b", "a b", ""},
      {"\u0627a\u0628", "",
       "STRINGPREP_BIDI_BOTH_L_AND_RAL: Conflicting bidirectional properties in input"}}},
    {{"punycode", "encode"}, {{"bücher", "bcher-kva", ""}, {"abc", "abc-", ""}, {"", "", ""}}},
    {{"punycode", "decode"},
     {{"bcher-kva", "bücher", ""},
      {"egbpdaj6bu4bxfgehfvwxn",
       "\u0644\u064a\u0647\u0645\u0627\u0628\u062a\u0643\u0644\u0645\u0648\u0634\u0639\u0631"
       "\u0628\u064a\u061f",
       ""},
      {"b", "", "PUNYCODE_BAD_INPUT: Invalid input"},
      {"99999999", "", "PUNYCODE_OVERFLOW: String size limit exceeded"},
      {"r49b", "",
       "the decoded text holds a surrogate code point, which UTF-8 cannot carry (U+DC00 at "
       "character 1)"}}},
    {{"nfkc"}, {{"\ufb01\u00bd", "fi1\u20442", ""}, {"A\u030a", "\u00c5", ""}}},
    {{"tld", "check"},
     {{"\u00e9l\u00e8ve.fr", "\u00e9l\u00e8ve.fr", ""},
      {"ab\u4e01.fr", "",
       "TLD_INVALID: Code points prohibited by top-level domain (at character 3)"},
      {"EXAMPLE.fr", "",
       "TLD_INVALID: Code points prohibited by top-level domain (at character 1)"},
      {"anything\u4e01.com", "anything\u4e01.com", ""}}},
    {{"tld", "get"},
     {{"www.Example.COM", "com", ""},
      {"example\u3002fr", "fr", ""},
      {"localhost", "", "TLD_NO_TLD: No top-level domain found in input"}}},
    {{"pr29"},
     {{"\u1100\u0300\u1161", "",
       "PR29_PROBLEM: String not idempotent under Unicode NFKC normalization"},
      {"\u1100\u1161\u0300", "\u1100\u1161\u0300", ""}}},
    {{"to-ascii", "--uts46"},
     {{"Fa\u00df.de", "xn--fa-hia.de", ""},
      {"xn--fa-hia.de", "xn--fa-hia.de", ""},
      {"\uff1d\u0338", "xn--1ch", ""},
      {"\u00e0\u05d0", "", recorded("[B5, B6]")},
      {"0\u00e0.\u05d0", "", recorded("[B1]")},
      {"a..c", "", recorded("[A4_2]")},
      {"A.B.C\u3002D\u3002", "", recorded("[A4_2]")},
      {"xn--", "", recorded("[P4, A4_1, A4_2]")},
      {"xn---", "", recorded("[P4]")},
      {"xn--ASCII-", "", recorded("[P4]")},
      {"xn--a-\u00e4.pt", "", recorded("[P4]")},
      {"xn--xn--a--gua.pt", "", recorded("[V2, V4]")},
      {"xn--u-ccb", "", recorded("[V1]")},
      {"\u2477.four", "", recorded("[U1]")},
      {"\u200d", "", recorded("[C2]")},
      {"\U0001e924.-\u08a3\u3002", "", recorded("[V3, A4_2, B1]")}}},
    {{"to-ascii", "--uts46", "--transitional"},
     {{"Fa\u00df.de", "fass.de", ""},
      {"xn--fa-hia.de", "xn--fa-hia.de", ""},
      {"a\u200db", "ab", ""},
      {"\u200d", "", recorded("[A4_1, A4_2]")}}},
    {{"to-ascii", "--uts46", "--no-check-hyphens"},
     {{"a.b-.c", "a.b-.c", ""}, {"xn--xn--a--gua.pt", "", recorded("[V4]")}}},
    {{"to-ascii", "--uts46", "--no-check-bidi"},
     {{"\u00e0\u05d0", "xn--0ca24w", ""}, {"0\u00e0.\u05d0", "xn--0-sfa.xn--4db", ""}}},
    {{"to-ascii", "--uts46", "--no-check-joiners"},
     {{"\u200d", "xn--1ug", ""}, {"a\u200db", "xn--ab-m1t", ""}}},
    {{"to-ascii", "--uts46", "--no-std3-rules"}, {{"\u2477.four", "(4).four", ""}}},
    {{"to-ascii", "--uts46", "--no-verify-dns-length"},
     {{"A.B.C\u3002D\u3002", "a.b.c.d.", ""},
      {"a..c", "a..c", ""},
      {"xn--", "", recorded("[P4]")}}},
    {{"to-ascii", "--uts46", "--ignore-invalid-punycode"},
     {{"xn---", "xn---", ""}, {"xn--a-\u00e4.pt", "", recorded("[P4]")}}},
    {{"to-ascii", "--whatwg"},
     {{"\u2477.four", "(4).four", ""},
      {"a.-b.", "a.-b.", ""},
      {"a..c", "a..c", ""},
      {"0\u00e0.\u05d0", "", recorded("[B1]")},
      {"\u200d", "", recorded("[C2]")}}},
    {{"to-ascii", "--no-check-joiners", "--whatwg", "--no-check-bidi"},
     {{"0\u00e0.\u05d0", "xn--0-sfa.xn--4db", ""}, {"\u200d", "xn--1ug", ""}}},
    {{"to-unicode", "--uts46"},
     {{"xn--fa-hia.de", "fa\u00df.de", ""},
      {"Fa\u00df.de", "fa\u00df.de", ""},
      {"A.B.C\u3002D\u3002", "a.b.c.d.", ""},
      {"xn--ASCII-", "", recorded("[P4]")},
      {"a..c", "", recorded("[X4_2]")},
      {"xn--", "", recorded("[P4, X4_2]")},
      {"xn--u-ccb", "", recorded("[V1]")},
      {"\u2477.four", "", recorded("[U1]")},
      {"xn--1ug", "", recorded("[C2]")},
      {"\U0001e924.-\u08a3\u3002", "", recorded("[V3, B1]")}}},
    {{"to-unicode", "--uts46", "--transitional"},
     {{"Fa\u00df.de", "fass.de", ""}, {"xn--fa-hia.de", "fa\u00df.de", ""}}},
    {{"to-unicode", "--uts46", "--no-check-joiners"}, {{"xn--1ug", "\u200d", ""}}},
    {{"to-unicode", "--whatwg"},
     {{"\u2477.four", "(4).four", ""},
      {"a.-b.", "a.-b.", ""},
      {"a..c", "", recorded("[X4_2]")},
      {"xn--1ug", "", recorded("[C2]")}}},
    {{"idna2008", "check"},
     {{"fa\u00df.de", "fa\u00df.de", ""},
      {"xn--fa-hia.de", "xn--fa-hia.de", ""},
      {"l\u00b7l.\u0375\u03b1.\u30fb\u30a2.", "l\u00b7l.\u0375\u03b1.\u30fb\u30a2.", ""},
      {"Fa\u00df.de", "", "XNPREP_IDNA2008_DISALLOWED: DISALLOWED code point (at character 1)"},
      {"b\u00fccher.exa_mple", "",
       "XNPREP_IDNA2008_DISALLOWED: DISALLOWED code point (at character 11)"},
      {"a\u00b7b", "",
       "XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT: MIDDLE DOT not between two 'l' (at character 2)"},
      {"x.\u0375a", "",
       "XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA: GREEK LOWER NUMERAL SIGN not before Greek "
       "(at character 3)"},
      {"a\u30fbb", "",
       "XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT: KATAKANA MIDDLE DOT without Hiragana, "
       "Katakana or Han (at character 2)"},
      {"a\u200db", "",
       "XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER: ZERO WIDTH JOINER out of context "
       "(at character 2)"},
      {"x.\u0300a", "",
       "XNPREP_IDNA2008_LEADING_COMBINING_MARK: Label begins with a combining mark "
       "(at character 3)"},
      {"\u05d0a", "",
       "XNPREP_IDNA2008_BIDI_RULE_2: Bidi rule 2: character not allowed in an RTL label "
       "(at character 2)"},
      // Rules about a whole label point at its first code point.
      {"a..b", "", "XNPREP_IDNA2008_EMPTY_LABEL: Empty label (at character 3)"},
      {"x.a\u0308", "",
       "XNPREP_IDNA2008_NOT_NFC: Label not in Normalization Form C (at character 3)"},
      {"xn--FA-HIA.de", "",
       "XNPREP_IDNA2008_INVALID_ACE: Invalid A-label (not lower-case Punycode of a U-label) "
       "(at character 1)"},
      {"ab--c.x", "",
       "XNPREP_IDNA2008_HYPHEN_3_4: Hyphen-minus in both the 3rd and 4th positions "
       "(at character 3)"},
      {"x.-ab", "",
       "XNPREP_IDNA2008_LEADING_HYPHEN: Label begins with a hyphen-minus (at character 3)"},
      {"x.ab-", "",
       "XNPREP_IDNA2008_TRAILING_HYPHEN: Label ends with a hyphen-minus (at character 5)"}}},
};

// Each command word is followed by a space, so the origin appended after it in failure messages
// reads as "to-ascii --uts46 argument".
std::string describe(const Case &c) {
  std::string text;
  for (const auto &word : c.command) text += word + " ";
  return text;
}

// The expected output and diagnostics of a case; origin is "argument" or "line".
void expect_case(const Case &c, const ProcessResult &result, const std::string &origin) {
  // Expected standard output has one line per item, empty for a failure; expected standard error
  // has one line per failing item, in item order. For the second item of the first case given as
  // an argument, that line is: xnprep: argument 2: "a..b": IDNA_INVALID_LENGTH: ... (label 2). The
  // status is 1 if any item fails and 0 otherwise.
  std::string out, err;
  bool failed = false;
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    const Item &item = c.items[i];
    out += item.output + "\n";
    if (!item.failure.empty()) {
      failed = true;
      err += "xnprep: " + origin + " " + std::to_string(i + 1) + ": \"" + item.input +
             "\": " + item.failure + "\n";
    }
  }
  EXPECT_EQ(result.out, out) << describe(c) << origin;
  EXPECT_EQ(result.err, err) << describe(c) << origin;
  EXPECT_EQ(result.status, failed ? 1 : 0) << describe(c) << origin;
}

// The items follow the command after "--" in one single run, so item numbers in the diagnostics
// are their places in the case.
TEST(Tool, ConvertsArguments) {
  for (const Case &c : cases) {
    std::vector<std::string> args = c.command;
    args.push_back("--");  // items such as "-ab" are not options
    for (const Item &item : c.items) args.push_back(item.input);
    expect_case(c, run_tool(args), "argument");
  }
}

// Each item ends in "\n", so the diagnostics say "line N" and the output has one line per input
// line, just as with arguments.
TEST(Tool, ConvertsStandardInputLineByLine) {
  for (const Case &c : cases) {
    std::string input;
    for (const Item &item : c.items) input += item.input + "\n";
    expect_case(c, run_tool(c.command, input), "line");
  }
}

// The CR of a CRLF line end is dropped, an empty line gives an empty output line with no
// diagnostic, and a last line with no line end is still converted and gets one.
TEST(Tool, AcceptsCrLfAndALastLineWithoutLineEnd) {
  const auto result = run_tool({"to-ascii"}, "b\u00fccher.example\r\n\r\nlast");
  EXPECT_EQ(result.out, "xn--bcher-kva.example\n\nlast\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

// No input means no lines at all: unlike an empty line, which prints "\n", the output here is
// empty.
TEST(Tool, EmptyInputGivesNoOutput) {
  const auto result = run_tool({"nfkc"}, "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 0);
}

// After "--", even "--help" is an item; both items are plain ASCII, which to-ascii without STD3
// rules prints unchanged.
TEST(Tool, OptionsEndAtDoubleHyphen) {
  const auto result = run_tool({"to-ascii", "--", "-x", "--help"});
  EXPECT_EQ(result.out, "-x\n--help\n");
  EXPECT_EQ(result.status, 0);
}

// Every command refuses text that is not UTF-8, or holds a zero byte, with its own
// message instead of the library's code, and goes on with the next line.
TEST(Tool, RefusesInvalidUtf8AndZeroBytesInEveryCommand) {
  // One command for each kind of processing the tool does, including the UTS #46, WHATWG and
  // IDNA2008 modes; every one must give the same four diagnostics below, whatever it does with
  // valid text.
  const std::vector<std::vector<std::string>> commands = {{"to-ascii"},
                                                          {"to-unicode"},
                                                          {"prep", "--profile", "trace"},
                                                          {"punycode", "encode"},
                                                          {"punycode", "decode"},
                                                          {"nfkc"},
                                                          {"tld", "check"},
                                                          {"tld", "get"},
                                                          {"pr29"},
                                                          {"to-ascii", "--uts46"},
                                                          {"to-unicode", "--whatwg"},
                                                          {"idna2008", "check"}};
  for (const auto &command : commands) {
    // Five lines: a lone Latin-1 byte, a UTF-8 sequence cut short at the end, an encoded
    // surrogate, a zero byte (the std::string with an explicit length keeps it), and a valid name.
    // Byte positions in the diagnostics count from 1, and bytes are shown as \xNN escapes.
    const auto result = run_tool(command,
                                 "b\xFC"
                                 "cher\nab\xC3\nx\xED\xA0\x80y\n" +
                                     std::string("z\0z\n", 4) + "ok.fr\n");
    const std::string name = command[0];
    EXPECT_EQ(result.err,
              "xnprep: line 1: \"b\\xFCcher\": the item is not valid UTF-8 (at byte 2)\n"
              "xnprep: line 2: \"ab\\xC3\": the item is not valid UTF-8 (at byte 3)\n"
              "xnprep: line 3: \"x\\xED\\xA0\\x80y\": the item is not valid UTF-8 (at byte 2)\n"
              "xnprep: line 4: \"z\\x00z\": the item holds a zero byte (at byte 2)\n")
        << name;
    // The four refused lines print empty lines. The fifth line's result differs between commands,
    // so for it only the total of five output lines is checked.
    EXPECT_TRUE(result.out.starts_with("\n\n\n\n")) << name;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 5) << name;
    EXPECT_EQ(result.status, 1) << name;
  }
}

TEST(Tool, EscapesControlCharactersInDiagnostics) {
  // The item holds ESC, a double quote, a backslash and a C1 control as two UTF-8 bytes. The
  // diagnostic shows ESC and the control's bytes as \xNN and puts a backslash before the quote and
  // before the backslash, so the quoted item stays on one line.
  const auto result = run_tool({"to-ascii"}, "a\x1b[31m\"\\\xC2\x85z\n");
  EXPECT_EQ(result.err,
            "xnprep: line 1: \"a\\x1B[31m\\\"\\\\\\xC2\\x85z\": IDNA_STRINGPREP_ERROR: "
            "String preparation failed (label 1: " +
                prohibited + ")\n");
}

TEST(Tool, RefusesALineBreakInsideAnArgument) {
  // An argument with a line break could not print on one output line, so it is refused with an
  // empty output line and the break shown as \x0A; the next argument still converts.
  const auto result = run_tool({"to-ascii", "a\nb", "c"});
  EXPECT_EQ(result.out, "\nc\n");
  EXPECT_EQ(result.err,
            "xnprep: argument 1: \"a\\x0Ab\": the item holds a line break (at byte 2)\n");
  EXPECT_EQ(result.status, 1);
}

TEST(Tool, ReadsAndWritesTheLocaleCharset) {
  // Items are read, and results written, in Latin-1 through CHARSET.
  const std::vector<std::string> latin1 = {"CHARSET=ISO-8859-1"};
  struct {
    std::vector<std::string> command;
    std::string input, out, err;
  } locale_cases[] = {
      {{"to-ascii", "--locale"},
       "b\xFC"
       "cher.example\nx.\xE9\x85\n",
       "xn--bcher-kva.example\n\n",
       "xnprep: line 2: \"x.\\xE9\\x85\": IDNA_STRINGPREP_ERROR: String preparation failed "
       "(label 2: STRINGPREP_CONTAINS_PROHIBITED: Prohibited code points in input)\n"},
      {{"to-unicode", "--locale"},
       "xn--bcher-kva.example\nxn--hxargifdar\n",
       "b\xFC"
       "cher.example\n\n",
       "xnprep: line 2: \"xn--hxargifdar\": IDNA_ICONV_ERROR: Character encoding conversion "
       "error\n"},
      {{"prep", "--locale", "--profile", "Nameprep"},
       "STRA\xDF"
       "E\n",
       "strasse\n",
       ""},
      {{"punycode", "encode", "--locale"},
       "b\xFC"
       "cher\n",
       "bcher-kva\n",
       ""},
      {{"punycode", "decode", "--locale"},
       "bcher-kva\nhxargifdar\n",
       "b\xFC"
       "cher\n\n",
       "xnprep: line 2: \"hxargifdar\": cannot convert the result to the locale's charset "
       "(CHARSET=ISO-8859-1: "},
      {{"nfkc", "--locale"}, "\xB2\n", "2\n", ""},
      {{"tld", "check", "--locale"},
       "\xE9l\xE8ve.fr\n\xAA.fr\n",
       "\xE9l\xE8ve.fr\n\n",
       "xnprep: line 2: \"\\xAA.fr\": TLD_INVALID: Code points prohibited by top-level domain "
       "(at character 1)\n"},
      {{"tld", "get", "--locale"}, "\xE9t\xE9.FR\n", "fr\n", ""},
      {{"pr29", "--locale"}, "caf\xE9\n", "caf\xE9\n", ""},
      {{"to-ascii", "--uts46", "--locale"}, "Fa\xDF.de\n", "xn--fa-hia.de\n", ""},
      {{"to-unicode", "--locale", "--uts46"},
       "xn--fa-hia.de\nxn--hxargifdar\n",
       "fa\xDF.de\n\n",
       "xnprep: line 2: \"xn--hxargifdar\": cannot convert the result to the locale's charset "
       "(CHARSET=ISO-8859-1: "},
      {{"idna2008", "check", "--locale"}, "fa\xDF.de\n", "fa\xDF.de\n", ""},
  };
  // The cases show both kinds of conversion failure: the library's own IDNA_ICONV_ERROR when
  // to-unicode meets a Greek name, and the tool's conversion of a result to the locale's charset,
  // whose diagnostic names CHARSET and ends with text not given here.
  for (const auto &c : locale_cases) {
    const auto result = run_tool(c.command, c.input, latin1);
    EXPECT_EQ(result.out, c.out) << c.command[0];
    // Only the start of standard error is compared, because the tool's conversion messages end
    // with text these cases leave out. An empty expected text matches any standard error, and then
    // only the status shows that no item failed.
    EXPECT_TRUE(result.err.starts_with(c.err)) << c.command[0] << ": " << result.err;
    EXPECT_EQ(result.status, c.err.empty() ? 0 : 1) << c.command[0];
  }
}

TEST(Tool, ReportsTextTheLocaleCharsetCannotHold) {
  // The byte of é is not ASCII, so the tool's conversion of the item from the locale fails and
  // names CHARSET's value; the line still prints an empty output line.
  const auto result = run_tool({"nfkc", "--locale"}, "\xE9\n", {"CHARSET=ASCII"});
  EXPECT_EQ(result.out, "\n");
  EXPECT_TRUE(result.err.starts_with(
      "xnprep: line 1: \"\\xE9\": cannot convert the item from the locale's charset to UTF-8 "
      "(CHARSET=ASCII: "))
      << result.err;
  EXPECT_EQ(result.status, 1);
}

// Many lines, a line longer than the reader's first buffer, failures spread through the
// stream: every line still gives exactly one output line, in order.
TEST(Tool, StreamsLongInputInOrder) {
  // Built side by side with the input, expected holds one line per input line, empty where a line
  // fails.
  std::string input, expected;
  std::size_t failures = 0;
  for (int i = 0; i < 100000; ++i) {
    // This test comes first, so 0, 997, ... up to 99 700 fail even when they are also multiples of
    // 3: 101 failing lines, and the long line below makes 102.
    if (i % 997 == 0) {
      input += "bad..name\n";
      expected += "\n";
      ++failures;
    } else if (i % 3 == 0) {
      input += "host" + std::to_string(i) + ".b\u00fccher.example\n";
      expected += "host" + std::to_string(i) + ".xn--bcher-kva.example\n";
    } else {
      input += "host" + std::to_string(i) + ".example.com\n";
      expected += "host" + std::to_string(i) + ".example.com\n";
    }
  }
  const std::string long_label(3 << 20, 'a');
  input += long_label + "\n";
  expected += "\n";
  ++failures;

  const auto result = run_tool({"to-ascii"}, input);
  EXPECT_EQ(result.out.size(), expected.size());
  // EXPECT_TRUE is used rather than EXPECT_EQ, so a mismatch does not print megabytes of both
  // strings; the size check above gives the readable part.
  EXPECT_TRUE(result.out == expected);
  // One diagnostic line for each failing line.
  EXPECT_EQ(static_cast<std::size_t>(std::count(result.err.begin(), result.err.end(), '\n')),
            failures);
  // The long line is shown in part.
  EXPECT_TRUE(result.err.ends_with("xnprep: line 100001: \"" + long_label.substr(0, 256) +
                                   "\"... (3145728 bytes): IDNA_INVALID_LENGTH: Output would "
                                   "be too large or too small (label 1)\n"));
  EXPECT_EQ(result.status, 1);

  // nfkc passes the same long line through unchanged, and "x", which lacks a line end, still gets
  // one.
  const auto nfkc = run_tool({"nfkc"}, long_label + "\nx");
  EXPECT_TRUE(nfkc.out == long_label + "\nx\n");
  EXPECT_EQ(nfkc.status, 0);
}

// Lines that every command meets in ConvertsOnManyThreadsAsOnOne beside its own items:
// empty, not UTF-8, a zero byte, a surrogate in UTF-8, a name with an empty label.
const std::string awkward_lines[] = {"",
                                     "b\xFC"
                                     "cher",
                                     std::string("z\0z", 3),
                                     "x\xED\xA0\x80y",
                                     "a..b",
                                     " "};

// Many short lines (the items and awkward_lines over and over, some ending in CRLF) around
// two long lines, sized so that the tool's blocks of lines end both between short lines
// and inside a long line, which then spans blocks; the last line lacks its line end.
std::string lines_across_blocks(const std::vector<std::string> &items) {
  // In each repeat the items end in CRLF when r is a multiple of 3 (r = 0, 3, 6, ...), and the
  // awkward lines always end in LF.
  const auto short_lines = [&](int repeats) {
    std::string lines;
    for (int r = 0; r < repeats; ++r) {
      for (const std::string &item : items) lines += item + (r % 3 == 0 ? "\r\n" : "\n");
      for (const std::string &line : awkward_lines) lines += line + "\n";
    }
    return lines;
  };
  // The first long line pads the text to 500 000 bytes, counting the 40 repeats, so those repeats
  // must stay below 500 000 bytes or the size_t subtraction wraps.
  std::string input = short_lines(40);
  input += std::string(500'000 - input.size(), 'a') + "\n";
  input += short_lines(400);
  // The second long line is 350 000 copies of a two-byte character, 700 000 bytes, ended by CRLF.
  input += repeated("\u00fc", 350'000) + "\r\n";
  input += short_lines(400);
  // The last line is the first item with no line end, so items must hold at least one element.
  return input + items.front();
}

// With --jobs above 1, threads convert standard input a block of lines each; the output,
// the diagnostics (their line numbers too) and the status are those of --jobs 1, for every
// command and option of the cases above, --with-input and --locale.
TEST(Tool, ConvertsOnManyThreadsAsOnOne) {
  // A command with its inputs and environment. The expected results come from the tool's own
  // --jobs 1 run, not from the cases.
  struct Run {
    std::vector<std::string> command;
    std::vector<std::string> items;
    std::vector<std::string> env;
  };
  std::vector<Run> runs;
  // Only the inputs of each case are kept; its expected outputs play no part here.
  for (const Case &c : cases) {
    Run run{c.command, {}, {}};
    for (const Item &item : c.items) run.items.push_back(item.input);
    runs.push_back(run);
  }
  // The --with-input runs add the item to each output line, here in the long form of the option
  // and next in the short one.
  runs.push_back({{"to-ascii", "--with-input"}, {"b\u00fccher.example", "a_b", "\u0221"}, {}});
  runs.push_back({{"punycode", "decode", "-i"}, {"bcher-kva", "r49b", "b"}, {}});
  // Latin-1 items under CHARSET=ISO-8859-1, so the --locale conversions also run on the threads.
  for (const std::vector<std::string> &command : {std::vector<std::string>{"to-ascii", "--locale"},
                                                  {"nfkc", "--locale"},
                                                  {"tld", "check", "--locale"}})
    runs.push_back({command,
                    {"b\xFC"
                     "cher.fr",
                     "\xAA.fr", "x"},
                    {"CHARSET=ISO-8859-1"}});

  for (const Run &run : runs) {
    const std::string input = lines_across_blocks(run.items);
    std::vector<std::string> one_thread = run.command;
    one_thread.insert(one_thread.end(), {"--jobs", "1"});
    // The single-threaded run is the reference; --jobs 1 is given explicitly, so the tool's
    // default number of jobs plays no part.
    const auto expected = run_tool(one_thread, input, run.env);
    // Each line end of the input gives one output line, and the unterminated last line one more; a
    // CRLF counts once, because its CR is dropped.
    ASSERT_EQ(std::count(expected.out.begin(), expected.out.end(), '\n'),
              std::count(input.begin(), input.end(), '\n') + 1);
    // Short forms with the value attached, as in ReadsOptionsAsGnuToolsDo.
    for (const std::string jobs : {"-j2", "-j4"}) {
      std::vector<std::string> threads = run.command;
      threads.push_back(jobs);
      // The same input and environment as the reference; only the jobs option differs.
      const auto result = run_tool(threads, input, run.env);
      const std::string what = run.command[0] + " " + run.command.back() + " " + jobs;
      EXPECT_TRUE(result.out == expected.out) << what;
      EXPECT_TRUE(result.err == expected.err) << what;
      EXPECT_EQ(result.status, expected.status) << what;
    }
  }
}

// A line longer than many blocks, alone and without its line end, is converted whole.
TEST(Tool, ConvertsOneLongLineOnManyThreads) {
  const std::string line = repeated("\u00e9a", 3 << 20);
  for (const std::string jobs : {"-j1", "-j2"}) {
    // é is already composed, so NFKC leaves the line as it is, and only the added line end
    // differs.
    const auto nfkc = run_tool({"nfkc", jobs}, line);
    EXPECT_TRUE(nfkc.out == line + "\n") << jobs;
    EXPECT_EQ(nfkc.status, 0) << jobs;
    // The whole line is one label, so ToASCII fails it on length; the byte count in the diagnostic
    // is that of the entire line.
    const auto to_ascii = run_tool({"to-ascii", jobs}, line);
    EXPECT_EQ(to_ascii.out, "\n") << jobs;
    EXPECT_TRUE(
        to_ascii.err.ends_with("\"... (9437184 bytes): IDNA_INVALID_LENGTH: Output "
                               "would be too large or too small (label 1)\n"))
        << jobs;
    EXPECT_EQ(to_ascii.status, 1) << jobs;
  }
}

TEST(Tool, UsageErrorsExitWithStatusTwo) {
  // Each of these is a usage error: status 2, nothing on standard output, and a message starting
  // "xnprep: " whose hint points at --help. Even an empty argument list is an error rather than
  // help.
  const std::vector<std::vector<std::string>> usages = {
      {},
      {"frobnicate"},
      {"--frobnicate"},
      {"to-ascii", "--frobnicate"},
      {"nfkc", "--allow-unassigned"},
      {"punycode"},
      {"punycode", "transcode"},
      {"tld"},
      {"prep", "x"},
      {"prep", "--profile"},
      {"prep", "--profile", "nameprep", "x"},
      {"to-unicode", "--profile", "Nameprep"},
      {"idna2008"},
      {"idna2008", "--uts46", "check"},
  };
  for (const auto &args : usages) {
    // The input is given but must not matter; a run that converted it would print to standard
    // output and fail the check below.
    const auto result = run_tool(args, "never read\n");
    std::string joined;
    for (const auto &a : args) joined += a + " ";
    EXPECT_EQ(result.status, 2) << joined;
    EXPECT_EQ(result.out, "") << joined;
    EXPECT_TRUE(result.err.starts_with("xnprep: ")) << joined;
    EXPECT_NE(result.err.find("--help'."), std::string::npos) << joined;
  }
  // Profile names are matched with their case: "nameprep" is refused, and the message lists known
  // profiles, among them "Nameprep, KRBprep".
  EXPECT_NE(run_tool({"prep", "--profile", "nameprep"}).err.find("Nameprep, KRBprep"),
            std::string::npos);
}

// The UTS #46 options: each adjusting option needs --uts46 or --whatwg, the two exclude
// each other, the IDNA2003 options go with neither, and ToUnicode has no length check.
TEST(Tool, RefusesUts46OptionsThatDoNotFit) {
  // Here each message is compared whole, and its hint names the command that was given.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } usages[] = {
      {{"to-ascii", "--transitional", "a"},
       "xnprep: option '--transitional' needs '--uts46' or '--whatwg'\n"
       "Try 'xnprep to-ascii --help'.\n"},
      {{"to-unicode", "--no-std3-rules", "--no-check-bidi"},
       "xnprep: option '--no-std3-rules' needs '--uts46' or '--whatwg'\n"
       "Try 'xnprep to-unicode --help'.\n"},
      {{"to-ascii", "--uts46", "--whatwg"},
       "xnprep: options '--uts46' and '--whatwg' exclude each other\n"
       "Try 'xnprep to-ascii --help'.\n"},
      {{"to-unicode", "--whatwg", "--no-check-hyphens", "--uts46"},
       "xnprep: options '--uts46' and '--whatwg' exclude each other\n"
       "Try 'xnprep to-unicode --help'.\n"},
      {{"to-ascii", "--allow-unassigned", "--uts46"},
       "xnprep: option '--allow-unassigned' is for IDNA2003 and cannot go with '--uts46'\n"
       "Try 'xnprep to-ascii --help'.\n"},
      {{"to-unicode", "--whatwg", "--use-std3-ascii-rules"},
       "xnprep: option '--use-std3-ascii-rules' is for IDNA2003 and cannot go with "
       "'--whatwg'\nTry 'xnprep to-unicode --help'.\n"},
      {{"to-unicode", "--uts46", "--no-verify-dns-length"},
       "xnprep: unknown option '--no-verify-dns-length' for to-unicode\n"
       "Try 'xnprep to-unicode --help'.\n"},
      {{"nfkc", "--uts46"},
       "xnprep: unknown option '--uts46' for nfkc\nTry 'xnprep nfkc --help'.\n"},
      {{"idna2008", "check", "--whatwg"},
       "xnprep: unknown option '--whatwg' for idna2008\nTry 'xnprep idna2008 --help'.\n"},
      {{"idna2008"}, "xnprep: idna2008 needs 'check'\nTry 'xnprep idna2008 --help'.\n"},
      {{"idna2008", "verify"},
       "xnprep: idna2008 needs 'check', not 'verify'\nTry 'xnprep idna2008 --help'.\n"},
  };
  for (const auto &usage : usages) {
    const auto result = run_tool(usage.args, "never read\n");
    EXPECT_EQ(result.status, 2) << usage.err;
    EXPECT_EQ(result.out, "") << usage.err;
    EXPECT_EQ(result.err, usage.err);
  }
}

TEST(Tool, PrintsHelpAndVersion) {
  const auto general = run_tool({"--help"});
  EXPECT_EQ(general.status, 0);
  EXPECT_TRUE(general.out.starts_with("Usage: xnprep COMMAND [OPTION...] [ITEM...]\n"));
  // The general help names each command indented by two spaces, and each command's --help and -h
  // start with its own usage line.
  for (const std::string command :
       {"to-ascii", "to-unicode", "prep", "punycode", "nfkc", "tld", "pr29", "idna2008"}) {
    EXPECT_NE(general.out.find("  " + command + " "), std::string::npos) << command;
    for (const std::string option : {"--help", "-h"}) {
      const auto help = run_tool({command, option});
      EXPECT_EQ(help.status, 0) << command;
      EXPECT_TRUE(help.out.starts_with("Usage: xnprep " + command + " ")) << command;
      EXPECT_EQ(help.err, "");
    }
  }
  // The version text starts with the tool's name and number and holds the lines below.
  const auto version = run_tool({"--version"});
  EXPECT_TRUE(version.out.starts_with("xnprep 1.38\n")) << version.out;
  EXPECT_EQ(version.status, 0);
  // Each line must appear whole, between line ends; the UTS #46 line carries the version the
  // library reports.
  for (const std::string &line :
       std::vector<std::string>{"Copyright (C) The xnprep authors.",
                                "License: MIT <https://opensource.org/licenses/MIT>.",
                                "Unicode 3.2.0 for IDNA2003, Stringprep, NFKC and PR#29.",
                                "Unicode " + std::string(xnprep_uts46_unicode_version()) +
                                    " for UTS #46 and the IDNA2008 checks."})
    EXPECT_NE(version.out.find("\n" + line + "\n"), std::string::npos) << line;
  // --version after a command prints the same text as --version on its own.
  for (const std::string command : {"nfkc", "to-ascii", "idna2008"})
    EXPECT_EQ(run_tool({command, "--version"}).out, version.out) << command;
}

// tld check shows the position the C interface gives as errpos: both count code points,
// the tool from 1 and the interface from 0, whatever the bytes of the text.
TEST(Tool, CountsTldPositionsAsTheInterfaceDoes) {
  // The failing code point comes after ASCII, after two-byte characters, in a later label, and as
  // a four-byte character, so a byte count would differ from the character count in several of
  // these.
  for (const std::string name : {"ab\u4e01.fr", "\u00e9l\u00e8ve\u4e01.fr",
                                 "\u00e9\u00e9.\u00e9\u00aa.no", "\U00010348.fr"}) {
    // The expected position comes from the C interface through tld_check's error, not from a fixed
    // number.
    const auto checked = xnprep::tld_check(name);
    ASSERT_FALSE(checked) << name;
    const std::string at =
        " (at character " + std::to_string(checked.error().position() + 1) + ")\n";
    const auto result = run_tool({"tld", "check", name});
    EXPECT_TRUE(result.err.ends_with(at)) << result.err << " vs" << at;
  }
  // In the locale's charset the count is the same: characters, not bytes.
  const auto latin1 =
      run_tool({"tld", "check", "--locale"}, "\xE9l\xE8ve\xAA.fr\n", {"CHARSET=ISO-8859-1"});
  // In Latin-1 each character is one byte, and \xAA is the sixth: the tool shows 6, and the
  // interface, given the UTF-8 form of the same name, gives 5.
  EXPECT_TRUE(latin1.err.ends_with(" (at character 6)\n")) << latin1.err;
  EXPECT_EQ(xnprep::tld_check("\u00e9l\u00e8ve\u00aa.fr").error().position(), 5u);
}

// 'xnprep help' and 'xnprep help COMMAND' print what --help prints.
TEST(Tool, HelpCommandPrintsTheHelp) {
  EXPECT_EQ(run_tool({"help"}).out, run_tool({"--help"}).out);
  for (const std::string command :
       {"to-ascii", "to-unicode", "prep", "punycode", "nfkc", "tld", "pr29", "idna2008"}) {
    const auto help = run_tool({"help", command});
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_EQ(help.out, run_tool({command, "--help"}).out) << command;
  }
  // An unknown command after help is refused with the same message an unknown command gets on its
  // own.
  const auto unknown = run_tool({"help", "frobnicate"});
  EXPECT_EQ(unknown.err, "xnprep: unknown command 'frobnicate'\nTry 'xnprep --help'.\n");
  EXPECT_EQ(unknown.status, 2);
  // help takes at most one command word; a second one is a usage error.
  EXPECT_EQ(run_tool({"help", "tld", "check"}).status, 2);
}

// Long options are read as GNU tools read them: any unambiguous abbreviation, "=" for the
// value of one that takes a value and for no other, short options in clusters.
TEST(Tool, ReadsOptionsAsGnuToolsDo) {
  // An abbreviation resolves only when it begins exactly one option: --a is --allow-unassigned for
  // to-ascii, while --w fits both --with-input and --whatwg and is refused. An option that takes
  // no value refuses "=" even with nothing after it, and the number of jobs must be a whole number
  // from 1 to 1024.
  const struct {
    std::vector<std::string> args;
    std::string out, err;
  } options[] = {
      {{"to-ascii", "--allow", "\u0221"}, "xn--6la\n", ""},
      {{"to-ascii", "--a", "--use-std3", "\u0221"}, "xn--6la\n", ""},
      {{"prep", "--prof=Nameprep", "AB"}, "ab\n", ""},
      {{"prep", "--pro", "Nameprep", "AB"}, "ab\n", ""},
      {{"to-ascii", "--uts", "--trans", "--no-verify", "Fa\u00df..de"}, "fass..de\n", ""},
      {{"to-ascii", "--no-check-h", "--whatwg", "-i", "--", "-ab"}, "-ab\t-ab\n", ""},
      {{"tld", "get", "-ih", "x"}, "", ""},
      {{"--he"}, "", ""},
      {{"to-ascii", "--use-std3-ascii-rules=yes", "a"},
       "",
       "xnprep: option '--use-std3-ascii-rules' doesn't allow an argument\n"
       "Try 'xnprep to-ascii --help'.\n"},
      {{"to-ascii", "--use=", "a"},
       "",
       "xnprep: option '--use-std3-ascii-rules' doesn't allow an argument\n"
       "Try 'xnprep to-ascii --help'.\n"},
      {{"--help=all"},
       "",
       "xnprep: option '--help' doesn't allow an argument\nTry 'xnprep --help'.\n"},
      {{"to-unicode", "--no-check", "a"},
       "",
       "xnprep: option '--no-check' is ambiguous; possibilities: '--no-check-hyphens' "
       "'--no-check-bidi' '--no-check-joiners'\nTry 'xnprep to-unicode --help'.\n"},
      {{"to-ascii", "--w", "a"},
       "",
       "xnprep: option '--w' is ambiguous; possibilities: '--with-input' '--whatwg'\n"
       "Try 'xnprep to-ascii --help'.\n"},
      {{"to-unicode", "--no-v", "a"},
       "",
       "xnprep: unknown option '--no-v' for to-unicode\nTry 'xnprep to-unicode --help'.\n"},
      {{"nfkc", "-ix"}, "", "xnprep: unknown option '-x' for nfkc\nTry 'xnprep nfkc --help'.\n"},
      {{"prep", "--profile"},
       "",
       "xnprep: option '--profile' needs an argument\nTry 'xnprep prep --help'.\n"},
      {{"--", "nfkc"}, "", "xnprep: unknown option '--'\nTry 'xnprep --help'.\n"},
      {{"nfkc", "-j", "2", "x"}, "x\n", ""},
      {{"nfkc", "-ij3", "x"}, "x\tx\n", ""},
      {{"nfkc", "--jobs=1024", "x"}, "x\n", ""},
      {{"nfkc", "--jo", "1", "x"}, "x\n", ""},
      {{"to-ascii", "-j", "0", "a"},
       "",
       "xnprep: invalid number of jobs '0' (from 1 to 1024)\nTry 'xnprep to-ascii --help'.\n"},
      {{"to-ascii", "-jx", "a"},
       "",
       "xnprep: invalid number of jobs 'x' (from 1 to 1024)\nTry 'xnprep to-ascii --help'.\n"},
      {{"nfkc", "--jobs=-1", "a"},
       "",
       "xnprep: invalid number of jobs '-1' (from 1 to 1024)\nTry 'xnprep nfkc --help'.\n"},
      {{"nfkc", "--jobs", "2x", "a"},
       "",
       "xnprep: invalid number of jobs '2x' (from 1 to 1024)\nTry 'xnprep nfkc --help'.\n"},
      {{"nfkc", "-j", "1025", "a"},
       "",
       "xnprep: invalid number of jobs '1025' (from 1 to 1024)\nTry 'xnprep nfkc --help'.\n"},
      {{"nfkc", "-j", "", "a"},
       "",
       "xnprep: invalid number of jobs '' (from 1 to 1024)\nTry 'xnprep nfkc --help'.\n"},
      {{"pr29", "-ij"}, "", "xnprep: option '-j' needs an argument\nTry 'xnprep pr29 --help'.\n"},
  };
  for (const auto &option : options) {
    // Standard input is given but is not meant to be read: every case here has its items, or a
    // help option, among its arguments.
    const auto result = run_tool(option.args, "never read\n");
    // Failures are labelled with the case's last argument.
    const std::string &first = option.args.back();
    // Cases with neither output nor error stand for help: --he abbreviates --help, and the -h in
    // the cluster -ih asks for help too, so only the usage line and status 0 are checked.
    if (option.out.empty() && option.err.empty()) {  // help
      EXPECT_TRUE(result.out.starts_with("Usage: xnprep ")) << first;
      EXPECT_EQ(result.status, 0) << first;
      continue;
    }
    EXPECT_EQ(result.out, option.out) << first;
    EXPECT_EQ(result.err, option.err) << first;
    // An accepted run exits 0 and any refused option exits 2; -ij3 shows options and a value in
    // one cluster, printing x, a tab and x.
    EXPECT_EQ(result.status, option.err.empty() ? 0 : 2) << first;
  }
}

// Without CHARSET (or with it empty), --locale reads the charset of the user's locale;
// CHARSET, when set, still comes first.
TEST(Tool, TakesTheCharsetOfTheLocaleWhenCharsetIsUnset) {
  // Bare names leave the variable unset. CHARSET comes first, then LC_ALL, LC_CTYPE and LANG, each
  // used only when those before it are unset. Under LC_ALL=C the UTF-8 bytes of é cannot be
  // converted, and the library reports IDNA_ICONV_ERROR.
  const struct {
    std::vector<std::string> env;
    std::string input, out, err;
  } locales[] = {
      {{"CHARSET", "LC_ALL=C.UTF-8"}, "b\u00fccher.example\n", "xn--bcher-kva.example\n", ""},
      {{"CHARSET=", "LC_ALL=C.UTF-8"}, "b\u00fccher.example\n", "xn--bcher-kva.example\n", ""},
      {{"CHARSET", "LC_ALL", "LC_CTYPE=C.UTF-8"}, "\u00e9.fr\n", "xn--9ca.fr\n", ""},
      {{"CHARSET", "LC_ALL", "LC_CTYPE", "LANG=C.UTF-8"},
       "b\u00fccher.example\n",
       "xn--bcher-kva.example\n",
       ""},
      {{"CHARSET=ISO-8859-1", "LC_ALL=C.UTF-8"}, "\xE9.fr\n", "xn--9ca.fr\n", ""},
      {{"CHARSET", "LC_ALL=C"},
       "\u00e9.fr\nplain.fr\n",
       "\nplain.fr\n",
       "xnprep: line 1: \"\u00e9.fr\": IDNA_ICONV_ERROR: Character encoding conversion error\n"},
  };
  for (const auto &locale : locales) {
    // Each input holds a non-ASCII character, so its bytes have to be read in the charset that was
    // chosen.
    const auto result = run_tool({"to-ascii", "--locale"}, locale.input, locale.env);
    EXPECT_EQ(result.out, locale.out) << locale.env[0] << " " << locale.env[1];
    EXPECT_EQ(result.err, locale.err) << locale.env[0] << " " << locale.env[1];
  }
  // The charset reaches the tool's own conversions too, named in their diagnostics.
  const auto nfkc = run_tool({"nfkc", "--locale"}, "\xE9\n", {"CHARSET", "LC_ALL=C"});
  // The C locale's charset appears under the name ANSI_X3.4-1968, which the tool shows in its own
  // diagnostic.
  EXPECT_TRUE(
      nfkc.err.starts_with("xnprep: line 1: \"\\xE9\": cannot convert the item from the "
                           "locale's charset to UTF-8 (CHARSET=ANSI_X3.4-1968: "))
      << nfkc.err;
}

// A charset that iconv does not know, or in which ASCII does not stand for itself, is a
// usage error named once, before any item is read; without --locale CHARSET is not used.
TEST(Tool, RefusesACharsetItCannotUse) {
  // ASCII-compatible here means that ASCII text converts to itself: UTF-16, UTF-32 and UTF-7 fail
  // that test, and so does IBM037, an EBCDIC charset.
  const std::string not_ascii =
      "' of CHARSET is not ASCII-compatible (ASCII text does not "
      "convert to itself)\n";
  const struct {
    std::string charset, err;
  } charsets[] = {
      {"BOGUS-42", "xnprep: the charset 'BOGUS-42' of CHARSET is unknown to iconv\n"},
      {"UTF-16", "xnprep: the charset 'UTF-16" + not_ascii},
      {"UTF-16LE", "xnprep: the charset 'UTF-16LE" + not_ascii},
      {"UTF-32", "xnprep: the charset 'UTF-32" + not_ascii},
      {"UTF-7", "xnprep: the charset 'UTF-7" + not_ascii},
      {"IBM037", "xnprep: the charset 'IBM037" + not_ascii},
  };
  for (const auto &c : charsets) {
    for (const std::vector<std::string> &command :
         {std::vector<std::string>{"to-ascii", "--locale", "bucher.example"},
          std::vector<std::string>{"nfkc", "--locale"}}) {
      // The refusal comes once for the whole run, with nothing on standard output, both for an
      // item given as an argument and for lines of input.
      const auto result = run_tool(command, "a\nb\n", {"CHARSET=" + c.charset});
      EXPECT_EQ(result.out, "") << c.charset;
      EXPECT_EQ(result.err, c.err + "Try 'xnprep " + command[0] + " --help'.\n") << c.charset;
      EXPECT_EQ(result.status, 2) << c.charset;
    }
  }
  const auto unused = run_tool({"to-ascii", "b\u00fccher.example"}, "", {"CHARSET=BOGUS-42"});
  EXPECT_EQ(unused.out, "xn--bcher-kva.example\n");
  EXPECT_EQ(unused.status, 0);
}

// A read or write error ends the run with status 3, apart from items that failed (1).
TEST(Tool, ReadAndWriteErrorsExitWithStatusThree) {
  // Writing to /dev/full fails for lack of space, and reading the directory / as a file fails,
  // which gives the two kinds of error; the run with the failing item a..b exits 3 as well.
  const struct {
    std::vector<std::string> args;
    std::string input, output, err;
  } cases[] = {
      {{"to-ascii", "a"}, "/dev/null", "/dev/full", "cannot write standard output"},
      {{"to-ascii", "a..b"}, "/dev/null", "/dev/full", "cannot write standard output"},
      {{"nfkc"}, "/", "/dev/null", "cannot read standard input"},
      {{"nfkc", "-j", "2"}, "/", "/dev/null", "cannot read standard input"},
      // Any file of many lines will do as input: the tool's own.
      {{"nfkc", "-j", "1"}, tool, "/dev/full", "cannot write standard output"},
      {{"nfkc", "-j", "2"}, tool, "/dev/full", "cannot write standard output"},
      {{"--help"}, "/dev/null", "/dev/full", "cannot write standard output"},
      {{"tld", "--help"}, "/dev/null", "/dev/full", "cannot write standard output"},
      {{"--version"}, "/dev/null", "/dev/full", "cannot write standard output"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> argv = c.args;
    argv.insert(argv.begin(), "xnprep");
    // run_process_with_files connects standard input and standard output to the named files.
    const auto result = run_process_with_files(tool, argv, c.input, c.output);
    EXPECT_EQ(result.status, 3) << c.args[0] << " " << c.output;
    // The message is followed by ": " and a system text that is not compared here.
    EXPECT_NE(result.err.find("xnprep: " + c.err + ": "), std::string::npos) << result.err;
  }
}

// --with-input: each line is the item, a tab, and the result or the failure's name, for
// every command, on arguments and on standard input alike.
TEST(Tool, WithInputPrintsEachItemBesideItsResult) {
  // With --with-input a failure shows on standard output as the name of its code, or as UTS46 and
  // its codes, and the tool's own refusals show as XNPREP_TOOL_* names. The status defaults to 1,
  // so only cases without failures set 0.
  const struct {
    std::vector<std::string> command;
    std::vector<std::string> items;
    std::string out;
    int status = 1;
  } cases[] = {
      {{"to-ascii", "-i"},
       {"b\u00fccher.example", "a..b", "\u0221", "", "b\xFC"},
       "b\u00fccher.example\txn--bcher-kva.example\na..b\tIDNA_INVALID_LENGTH\n"
       "\u0221\tIDNA_STRINGPREP_ERROR\n\t\nb\xFC\tXNPREP_TOOL_INVALID_UTF8\n"},
      {{"to-unicode", "--with-input"},
       {"xn--bcher-kva", "xn--zz"},
       "xn--bcher-kva\tb\u00fccher\nxn--zz\txn--zz\n",
       0},
      {{"to-ascii", "--uts46", "-i"},
       {"Fa\u00df.de", "\u00e0\u05d0", "xn--"},
       "Fa\u00df.de\txn--fa-hia.de\n\u00e0\u05d0\tUTS46 [B5, B6]\nxn--\tUTS46 [P4, A4_1, A4_2]\n"},
      {{"to-unicode", "--whatwg", "-i"},
       {"xn--fa-hia.de", "xn--1ug"},
       "xn--fa-hia.de\tfa\u00df.de\nxn--1ug\tUTS46 [C2]\n"},
      {{"prep", "-i", "--profile", "Nameprep"},
       {"Stra\u00dfe", "\u1680"},
       "Stra\u00dfe\tstrasse\n\u1680\tSTRINGPREP_CONTAINS_PROHIBITED\n"},
      {{"punycode", "encode", "-i"}, {"", "b\u00fccher"}, "\t\nb\u00fccher\tbcher-kva\n", 0},
      {{"punycode", "decode", "-i"},
       {"b", "r49b", "bcher-kva"},
       "b\tPUNYCODE_BAD_INPUT\nr49b\tXNPREP_TOOL_SURROGATE\nbcher-kva\tb\u00fccher\n"},
      {{"nfkc", "-i"},
       {"\ufb01", std::string("a\0b", 3)},
       "\ufb01\tfi\n" + std::string("a\0b", 3) + "\tXNPREP_TOOL_ZERO_BYTE\n"},
      {{"tld", "check", "-i"},
       {"\u00e9l\u00e8ve.fr", "ab\u4e01.fr"},
       "\u00e9l\u00e8ve.fr\t\u00e9l\u00e8ve.fr\nab\u4e01.fr\tTLD_INVALID\n"},
      {{"tld", "get", "-i"},
       {"www.Example.COM", "localhost"},
       "www.Example.COM\tcom\nlocalhost\tTLD_NO_TLD\n"},
      {{"pr29", "-i"},
       {"caf\u00e9", "\u1100\u0300\u1161"},
       "caf\u00e9\tcaf\u00e9\n\u1100\u0300\u1161\tPR29_PROBLEM\n"},
      {{"idna2008", "check", "-i"},
       {"fa\u00df.de", "Fa\u00df.de"},
       "fa\u00df.de\tfa\u00df.de\nFa\u00df.de\tXNPREP_IDNA2008_DISALLOWED\n"},
  };
  for (const auto &c : cases) {
    std::string input;
    for (const auto &item : c.items) input += item + "\n";
    // Standard input comes first, for every case; item numbers do not show in this output.
    const auto from_input = run_tool(c.command, input);
    EXPECT_EQ(from_input.out, c.out) << c.command[0];
    EXPECT_EQ(from_input.status, c.status) << c.command[0];
    // An item with a zero byte cannot be passed as an argument, which ends at the first zero byte,
    // so such cases run only on standard input.
    if (std::none_of(c.items.begin(), c.items.end(), [](const std::string &item) {
          return item.find('\0') != std::string::npos;
        })) {
      std::vector<std::string> args = c.command;
      args.push_back("--");
      args.insert(args.end(), c.items.begin(), c.items.end());
      // On arguments the output must be the same lines.
      EXPECT_EQ(run_tool(args).out, c.out) << c.command[0];
    }
  }
  // An argument holding a line break is shown escaped, so that it still takes one line.
  EXPECT_EQ(run_tool({"nfkc", "-i", "a\nb", "c"}).out, "a\\x0Ab\tXNPREP_TOOL_LINE_BREAK\nc\tc\n");
}

}  // namespace
