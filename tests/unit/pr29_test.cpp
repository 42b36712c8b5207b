// The PR#29 tables and check.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <xnprep/pr29.h>

#include "pr29/tables/pr29_tables.hpp"

namespace {

using Ucs4 = std::vector<uint32_t>;

Ucs4 list(const uint32_t *p) {
  Ucs4 v;
  while (*p != 0) v.push_back(*p++);
  return v;
}

Ucs4 span(uint32_t first, uint32_t last, uint32_t step = 1) {
  Ucs4 v;
  for (uint32_t c = first; c <= last; c += step) v.push_back(c);
  return v;
}

// The rows as the Unicode 3.2 compositions of two starters group them.
TEST(Pr29Tables, PairsAreTheThirteenRows) {
  const struct {
    Ucs4 first, last;
  } expected[] = {
      {{0x09C7}, {0x09BE, 0x09D7}},
      {{0x0B47}, {0x0B3E, 0x0B56, 0x0B57}},
      {{0x0BC6}, {0x0BBE, 0x0BD7}},
      {{0x0BC7}, {0x0BBE}},
      {{0x0B92}, {0x0BD7}},
      {{0x0CC6}, {0x0CC2, 0x0CD5, 0x0CD6}},
      {{0x0CBF, 0x0CCA}, {0x0CD5}},
      {{0x0D47}, {0x0D3E}},
      {{0x0D46}, {0x0D3E, 0x0D57}},
      {{0x1025}, {0x102E}},
      {{0x0DD9}, {0x0DCF, 0x0DDF}},
      {span(0x1100, 0x1112), span(0x1161, 0x1175)},
      {span(0xAC00, 0xD788, 28), span(0x11A8, 0x11C2)},
  };
  size_t rows = 0;
  while (xnprep::pr29_pairs[rows].first != nullptr) ++rows;
  ASSERT_EQ(rows, std::size(expected));
  for (size_t r = 0; r < rows; ++r) {
    EXPECT_EQ(list(xnprep::pr29_pairs[r].first), expected[r].first) << "row " << r + 1;
    EXPECT_EQ(list(xnprep::pr29_pairs[r].last), expected[r].last) << "row " << r + 1;
  }
  EXPECT_EQ(expected[12].first.size(), 399u);
}

TEST(Pr29Tables, MarksAreSortedAndCounted) {
  const Ucs4 marks = list(xnprep::pr29_marks);
  EXPECT_EQ(marks.size(), 327u);
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
  EXPECT_EQ(marks.front(), 0x0300u);
  EXPECT_EQ(marks.back(), 0x1D1ADu);
}

// The check as a direct search over every triple of positions i < j < k: a starter of
// some row, then a mark, then a final character of that same row.  Kept here as the
// reference that the one-pass check must agree with.
bool in_list(const uint32_t *list, uint32_t c) {
  for (; *list != 0; ++list)
    if (*list == c) return true;
  return false;
}

pr29_rc reference_check(const uint32_t *in, size_t len) {
  for (size_t i = 0; i < len; ++i) {
    const xnprep::pr29_row *row = xnprep::pr29_pairs;
    while (row->first != nullptr && !in_list(row->first, in[i])) ++row;
    if (row->first == nullptr) continue;
    for (size_t j = i + 1; j < len; ++j) {
      if (!in_list(xnprep::pr29_marks, in[j])) continue;
      for (size_t k = j + 1; k < len; ++k)
        if (in_list(row->last, in[k])) return PR29_PROBLEM;
    }
  }
  return PR29_SUCCESS;
}

TEST(Pr29Check, AgreesWithTheTripleSearchOnRandomStrings) {
  size_t rows = 0;
  while (xnprep::pr29_pairs[rows].first != nullptr) ++rows;
  const Ucs4 marks = list(xnprep::pr29_marks);
  const Ucs4 others = {'a', 0x00E9, 0xAC01, 0x0B48, 0x4711, 0x1D165 + 1, 0xFFFFFFFF};

  std::mt19937 random(29);
  auto pick = [&](const Ucs4 &from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  size_t problems = 0, clean = 0;
  for (int n = 0; n < 30000; ++n) {
    // Two rows per string, so that starters and finals of one row meet often, and finals
    // of the other row try to complete the wrong starter.
    const size_t row_a = std::uniform_int_distribution<size_t>(0, rows - 1)(random);
    const size_t row_b = std::uniform_int_distribution<size_t>(0, rows - 1)(random);
    const Ucs4 starters = list(xnprep::pr29_pairs[row_a].first);
    Ucs4 finals = list(xnprep::pr29_pairs[row_a].last);
    const Ucs4 other_finals = list(xnprep::pr29_pairs[row_b].last);
    finals.insert(finals.end(), other_finals.begin(), other_finals.end());

    Ucs4 s(std::uniform_int_distribution<size_t>(0, 12)(random));
    for (auto &c : s) {
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
          c = pick(starters);
          break;
        case 1:
          c = pick(marks);
          break;
        case 2:
          c = pick(finals);
          break;
        default:
          c = pick(others);
          break;
      }
    }
    const pr29_rc expected = reference_check(s.data(), s.size());
    ASSERT_EQ(pr29_4(s.data(), s.size()), expected) << "string " << n;
    (expected == PR29_PROBLEM ? problems : clean) += 1;
  }
  // Both answers must be well represented for the comparison to mean anything.
  EXPECT_GT(problems, 3000u);
  EXPECT_GT(clean, 3000u);
}

TEST(Pr29Check, FindsTheSequencesAndOnlyThem) {
  const struct {
    Ucs4 in;
    pr29_rc rc;
  } cases[] = {
      {{}, PR29_SUCCESS},
      {{0x1100, 0x0300, 0x1161}, PR29_PROBLEM},
      {{0x1100, 0x1161}, PR29_SUCCESS},          // no mark between them
      {{0x1100, 0x1161, 0x0300}, PR29_SUCCESS},  // the mark comes after the vowel
      {{0x0300, 0x1100, 0x1161}, PR29_SUCCESS},  // the mark comes before the starter
      {{0xAC00, 0x0301, 0x11A8}, PR29_PROBLEM},
      {{0xD788, 0x0301, 0x11C2}, PR29_PROBLEM},
      {{0xAC01, 0x0301, 0x11A8}, PR29_SUCCESS},  // AC01 has a trailing consonant already
      {{0xAC00, 0x0301, 0x1161}, PR29_SUCCESS},  // a vowel does not compose with AC00
      {{0x09C7, 0x0334, 0x09BE}, PR29_PROBLEM},  // a mark of class 1
      {{0x09C7, 0x0041, 0x0334, 0x0062, 0x09D7}, PR29_PROBLEM},
      {{0x0B47, 0x0300, 0x0BBE}, PR29_SUCCESS},  // 0BBE composes with 0BC6 and 0BC7 only
      {{0x0D46, 0x0E4B, 0x0D3E}, PR29_PROBLEM},  // 0E4B has class 107
      {{0x0CCA, 0x0300, 0x0CD5}, PR29_PROBLEM},
      {{0x0CBF, 0x1D1AD, 0x0CD5}, PR29_PROBLEM},
      {{0x0CC6, 0x0300, 0x0CC2}, PR29_PROBLEM},
      {{0x0CCA, 0x0300, 0x0CC2}, PR29_SUCCESS},
      {{0x0DD9, 0x0300, 0x0300, 0x0DDF}, PR29_PROBLEM},
      {{0x1025, 0x302A, 0x102E}, PR29_PROBLEM},
      {{0x1100, 0x0300, 0x0000, 0x1161}, PR29_PROBLEM},  // a zero is an ordinary code point
      {{'a', 'b', 'c'}, PR29_SUCCESS},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(pr29_4(c.in.data(), c.in.size()), c.rc) << testing::PrintToString(c.in);
    EXPECT_EQ(reference_check(c.in.data(), c.in.size()), c.rc) << testing::PrintToString(c.in);
  }
}

TEST(Pr29Check, LongInputKeepsItsState) {
  Ucs4 s(300000, 'x');
  s[0] = 0x0B92;
  s[150000] = 0x0334;
  EXPECT_EQ(pr29_4(s.data(), s.size()), PR29_SUCCESS);
  s.back() = 0x0BD7;
  EXPECT_EQ(pr29_4(s.data(), s.size()), PR29_PROBLEM);
  s[150000] = 'x';
  EXPECT_EQ(pr29_4(s.data(), s.size()), PR29_SUCCESS);
}

TEST(Pr29Check, ZeroTerminatedStopsAtTheZero) {
  const uint32_t split[] = {0x1100, 0x0000, 0x0300, 0x1161, 0};
  EXPECT_EQ(pr29_4z(split), PR29_SUCCESS);
  EXPECT_EQ(pr29_4(split, 4), PR29_PROBLEM);  // with a length, the zero is just skipped
  const uint32_t whole[] = {0x1100, 0x0300, 0x1161, 0};
  EXPECT_EQ(pr29_4z(whole), PR29_PROBLEM);
  const uint32_t empty[] = {0};
  EXPECT_EQ(pr29_4z(empty), PR29_SUCCESS);
}

TEST(Pr29Check, Utf8Input) {
  const struct {
    const char *utf8;
    pr29_rc rc;
  } cases[] = {
      {"", PR29_SUCCESS},
      {"\xE1\x84\x80\xCC\x80\xE1\x85\xA1", PR29_PROBLEM},          // U+1100 U+0300 U+1161
      {"\xEA\xB0\x80\xF0\x9D\x85\xA5\xE1\x86\xA8", PR29_PROBLEM},  // U+AC00 U+1D165 U+11A8
      {"\xE1\x84\x80\xE1\x85\xA1\xCC\x80", PR29_SUCCESS},
      {"caf\xC3\xA9", PR29_SUCCESS},
      {"\xC3", PR29_STRINGPREP_ERROR},
      {"\xE1\x84\x80\xCC\x80\xC0\x80", PR29_STRINGPREP_ERROR},
      {"\xED\xA0\x80", PR29_STRINGPREP_ERROR},
      {"\xF4\x90\x80\x80", PR29_STRINGPREP_ERROR},
  };
  for (const auto &c : cases) EXPECT_EQ(pr29_8z(c.utf8), c.rc) << c.utf8;
}

TEST(Pr29Strerror, MessagesOfEveryCode) {
  EXPECT_STREQ(pr29_strerror(PR29_SUCCESS), "Success");
  EXPECT_STREQ(pr29_strerror(PR29_PROBLEM),
               "String not idempotent under Unicode NFKC normalization");
  EXPECT_STREQ(pr29_strerror(PR29_STRINGPREP_ERROR), "String preparation failed");
  EXPECT_STREQ(pr29_strerror(3), "Unknown error");
  EXPECT_STREQ(pr29_strerror(-1), "Unknown error");
}

}  // namespace
