// SPDX-License-Identifier: MIT
// The xnprep tool end to end: every command on arguments and on standard input, failures,
// usage errors, invalid input, the locale charset and long streams.  The UTS #46 cases
// come from IdnaTestV2.txt 17.0.0: --uts46 runs the file's settings, and each option that
// turns a check off drops the codes of that check (UTS #46 section 8).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "subprocess.hpp"

namespace {

const std::string tool = XNPREP_TOOL;

ProcessResult run_tool(std::vector<std::string> args, const std::string &input = "",
                       const std::vector<std::string> &env = {}) {
  args.insert(args.begin(), "xnprep");
  return run_process_with_input(tool, args, input, env);
}

// One command with its items and what each gives: the output line, or the failure's
// text after the quoted item on standard error ("" for an item that succeeds).
struct Item {
  std::string input;
  std::string output;
  std::string failure;
};

struct Case {
  std::vector<std::string> command;
  std::vector<Item> items;
};

// The diagnostic of a name for which UTS #46 processing recorded the codes.
std::string recorded(const std::string &codes) {
  return "XNPREP_UTS46_ERRORS_RECORDED: UTS #46 processing recorded errors (UTS46 " + codes + ")";
}

const Case cases[] = {
    {{"to-ascii"},
     {{"bücher.example", "xn--bcher-kva.example", ""},
      {"a..b", "", "IDNA_INVALID_LENGTH: Output would be too large or too small"},
      {"\u03b5\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.gr", "xn--hxargifdar.gr", ""},
      {"a_b.Example", "a_b.Example", ""},
      {"\u0221", "", "IDNA_STRINGPREP_ERROR: String preparation failed"},
      {"xn--foo\u3067", "", "IDNA_CONTAINS_ACE_PREFIX: Input already contain ACE prefix ('xn--')"},
      {"www\u3002b\u00fccher\uff0ede.", "www.xn--bcher-kva.de.", ""}}},
    {{"to-ascii", "--use-std3-ascii-rules"},
     {{"a_b", "", "IDNA_CONTAINS_NON_LDH: Non-digit/letter/hyphen in input"},
      {"-ab", "", "IDNA_CONTAINS_MINUS: Forbidden leading or trailing minus sign ('-')"},
      {"a-b.example", "a-b.example", ""}}},
    {{"to-ascii", "--allow-unassigned"}, {{"\u0221", "xn--6la", ""}}},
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

std::string describe(const Case &c) {
  std::string text;
  for (const auto &word : c.command) text += word + " ";
  return text;
}

// The expected output and diagnostics of a case; origin is "argument" or "line".
void expect_case(const Case &c, const ProcessResult &result, const std::string &origin) {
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

TEST(Tool, ConvertsArguments) {
  for (const Case &c : cases) {
    std::vector<std::string> args = c.command;
    args.push_back("--");  // items such as "-ab" are not options
    for (const Item &item : c.items) args.push_back(item.input);
    expect_case(c, run_tool(args), "argument");
  }
}

TEST(Tool, ConvertsStandardInputLineByLine) {
  for (const Case &c : cases) {
    std::string input;
    for (const Item &item : c.items) input += item.input + "\n";
    expect_case(c, run_tool(c.command, input), "line");
  }
}

TEST(Tool, AcceptsCrLfAndALastLineWithoutLineEnd) {
  const auto result = run_tool({"to-ascii"}, "b\u00fccher.example\r\n\r\nlast");
  EXPECT_EQ(result.out, "xn--bcher-kva.example\n\nlast\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

TEST(Tool, EmptyInputGivesNoOutput) {
  const auto result = run_tool({"nfkc"}, "");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.status, 0);
}

TEST(Tool, OptionsEndAtDoubleHyphen) {
  const auto result = run_tool({"to-ascii", "--", "-x", "--help"});
  EXPECT_EQ(result.out, "-x\n--help\n");
  EXPECT_EQ(result.status, 0);
}

// Every command refuses text that is not UTF-8, or holds a zero byte, with its own
// message instead of the library's code, and goes on with the next line.
TEST(Tool, RefusesInvalidUtf8AndZeroBytesInEveryCommand) {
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
    EXPECT_TRUE(result.out.starts_with("\n\n\n\n")) << name;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 5) << name;
    EXPECT_EQ(result.status, 1) << name;
  }
}

TEST(Tool, EscapesControlCharactersInDiagnostics) {
  const auto result = run_tool({"to-ascii"}, "a\x1b[31m\"\\\xC2\x85z\n");
  EXPECT_EQ(result.err,
            "xnprep: line 1: \"a\\x1B[31m\\\"\\\\\\xC2\\x85z\": IDNA_STRINGPREP_ERROR: "
            "String preparation failed\n");
}

TEST(Tool, RefusesALineBreakInsideAnArgument) {
  const auto result = run_tool({"to-ascii", "a\nb", "c"});
  EXPECT_EQ(result.out, "\nc\n");
  EXPECT_EQ(result.err,
            "xnprep: argument 1: \"a\\x0Ab\": the item holds a line break (at byte 2)\n");
  EXPECT_EQ(result.status, 1);
}

TEST(Tool, ReadsAndWritesTheLocaleCharset) {
  const std::vector<std::string> latin1 = {"CHARSET=ISO-8859-1"};
  struct {
    std::vector<std::string> command;
    std::string input, out, err;
  } locale_cases[] = {
      {{"to-ascii", "--locale"},
       "b\xFC"
       "cher.example\n",
       "xn--bcher-kva.example\n",
       ""},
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
  for (const auto &c : locale_cases) {
    const auto result = run_tool(c.command, c.input, latin1);
    EXPECT_EQ(result.out, c.out) << c.command[0];
    EXPECT_TRUE(result.err.starts_with(c.err)) << c.command[0] << ": " << result.err;
    EXPECT_EQ(result.status, c.err.empty() ? 0 : 1) << c.command[0];
  }
}

TEST(Tool, ReportsTextTheLocaleCharsetCannotHold) {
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
  std::string input, expected;
  std::size_t failures = 0;
  for (int i = 0; i < 100000; ++i) {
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
  EXPECT_TRUE(result.out == expected);
  EXPECT_EQ(static_cast<std::size_t>(std::count(result.err.begin(), result.err.end(), '\n')),
            failures);
  // The long line is shown in part.
  EXPECT_TRUE(result.err.ends_with("xnprep: line 100001: \"" + long_label.substr(0, 256) +
                                   "\"... (3145728 bytes): IDNA_INVALID_LENGTH: Output would "
                                   "be too large or too small\n"));
  EXPECT_EQ(result.status, 1);

  const auto nfkc = run_tool({"nfkc"}, long_label + "\nx");
  EXPECT_TRUE(nfkc.out == long_label + "\nx\n");
  EXPECT_EQ(nfkc.status, 0);
}

TEST(Tool, UsageErrorsExitWithStatusTwo) {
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
    const auto result = run_tool(args, "never read\n");
    std::string joined;
    for (const auto &a : args) joined += a + " ";
    EXPECT_EQ(result.status, 2) << joined;
    EXPECT_EQ(result.out, "") << joined;
    EXPECT_TRUE(result.err.starts_with("xnprep: ")) << joined;
    EXPECT_NE(result.err.find("--help'."), std::string::npos) << joined;
  }
  EXPECT_NE(run_tool({"prep", "--profile", "nameprep"}).err.find("Nameprep, KRBprep"),
            std::string::npos);
}

// The UTS #46 options: each adjusting option needs --uts46 or --whatwg, the two exclude
// each other, the IDNA2003 options go with neither, and ToUnicode has no length check.
TEST(Tool, RefusesUts46OptionsThatDoNotFit) {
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
  const auto version = run_tool({"--version"});
  EXPECT_EQ(version.out, "xnprep 1.38\n");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(run_tool({"nfkc", "--version"}).out, "xnprep 1.38\n");
}

}  // namespace
