// SPDX-License-Identifier: MIT
// The UTF-8 entry point and preparation by name prepare once, with the room each step
// needs; here they are compared with the retry loops that prepare again with more room
// until it suffices, on many random strings of characters that grow, shrink, normalize
// and get refused, under every named profile and random step lists, flags and capacities.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "stringprep_reference.hpp"

namespace {

std::string random_text(std::mt19937 &random) {
  static const std::uint32_t alphabet[] = {
      'a',    'B',    ' ',    '@',    0x00DF, 0x00AD,  0x0130, 0x033C6, 0xFDFA, 0x0301, 0x0316,
      0x1100, 0x1161, 0x11A8, 0xAC00, 0x05D0, 0x0627,  0x0031, 0x200E,  0x0221, 0xE000, 0x00A0,
      0x200B, 0x037A, 0xFB01, 0x3000, 0x2FF0, 0x1D15E, 0x0007, 0xFFFD,  0x2160, 0x1E9B, 0x10FFFF};
  std::string text;
  const std::size_t length = random() % 12;
  for (std::size_t i = 0; i < length; ++i) {
    // Six bytes hold any sequence the converter writes; its return value n is the number of bytes
    // appended.
    char utf8[6];
    const int n = stringprep_unichar_to_utf8(alphabet[random() % std::size(alphabet)], utf8);
    text.append(utf8, static_cast<std::size_t>(n));
  }
  if (random() % 20 == 0) text += "\xC0\x80";  // invalid UTF-8
  return text;
}

// A step list drawn from the public tables, any kind, the masks that matter.
std::vector<stringprep_profile_step> random_steps(std::mt19937 &random) {
  // Each table travels with its row count. Any kind may receive any table, so unusual pairings
  // such as a mapping step over a bidi table are exercised too.
  static const std::pair<const stringprep_table_row *, std::size_t> tables[] = {
      {stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS},
      {stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
      {stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
      {stringprep_rfc3454_B_3, STRINGPREP_RFC3454_B_3_ROWS},
      {stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS},
      {stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS},
      {stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS},
      {stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS},
      {stringprep_saslprep_space_map, STRINGPREP_SASLPREP_SPACE_MAP_ROWS},
  };
  static const std::uint32_t masks[] = {0, 0xFFFFFFFD, 0xFFFFFFFB, 1};
  std::vector<stringprep_profile_step> steps;
  // With a count of zero the list holds only the terminator, so an empty profile is compared as
  // well.
  const std::size_t count = random() % 8;
  for (std::size_t i = 0; i < count; ++i) {
    // Kinds are drawn from 1 to 8 because 0 ends the list, as the terminating entry below shows.
    const auto kind = static_cast<stringprep_step_kind>(1 + random() % 8);
    const auto &table = tables[random() % std::size(tables)];
    steps.push_back({kind, masks[random() % 4], table.first, table.second});
  }
  steps.push_back({static_cast<stringprep_step_kind>(0), 0, nullptr, 0});
  return steps;
}

// Each round runs the one-pass preparation and the reference retry loop on identical buffers and
// requires the same return code and the same contents of the whole buffer. The bytes past the
// terminator start as '#', so a write beyond the result shows up as a difference even when the
// call fails.
TEST(StringprepMethods, Utf8EntryPointPreparesLikeTheRetryLoop) {
  std::mt19937 random(4);
  for (int round = 0; round < 30000; ++round) {
    const std::string text = random_text(random);
    const int flags = static_cast<int>(random() % 8);
    std::vector<stringprep_profile_step> custom;
    const stringprep_profile_step *profile;
    if (random() % 3 == 0) {
      custom = random_steps(random);
      profile = custom.data();
    } else {
      // This picks one of the first nine entries of the named profiles.
      profile = stringprep_profiles[random() % 9].steps;
    }
    // The maxlen value is often below the text length plus its terminator. The buffer is still
    // sized to at least that, so the copy of the text always fits whatever room is claimed.
    const std::size_t maxlen = random() % (4 * text.size() + 8);
    std::vector<char> got(std::max(text.size() + 1, maxlen), '#');
    std::memcpy(got.data(), text.c_str(), text.size() + 1);
    std::vector<char> expected = got;
    const stringprep_rc rc = stringprep(got.data(), maxlen, flags, profile);
    ASSERT_EQ(rc, reference::stringprep(expected.data(), maxlen, flags, profile))
        << text << " maxlen " << maxlen << " flags " << flags;
    ASSERT_EQ(got, expected) << text;
  }
}

TEST(StringprepMethods, PreparationByNameGivesWhatTheRetryLoopGives) {
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random_text(random);
    const int flags = static_cast<int>(random() % 8);
    const char *name = stringprep_profiles[random() % 9].name;
    // Both outputs are allocated by the calls and freed after the comparison. Their texts are
    // compared only on success.
    char *got = nullptr, *expected = nullptr;
    const stringprep_rc rc = stringprep_profile(text.c_str(), &got, name, flags);
    ASSERT_EQ(rc, reference::stringprep_profile(text.c_str(), &expected, name, flags)) << text;
    if (rc == STRINGPREP_OK) {
      EXPECT_STREQ(got, expected) << text;
    }
    std::free(got);
    std::free(expected);
  }
}

}  // namespace
