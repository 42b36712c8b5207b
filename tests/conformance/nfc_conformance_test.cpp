// SPDX-License-Identifier: MIT
// NFC on Unicode 17.0 against NormalizationTest.txt 17.0.0: the NFC invariants of every
// line of the file, and every code point the character-by-character section does not list
// (surrogates included) left unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "failure_summary.hpp"
#include "support/small_buffer.hpp"
#include "text.hpp"
#include "unicode/current_unicode.hpp"

namespace {

using xnprep_conformance::FailureSummary;
using xnprep_test::CodePoints;
using xnprep_test::describe;

// The five columns of a line: source, NFC, NFD, NFKC, NFKD.
struct NormalizationLine {
  std::size_t line_number;
  bool character_by_character;  // in the section that lists single code points
  // The columns are indexed 0 to 4 for c1 to c5.
  CodePoints columns[5];
};

struct NormalizationFile {
  std::vector<NormalizationLine> lines;
  // This holds one message per line that could not be read, or one for a file that could not be
  // opened.
  std::vector<std::string> unreadable;
};

// A column is space-separated hex code points. stoul throws on text that is not hex, and the
// reader catches that.
CodePoints parse_column(const std::string &column) {
  CodePoints out;
  std::istringstream in(column);
  std::string hex;
  while (in >> hex) out.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
  return out;
}

NormalizationFile read_normalization_file() {
  NormalizationFile file;
  std::ifstream in(NORMALIZATION_TEST_PATH);
  // If the file did not open, the loop below reads nothing, leaving only this message.
  if (!in) file.unreadable.push_back("cannot open " NORMALIZATION_TEST_PATH);
  std::string text;
  bool character_by_character = false;
  for (std::size_t line_number = 1; std::getline(in, text); ++line_number) {
    // Comments are cut before the blank test, so a comment-only line is skipped.
    text = text.substr(0, text.find('#'));
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (text[0] == '@') {
      // Each part header sets the section flag afresh: only @Part1 turns it on, and any later
      // header turns it off.
      character_by_character = text.rfind("@Part1", 0) == 0;
      continue;
    }
    NormalizationLine line{line_number, character_by_character, {}};
    std::istringstream fields(text);
    std::string column;
    int k = 0;
    try {
      // At most five ';'-separated columns are read, and anything after a fifth ';' is ignored.
      for (; k < 5 && std::getline(fields, column, ';'); ++k)
        line.columns[k] = parse_column(column);
    } catch (const std::exception &error) {
      file.unreadable.push_back("line " + std::to_string(line_number) + ": " + error.what());
      continue;
    }
    // A line with fewer than five columns, or with an empty source column, is counted as
    // unreadable.
    if (k < 5 || line.columns[0].empty()) {
      file.unreadable.push_back("line " + std::to_string(line_number) + ": not five columns");
      continue;
    }
    file.lines.push_back(line);
  }
  return file;
}

const NormalizationFile &normalization_file() {
  // The file is read once, on first use, and shared by every test here.
  static const NormalizationFile file = read_normalization_file();
  return file;
}

// NFC of `text`; nullopt when the function reports failure.
std::optional<CodePoints> nfc(const CodePoints &text) {
  xnprep::CodePointBuffer out;
  // The span views the vector's code points without copying. A failure becomes nullopt, which
  // equals no expected column.
  if (!xnprep::current_unicode::nfc(std::span<const std::uint32_t>(text), out)) return std::nullopt;
  return CodePoints(out.begin(), out.end());
}

std::string describe_result(const std::optional<CodePoints> &result) {
  return result ? "(" + describe(*result) + ")" : "failure";
}

TEST(NormalizationTestFile, EveryDataLineIsRead) {
  for (const std::string &problem : normalization_file().unreadable) ADD_FAILURE() << problem;
  EXPECT_FALSE(normalization_file().lines.empty());
}

// c2 == NFC(c1) == NFC(c2) == NFC(c3) and c4 == NFC(c4) == NFC(c5), on every line.
TEST(NfcConformance, EveryLineOfNormalizationTest) {
  ASSERT_FALSE(normalization_file().lines.empty());
  FailureSummary failures("NFC invariants of NormalizationTest.txt");
  const struct {
    int column;
    int expected;
  } invariants[] = {{0, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 3}};
  for (const NormalizationLine &line : normalization_file().lines) {
    for (const auto &invariant : invariants) {
      const CodePoints &expected = line.columns[invariant.expected];
      const auto actual = nfc(line.columns[invariant.column]);
      if (actual != expected) {
        // Column numbers are shown one-based, as c1 to c5.
        failures.add("line " + std::to_string(line.line_number) + ": NFC(c" +
                     std::to_string(invariant.column + 1) + " = " +
                     describe(line.columns[invariant.column]) + ") = " + describe_result(actual) +
                     ", expected c" + std::to_string(invariant.expected + 1) + " = " +
                     describe(expected));
      }
    }
  }
  EXPECT_EQ(failures.count(), 0u) << failures.report();
}

// Every code point the character-by-character section does not list is its own NFC.
TEST(NfcConformance, UnlistedCodePointsAreUnchanged) {
  ASSERT_FALSE(normalization_file().lines.empty());
  // One flag per code point from U+0000 to U+10FFFF.
  std::vector<bool> listed(0x110000);
  for (const NormalizationLine &line : normalization_file().lines) {
    // Only single-code-point sources in Part 1 count as listed. at() throws for a value beyond
    // U+10FFFF instead of writing past the end.
    if (line.character_by_character && line.columns[0].size() == 1)
      listed.at(line.columns[0][0]) = true;
  }
  FailureSummary failures("NFC of code points not listed in NormalizationTest.txt");
  // Every code point, surrogates included, is tried as a one-element text, and each unlisted one
  // must come back as itself.
  for (std::uint32_t c = 0; c < 0x110000; ++c) {
    if (listed[c]) continue;
    const auto actual = nfc({c});
    if (actual != CodePoints{c})
      failures.add("NFC(" + describe({c}) + ") = " + describe_result(actual));
  }
  EXPECT_EQ(failures.count(), 0u) << failures.report();
}

}  // namespace
