// SPDX-License-Identifier: MIT
// The Unicode 3.2.0 lookups and NFKC through both public entry points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "text.hpp"
#include "unicode/nfkc.hpp"
#include "unicode/normalization_data.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::take_code_points;
using xnprep_test::utf8_of;

// The decomposition the data holds for c; none when it holds none.
CodePoints stored_decomposition(uint32_t c, bool compatibility) {
  const char *utf8 = xnprep::lookup_decomposition(c, compatibility);
  return utf8 != nullptr ? xnprep_test::code_points_of(utf8) : CodePoints{};
}

// NFKC through the UCS-4 entry point; {0xFFFFFFFF} stands for a null result.
CodePoints nfkc_ucs4(const CodePoints &input, ssize_t length) {
  uint32_t *out = stringprep_ucs4_nfkc_normalize(input.data(), length);
  return out != nullptr ? take_code_points(out) : CodePoints{0xFFFFFFFF};
}

TEST(CombiningClass, ReadsBothPageRanges) {
  const struct {
    uint32_t c;
    int expected;
  } cases[] = {
      {0x0041, 0},  {0x0300, 230}, {0x0316, 220},   {0x0327, 202},   {0x0334, 1},  {0x0345, 240},
      {0x05B0, 10}, {0x0E38, 103}, {0x3099, 8},     {0x1D165, 216},  {0xE0001, 0}, {0x2FAFF, 0},
      {0x30000, 0}, {0x110000, 0}, {0x7FFFFFFF, 0}, {0xFFFFFFFF, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(xnprep::lookup_combining_class(c.c), c.expected) << c.c;
}

TEST(Decomposition, GivesFullDecompositionsOfEitherKind) {
  const struct {
    uint32_t c;
    CodePoints canonical, compatibility;  // empty: none
  } cases[] = {
      {0x00A0, {}, {0x20}},
      {0x00A8, {}, {0x20, 0x308}},
      {0x00C5, {0x41, 0x30A}, {0x41, 0x30A}},
      {0x01D5, {0x55, 0x308, 0x304}, {0x55, 0x308, 0x304}},
      {0x0344, {0x308, 0x301}, {0x308, 0x301}},
      {0x1E9B, {0x17F, 0x307}, {0x73, 0x307}},
      {0x212B, {0x41, 0x30A}, {0x41, 0x30A}},
      {0xFB01, {}, {0x66, 0x69}},
      {0xF951, {0x964B}, {0x964B}},
      {0x2F868, {0x2136A}, {0x2136A}},
      {0x2FA1D, {0x2A600}, {0x2A600}},
      {0x009F, {}, {}},
      {0x2FA1E, {}, {}},
      {0xAC00, {}, {}},  // Hangul syllables decompose by arithmetic
      {0x0041, {}, {}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(stored_decomposition(c.c, false), c.canonical) << c.c;
    EXPECT_EQ(stored_decomposition(c.c, true), c.compatibility) << c.c;
  }
}

TEST(Composite, FollowsEveryTableAndItsExclusions) {
  const struct {
    uint32_t first, second, expected;
  } cases[] = {
      {0x0041, 0x030A, 0x00C5},  // matrix
      {0x003C, 0x0338, 0x226E},  // first character with a single pair
      {0x003C, 0x0301, 0},
      {0x0627, 0x0653, 0x0622},  // second character with a single pair
      {0x0628, 0x0653, 0},
      {0x0041, 0x0338, 0},
      {0x0B47, 0x0B3E, 0x0B4B},  // two characters of class 0
      {0x0915, 0x093C, 0},       // U+0958 is excluded from composition
      {0x0308, 0x0301, 0},       // U+0344 starts with a mark
      {0x30DB, 0x309A, 0x30DD},  // last first character of the matrix
      {0x30FD, 0x3099, 0x30FE},
      {0x1D157, 0x1D165, 0},  // excluded, and beyond the composition index
  };
  for (const auto &c : cases)
    EXPECT_EQ(xnprep::lookup_composite(c.first, c.second), c.expected)
        << std::hex << c.first << " " << c.second;
}

TEST(ComposePair, ComposesHangulByArithmetic) {
  EXPECT_EQ(xnprep::compose_pair(0x1100, 0x1161), 0xAC00u);
  EXPECT_EQ(xnprep::compose_pair(0x1112, 0x1175), 0xD788u);
  EXPECT_EQ(xnprep::compose_pair(0xAC00, 0x11A8), 0xAC01u);
  EXPECT_EQ(xnprep::compose_pair(0xD788, 0x11C2), 0xD7A3u);
  EXPECT_EQ(xnprep::compose_pair(0xAC00, 0x11A7), 0u);  // the "no trailing" base
  EXPECT_EQ(xnprep::compose_pair(0xAC01, 0x11A8), 0u);  // already has a trailing consonant
  EXPECT_EQ(xnprep::compose_pair(0x1113, 0x1161), 0u);
  EXPECT_EQ(xnprep::compose_pair(0x1100, 0x1176), 0u);
  EXPECT_EQ(xnprep::compose_pair(0x0041, 0x0300), 0x00C0u);
}

TEST(Nfkc, NormalizesTheTelltaleSequences) {
  const struct {
    CodePoints input, expected;
  } cases[] = {
      {{0x41, 0x30A}, {0xC5}},
      {{0x212B}, {0xC5}},
      {{0xFB01}, {0x66, 0x69}},
      {{0xA8}, {0x20, 0x308}},
      {{0x3300}, {0x30A2, 0x30D1, 0x30FC, 0x30C8}},
      {{0x1E9B, 0x323}, {0x1E69}},
      {{0x61, 0x327, 0x301, 0x323}, {0x1EA1, 0x327, 0x301}},
      {{0x41, 0x315, 0x300, 0x5AE}, {0xC0, 0x5AE, 0x315}},
      {{0x41, 0x301, 0x301}, {0xC1, 0x301}},  // the first acute blocks the second
      {{0x301, 0x41}, {0x301, 0x41}},
      {{0x1100, 0x1161, 0x11A8}, {0xAC01}},
      {{0xAC00, 0x11A8}, {0xAC01}},
      {{0xAC01}, {0xAC01}},
      {{0xD7A3}, {0xD7A3}},
      {{0x1100, 0x11A8}, {0x1100, 0x11A8}},
      {{0x1112, 0x1175, 0x11C2}, {0xD7A3}},
      // A class-0 character after marks still composes with the last starter.
      {{0x1100, 0x301, 0x1161}, {0xAC00, 0x301}},
      {{0x110C, 0x325, 0x1170}, {0xC934, 0x325}},
      {{0x0B47, 0x300, 0x0B3E}, {0x0B4B, 0x300}},
      // After a composition the blocking class is read two places back, here from the
      // starter: U+0DCA (class 9) is not blocked by the virama (class 9) before it.
      {{0xDD9, 0x94D, 0xDCF, 0xDCA}, {0xDDD, 0x94D}},
      {{0x958}, {0x915, 0x93C}},
      {{0x1D15E}, {0x1D157, 0x1D165}},
      {{0xF951}, {0x964B}},
      {{0x2F868}, {0x2136A}},
      {{0x2F874}, {0x5F33}},
      {{0x2F91F}, {0x43AB}},
      {{0x2F95F}, {0x7AAE}},
      {{0x2F9BF}, {0x4D57}},
      {{0xFDFA},
       {0x635, 0x644, 0x649, 0x20, 0x627, 0x644, 0x644, 0x647, 0x20, 0x639, 0x644, 0x64A, 0x647,
        0x20, 0x648, 0x633, 0x644, 0x645}},
      {{}, {}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(nfkc_ucs4(c.input, static_cast<ssize_t>(c.input.size())), c.expected);
    const std::string utf8 = utf8_of(c.input);
    char *out = stringprep_utf8_nfkc_normalize(utf8.c_str(), -1);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out, utf8_of(c.expected));
    std::free(out);
  }
}

TEST(Nfkc, StopsAtZeroAndPassesWhatHasNoData) {
  EXPECT_EQ(nfkc_ucs4({0x41, 0, 0x42}, 3), (CodePoints{0x41}));
  EXPECT_EQ(nfkc_ucs4({0x41, 0x30A, 0}, -1), (CodePoints{0xC5}));
  EXPECT_EQ(nfkc_ucs4({0x41, 0x30A}, 1), (CodePoints{0x41}));
  EXPECT_EQ(nfkc_ucs4({0xD800}, 1), (CodePoints{0xD800}));
  EXPECT_EQ(nfkc_ucs4({0x110000, 0x301}, 2), (CodePoints{0x110000, 0x301}));
  EXPECT_EQ(nfkc_ucs4({0x7FFFFFFF}, 1), (CodePoints{0x7FFFFFFF}));
  EXPECT_EQ(nfkc_ucs4({0x41, 0x80000000}, 2), (CodePoints{0xFFFFFFFF}));

  char *out = stringprep_utf8_nfkc_normalize(
      "A\xCC\x8A"
      "B",
      3);  // stops before "B"
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "\xC3\x85");
  std::free(out);
  out = stringprep_utf8_nfkc_normalize("a\0\xC2\xAA", 4);  // the zero byte ends the input
  ASSERT_NE(out, nullptr);
  EXPECT_STREQ(out, "a");
  std::free(out);
}

TEST(Nfkc, RefusesIllFormedUtf8) {
  const struct {
    const char *bytes;
    ssize_t length;
  } cases[] = {
      {"\xC0\x80", 2},     {"\xED\xA0\x80", -1}, {"\xF4\x90\x80\x80", -1},
      {"\xE2\x82\xAC", 2},  // cut in two by the length
      {"\x80", -1},        {"a\xFF", -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(stringprep_utf8_nfkc_normalize(c.bytes, c.length), nullptr) << c.bytes;
  }
}

TEST(Nfkc, OtherFormsFollowTheirSwitches) {
  const CodePoints input = {0x1E9B, 0x323, 0xFB01};
  const struct {
    xnprep::NormalizationMode mode;
    CodePoints expected;
  } cases[] = {
      {xnprep::NormalizationMode::nfd, {0x17F, 0x323, 0x307, 0xFB01}},
      {xnprep::NormalizationMode::nfc, {0x1E9B, 0x323, 0xFB01}},
      {xnprep::NormalizationMode::nfkd, {0x73, 0x323, 0x307, 0x66, 0x69}},
      {xnprep::NormalizationMode::nfkc, {0x1E69, 0x66, 0x69}},
  };
  for (const auto &c : cases) {
    uint32_t *out = xnprep::normalize_ucs4(input, c.mode);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(take_code_points(out), c.expected) << static_cast<int>(c.mode);
  }
}

}  // namespace
