// SPDX-License-Identifier: MIT
// UTS #46 conformance: every line of IdnaTestV2.txt 17.0.0 through the public ToUnicode,
// ToASCII Nontransitional and ToASCII Transitional, with all checks on and then with each
// check off in turn and with all off; the verdict, the exact set of status codes and the
// value are compared.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <xnprep/uts46.h>

#include "failure_summary.hpp"
#include "idna_test_v2_file.hpp"

namespace {

using xnprep_conformance::CodePoints;
using xnprep_conformance::escaped;
using xnprep_conformance::Expectation;
using xnprep_conformance::FailureSummary;
using xnprep_conformance::IdnaTestFile;
using xnprep_conformance::IdnaTestLine;
using xnprep_conformance::parse_idna_test_line;
using xnprep_conformance::status_bit;

const IdnaTestFile &idna_test_file() {
  static const IdnaTestFile file = xnprep_conformance::read_idna_test_file(IDNA_TEST_V2_PATH);
  return file;
}

// "[B1, V3]", named by the library; a bit it has no name for shows as "bit N".
std::string describe_status(std::uint64_t status) {
  std::string text = "[";
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t mask = std::uint64_t{1} << bit;
    if ((status & mask) == 0) continue;
    if (text.size() > 1) text += ", ";
    const char *name = xnprep_uts46_error_name(mask);
    text += name != nullptr ? name : "bit " + std::to_string(bit);
  }
  return text + "]";
}

// ---- The file itself -------------------------------------------------------------------

TEST(IdnaTestV2File, EveryDataLineIsRead) {
  const IdnaTestFile &file = idna_test_file();
  for (const std::string &problem : file.unreadable) ADD_FAILURE() << problem;
  EXPECT_FALSE(file.lines.empty());
}

// A UTF-8 interface cannot be given a lone surrogate: the two lines holding U+D900 are the
// only ones left out.
TEST(IdnaTestV2File, OnlyTheLinesWithASurrogateAreSkipped) {
  std::vector<std::size_t> skipped;
  for (const auto &line : idna_test_file().skipped) {
    EXPECT_EQ(line.reason, "U+D900 is a surrogate code point, which UTF-8 cannot carry")
        << "line " << line.line_number;
    skipped.push_back(line.line_number);
  }
  EXPECT_EQ(skipped, (std::vector<std::size_t>{548, 549}));
}

