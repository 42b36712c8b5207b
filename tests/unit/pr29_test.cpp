// SPDX-License-Identifier: MIT
// The PR#29 check: the compositions it knows, strings it flags and passes, its entry
// points and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <xnprep/pr29.h>

#include "pr29/tables/pr29_tables.hpp"
#include "pr29_reference.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::copy_terminated;
using xnprep_test::describe;
using xnprep_test::utf8_of;

CodePoints span(std::uint32_t first, std::uint32_t last, std::uint32_t step = 1) {
  CodePoints v;
  for (std::uint32_t c = first; c <= last; c += step) v.push_back(c);
  return v;
}

// The compositions of two starters in Unicode 3.2, grouped as the check groups them: a
// starter of a row and a final of the same row compose, also across a mark between them.
struct Row {
  CodePoints firsts, lasts;
};

const Row rows[] = {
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
    {span(0x1100, 0x1112), span(0x1161, 0x1175)},      // leading consonants, vowels
    {span(0xAC00, 0xD788, 28), span(0x11A8, 0x11C2)},  // syllables without and trailing consonants
};

bool compose(std::uint32_t first, std::uint32_t last) {
  for (const Row &row : rows)
    if (std::ranges::count(row.firsts, first) != 0 && std::ranges::count(row.lasts, last) != 0)
      return true;
  return false;
}

// The values next to the members that are no members themselves.
CodePoints neighbours(const CodePoints &members) {
  CodePoints out;
  for (const std::uint32_t c : members)
    for (const std::uint32_t n : {c - 1, c + 1})
      if (std::ranges::count(members, n) == 0) out.push_back(n);
  return out;
}

pr29_rc check(std::initializer_list<std::uint32_t> text) {
  return pr29_8z(utf8_of(text).c_str());
}

constexpr std::uint32_t acute = 0x0301;  // a mark of class 230

TEST(Pr29Tables, EveryPairOfEveryRowIsFlaggedAcrossAMarkOnly) {
  for (const Row &row : rows) {
    for (const std::uint32_t first : row.firsts) {
      for (const std::uint32_t last : row.lasts) {
        EXPECT_EQ(check({first, acute, last}), PR29_PROBLEM) << describe({first, acute, last});
        EXPECT_EQ(check({first, last}), PR29_SUCCESS) << describe({first, last});
        EXPECT_EQ(check({last, acute, first}), PR29_SUCCESS) << describe({last, acute, first});
      }
    }
  }
}

TEST(Pr29Tables, NeighboursOfTheRowsAreFlaggedOnlyWhereTheyCompose) {
  for (const Row &row : rows) {
    for (const std::uint32_t first : neighbours(row.firsts)) {
      for (const std::uint32_t last : row.lasts) {
        EXPECT_EQ(check({first, acute, last}), compose(first, last) ? PR29_PROBLEM : PR29_SUCCESS)
            << describe({first, acute, last});
      }
    }
    for (const std::uint32_t first : row.firsts) {
      for (const std::uint32_t last : neighbours(row.lasts)) {
        EXPECT_EQ(check({first, acute, last}), compose(first, last) ? PR29_PROBLEM : PR29_SUCCESS)
            << describe({first, acute, last});
      }
    }
  }
}

TEST(Pr29Tables, MarksAreSortedAndCounted) {
  const CodePoints marks = copy_terminated(xnprep::pr29_marks);
  EXPECT_EQ(marks.size(), 327u);
  EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
  EXPECT_EQ(marks.front(), 0x0300u);
  EXPECT_EQ(marks.back(), 0x1D1ADu);
}

TEST(Pr29Check, FindsTheSequencesAndOnlyThem) {
  const struct {
    CodePoints in;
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
    EXPECT_EQ(reference::pr29_4(c.in.data(), c.in.size()), c.rc) << testing::PrintToString(c.in);
  }
}

TEST(Pr29Check, LongInputKeepsItsState) {
  CodePoints s(300000, 'x');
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
