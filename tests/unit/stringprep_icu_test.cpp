// SPDX-License-Identifier: MIT
// The shipped profiles against ICU's independent Stringprep implementation (usprep), over
// every code point and over a set of strings, in both unassigned modes: flags 0 against
// USPREP_ALLOW_UNASSIGNED and STRINGPREP_NO_UNASSIGNED against USPREP_DEFAULT.
//
// Results are compared as (outcome class, output): success with the prepared text, or the
// kind of rejection (unassigned, prohibited, bidi; ICU reports every bidi failure as one
// error).  Every disagreement must fall into one of the known classes below, each with its
// reason; anything else fails the test.
#include <gtest/gtest.h>
#include <unicode/unorm2.h>
#include <unicode/usprep.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "stringprep_icu_classes.hpp"
#include "text.hpp"

namespace xnprep_test::stringprep_icu {

// Found by argument-dependent lookup, for the names of the parameterized tests.
void PrintTo(const ProfilePair &pair, std::ostream *os) {
  *os << pair.name;
}

}  // namespace xnprep_test::stringprep_icu

namespace {

using xnprep_test::CodePoints;
using xnprep_test::describe;
using namespace xnprep_test::stringprep_icu;

class StringprepIcu : public testing::TestWithParam<ProfilePair> {
 protected:
  void SetUp() override {
    UErrorCode status = U_ZERO_ERROR;
    profile_ = usprep_openByType(GetParam().icu_type, &status);
    if (U_FAILURE(status)) GTEST_SKIP() << "ICU lacks the profile: " << u_errorName(status);
  }
  void TearDown() override {
    if (profile_ != nullptr) usprep_close(profile_);
    for (const auto &[name, count] : explained_)
      std::printf("%s: %zu explained differences: %s\n", GetParam().name, count, name);
  }

  // Compares one input in both modes; an unexplained difference fails the test.
  void compare(const CodePoints &input, bool through_utf8) {
    for (bool rejects_unassigned : {false, true}) {
      const int flags = rejects_unassigned ? STRINGPREP_NO_UNASSIGNED : 0;
      Result &mine = mine_, &theirs = theirs_;
      if (through_utf8) {
        ours_utf8(GetParam().steps, flags, input, mine);
      } else {
        ours_ucs4(GetParam().steps, flags, input, mine);
      }
      icu_prepare(profile_, rejects_unassigned ? USPREP_DEFAULT : USPREP_ALLOW_UNASSIGNED, input,
                  theirs);
      if (mine.outcome == theirs.outcome && mine.text == theirs.text) continue;
      const Comparison comparison{GetParam().name, rejects_unassigned, input, mine, theirs};
      const KnownDifference *known = known_difference_of(comparison);
      if (known != nullptr) {
        ++explained_[known->name];
        continue;
      }
      ADD_FAILURE() << GetParam().name << (rejects_unassigned ? " rejecting" : " allowing")
                    << " unassigned, input " << describe(input) << ": code " << mine.code
                    << " output " << describe(mine.text) << "; ICU "
                    << u_errorName(UErrorCode(theirs.code)) << " output " << describe(theirs.text);
      if (++failures_ >= 20) GTEST_FAIL() << "too many differences";
    }
  }