TEST(IdnaTestV2File, FieldsResolveAsTheHeaderDescribes) {
  const std::uint64_t b1 = status_bit("B1"), c2 = status_bit("C2"), x4_2 = status_bit("X4_2"),
                      a4_1 = status_bit("A4_1"), a4_2 = status_bit("A4_2");
  const struct {
    const char *text;
    Expectation to_unicode, to_ascii_n, to_ascii_t;
    CodePoints source;
  } cases[] = {
      // Blank fields: toUnicode from the source, its status [], the rest from the left.
      {"abc; ; ; ; ; ;",
       {{'a', 'b', 'c'}, 0},
       {{'a', 'b', 'c'}, 0},
       {{'a', 'b', 'c'}, 0},
       {'a', 'b', 'c'}},
      {"A; a; [B1]; ; ; ;", {{'a'}, b1}, {{'a'}, b1}, {{'a'}, b1}, {'A'}},
      // An explicit [] ends the inheritance; "" is the empty text.
      {"xn--; \"\"; [X4_2]; ; [A4_1, A4_2]; ; []  # x",
       {{}, x4_2},
       {{}, a4_1 | a4_2},
       {{}, 0},
       {'x', 'n', '-', '-'}},
      {"\\u200D; ; [C2]; xn--1ug; ; \"\"; [A4_1, A4_2]",
       {{0x200D}, c2},
       {{'x', 'n', '-', '-', '1', 'u', 'g'}, c2},
       {{}, a4_1 | a4_2},
       {0x200D}},
      // Both escapes, literal UTF-8 between them; two \u escapes stay two code points.
      {"\\x{1E924}é\\u05D0; ; ; ; ; ;",
       {{0x1E924, 0xE9, 0x5D0}, 0},
       {{0x1E924, 0xE9, 0x5D0}, 0},
       {{0x1E924, 0xE9, 0x5D0}, 0},
       {0x1E924, 0xE9, 0x5D0}},
      {"a\\uD83D\\uDE00; ; ; ; ; ;",
       {{'a', 0xD83D, 0xDE00}, 0},
       {{'a', 0xD83D, 0xDE00}, 0},
       {{'a', 0xD83D, 0xDE00}, 0},
       {'a', 0xD83D, 0xDE00}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const IdnaTestLine line = parse_idna_test_line(c.text, 1);
    EXPECT_EQ(line.source, c.source);
    for (const auto &[actual, expected] :
         {std::pair{&line.to_unicode, &c.to_unicode}, std::pair{&line.to_ascii_n, &c.to_ascii_n},
          std::pair{&line.to_ascii_t, &c.to_ascii_t}}) {
      EXPECT_EQ(actual->value, expected->value);
      EXPECT_EQ(actual->status, expected->status);
    }
  }
  for (const char *malformed : {"a; ; ; ; ;", "a; ; ; ; ; ; ;", "a; ; [Q9]; ; ; ;",
                                "a; ; B1; ; ; ;", "\\u12; ; ; ; ; ;", "\\q; ; ; ; ; ;"}) {
    EXPECT_THROW(parse_idna_test_line(malformed, 1), std::invalid_argument) << malformed;
  }
}

// ---- The three operations under the seven settings -------------------------------------

struct Operation {
  const char *name;
  bool to_ascii;
  int flags;  // on top of the setting's
  Expectation IdnaTestLine::*expected;
};

const Operation operations[] = {
    {"toUnicode", false, 0, &IdnaTestLine::to_unicode},
    {"toAsciiN", true, 0, &IdnaTestLine::to_ascii_n},
    {"toAsciiT", true, XNPREP_UTS46_TRANSITIONAL, &IdnaTestLine::to_ascii_t},
};

// All checks on, less `removed`; the codes only those checks record no longer count.
struct Setting {
  const char *name;
  int removed;
  std::uint64_t dropped;
};

constexpr std::uint64_t bidi_codes = XNPREP_UTS46_ERROR_B1 | XNPREP_UTS46_ERROR_B2 |
                                     XNPREP_UTS46_ERROR_B3 | XNPREP_UTS46_ERROR_B4 |
                                     XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6;

const Setting settings[] = {
    {"Strict", 0, 0},
    {"WithoutCheckHyphens", XNPREP_UTS46_CHECK_HYPHENS,
     XNPREP_UTS46_ERROR_V2 | XNPREP_UTS46_ERROR_V3},
    {"WithoutCheckBidi", XNPREP_UTS46_CHECK_BIDI, bidi_codes},
    {"WithoutCheckJoiners", XNPREP_UTS46_CHECK_JOINERS,
     XNPREP_UTS46_ERROR_C1 | XNPREP_UTS46_ERROR_C2},
    {"WithoutStd3AsciiRules", XNPREP_UTS46_USE_STD3_ASCII_RULES, XNPREP_UTS46_ERROR_U1},
    {"WithoutVerifyDnsLength", XNPREP_UTS46_VERIFY_DNS_LENGTH,
     XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2},
    {"WithoutAllFive", XNPREP_UTS46_STRICT,
     XNPREP_UTS46_ERROR_V2 | XNPREP_UTS46_ERROR_V3 | bidi_codes | XNPREP_UTS46_ERROR_C1 |
         XNPREP_UTS46_ERROR_C2 | XNPREP_UTS46_ERROR_U1 | XNPREP_UTS46_ERROR_A4_1 |
         XNPREP_UTS46_ERROR_A4_2},
};

struct Outcome {
  int rc;
  std::uint64_t errors;
  std::optional<std::string> output;  // nullopt for a null pointer
};

Outcome run(const Operation &operation, const std::string &input, int flags) {
  char *output = nullptr;
  std::uint64_t errors = 0;
  const int rc = operation.to_ascii
                     ? xnprep_uts46_to_ascii(input.data(), input.size(), &output, flags, &errors)
                     : xnprep_uts46_to_unicode(input.data(), input.size(), &output, flags, &errors);
  Outcome outcome{rc, errors, std::nullopt};
  if (output != nullptr) outcome.output = xnprep_test::take_string(output);
  return outcome;
}

// The failures of one operation under one setting, by kind.
struct OperationFailures {
  FailureSummary verdict;       // error where none was expected, or none where one was
  FailureSummary status_set;    // right verdict, other codes
  FailureSummary value;         // the value when no error is expected
  FailureSummary value_errors;  // ToUnicode's value when errors are expected
  FailureSummary contract;      // result code, error set and output disagree

  explicit OperationFailures(const std::string &name)
      : verdict(name + ", verdict"),
        status_set(name + ", exact set of status codes (verdict right)"),
        value(name + ", value (no error expected)"),
        value_errors(name + ", value (errors expected)"),
        contract(name + ", result code against error set and output") {}

  std::vector<const FailureSummary *> all() const {
    return {&verdict, &status_set, &value, &value_errors, &contract};
  }
};

std::string describe_output(const std::optional<std::string> &output) {
  if (!output) return "(null)";
  const auto code_points = xnprep_test::well_formed_code_points(*output);
  return code_points ? escaped(*code_points) : "ill-formed UTF-8 " + xnprep_test::escaped(*output);
}

void check_line(const IdnaTestLine &line, const Operation &operation, const Setting &setting,
                OperationFailures &failures) {
  const Expectation &expectation = line.*operation.expected;
  const std::uint64_t expected = expectation.status & ~setting.dropped;
  const int flags = (XNPREP_UTS46_STRICT & ~setting.removed) | operation.flags;
  const Outcome outcome = run(operation, xnprep_test::utf8_of(line.source), flags);

  const std::string where = "line " + std::to_string(line.line_number) + " " +
                            escaped(line.source) + ": expected " + describe_status(expected) + " " +
                            escaped(expectation.value) + ", actual " +
                            describe_status(outcome.errors) + " " + describe_output(outcome.output);
  const bool errors_recorded = outcome.errors != 0;
  const int rc_wanted = errors_recorded ? XNPREP_UTS46_ERRORS_RECORDED : XNPREP_UTS46_SUCCESS;
  const bool output_wanted = !operation.to_ascii || !errors_recorded;
  if (outcome.rc != rc_wanted || outcome.output.has_value() != output_wanted)
    failures.contract.add(where + ", result code " + std::to_string(outcome.rc));

  if (errors_recorded != (expected != 0))
    failures.verdict.add(where);
  else if (outcome.errors != expected)
    failures.status_set.add(where);

  if (expected != 0 && operation.to_ascii) return;
  const auto actual_value =
      outcome.output ? xnprep_test::well_formed_code_points(*outcome.output) : std::nullopt;
  if (actual_value != expectation.value)
    (expected == 0 ? failures.value : failures.value_errors).add(where);
}

class IdnaTestV2 : public testing::TestWithParam<Setting> {};

TEST_P(IdnaTestV2, EveryLine) {
  const Setting &setting = GetParam();
  ASSERT_FALSE(idna_test_file().lines.empty());
  for (const Operation &operation : operations) {
    OperationFailures failures(std::string(setting.name) + ", " + operation.name);
    for (const IdnaTestLine &line : idna_test_file().lines)
      check_line(line, operation, setting, failures);
    for (const FailureSummary *summary : failures.all())
      EXPECT_EQ(summary->count(), 0u) << summary->report();
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, IdnaTestV2, testing::ValuesIn(settings),
                         [](const testing::TestParamInfo<Setting> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