  UStringPrepProfile *profile_ = nullptr;
  Result mine_, theirs_;
  std::map<const char *, std::size_t> explained_;  // by KnownDifference::name
  int failures_ = 0;
};

// Every code point alone, through stringprep_4i.  U+0000 ends the string at the NFKC step
// (ICU prohibits it as C.2.1 where the profile lists C.2.1), and surrogate code points
// cannot reach the engine through UTF-8 (stringprep rejects them as invalid input, which
// stringprep_profile_test checks); both are left out.
TEST_P(StringprepIcu, EveryCodePoint) {
  CodePoints input(1);
  for (std::uint32_t c = 1; c <= 0x10FFFF && failures_ < 20; ++c) {
    if (c == 0xD800) c = 0xE000;
    input[0] = c;
    compare(input, false);
  }
}

// Strings: the cases of the RFC 3491 and RFC 4013 discussions, and random strings over a
// pool of code points from every table and every step's special cases.
TEST_P(StringprepIcu, Strings) {
  const CodePoints strings[] = {
      {},
      {0x0043, 0x0041, 0x0046, 0x0045},
      {0x0066, 0x0075, 0x00DF},
      {0x0130},
      {0x0143, 0x037A},
      {0x006A, 0x00AD, 0x0300, 0x200B, 0x200C, 0x200D, 0x2060, 0xFE00, 0xFEFF, 0x0062},
      {0x00DF, 0x03C2, 0x0130, 0x1E9B, 0x0345, 0x00AA},
      {0x2132},
      {0x1FB7},
      {0x01F0},
      {0x0390},
      {0x03B0},
      {0x1E96},
      {0x1F56},
      {0x0020},
      {0x00A0},
      {0x1680},
      {0x2000},
      {0x200B},
      {0x3000},
      {0x0010, 0x007F},
      {0x0085},
      {0x180E},
      {0xFEFF},
      {0x1D175},
      {0xF123},
      {0xF1234},
      {0x10F234},
      {0x8FFFE},
      {0x10FFFF},
      {0xFFFD},
      {0x2FF5},
      {0x0341},
      {0x200E},
      {0x202A},
      {0xE0001},
      {0xE0042},
      {0x0066, 0x006F, 0x006F, 0x05BE, 0x0062, 0x0061, 0x0072},
      {0x0066, 0x006F, 0x006F, 0xFD50, 0x0062, 0x0061, 0x0072},
      {0x0066, 0x006F, 0x006F, 0xFE76, 0x0062, 0x0061, 0x0072},
      {0x0627, 0x0031},
      {0x0627, 0x0031, 0x0628},
      {0x05D0, 0x0031, 0x05D1},
      // Found by the ICU fuzz target: U+07E0, unassigned in 3.2, is R in ICU's data.
      {0x05E0, 0x07E0},
      {0x0627, 0x0221, 0x0628},
      {0xE0002},
      {0x0058, 0x00AD, 0x0059},
      {0x0041, 0x0042, 0x0043, 0x00A0, 0x0044},
      {0x2168},
      {0x0049, 0x0058},
      {0x0007},
      {0x0627, 0x0031},
      {0x1100, 0x0300, 0x1161},
      {0x0B47, 0x0300, 0x0B3E},
      {0x0069, 0x0071, 0x006E, 0x002E, 0x0032, 0x0030, 0x0030, 0x0031, 0x002D, 0x0030, 0x0034},
      {0x0040, 0x002F, 0x003A, 0x0022, 0x0026, 0x0027, 0x003C, 0x003E},
      {0x3002},
      {0x33C6, 0xFB01, 0x1D400, 0xFF21},
  };
  for (const CodePoints &s : strings) compare(s, true);

  const std::uint32_t pool[] = {
      0x0041,  0x0061,  0x007A,   0x0030, 0x002D,  0x002E,  0x0020, 0x0040, 0x002F, 0x003A, 0x00DF,
      0x00C5,  0x00AA,  0x00A0,   0x00AD, 0x0130,  0x0149,  0x037A, 0x03A3, 0x03C2, 0x0300, 0x0301,
      0x0327,  0x0345,  0x0338,   0x0323, 0x0307,  0x1100,  0x1161, 0x11A8, 0xAC00, 0x0B47, 0x0B3E,
      0x05D0,  0x05D1,  0x05B0,   0x0627, 0x0628,  0x0661,  0x200E, 0x200B, 0x200C, 0x202E, 0x2FF0,
      0x0221,  0x0560,  0x10FFFF, 0xE000, 0xFFFD,  0xFB01,  0x33C6, 0x2168, 0x1680, 0x3000, 0x3002,
      0xFF21,  0x1D400, 0xE0001,  0x1806, 0xFE0F,  0x06DD,  0xFDD0, 0x2126, 0x212B, 0x1E9B, 0x1E0A,
      0x1E0C,  0x03B9,  0x1FBE,   0x0390, 0x1F80,  0x0F71,  0x0F72, 0x0F73, 0x0F80, 0x0E48, 0x0E33,
      0x1D15E, 0x2ADC,  0x0007,   0x0085, 0x20000, 0x2F800,
  };
  std::mt19937 random(3491);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
  for (int round = 0; round < 20000 && failures_ < 20; ++round) {
    CodePoints s(std::uniform_int_distribution<std::size_t>(1, 6)(random));
    for (auto &c : s) c = pool[pick(random)];
    compare(s, true);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, StringprepIcu, testing::ValuesIn(profile_pairs),
                         [](const testing::TestParamInfo<ProfilePair> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
