// SPDX-License-Identifier: MIT
// The one-pass preparation of step lists made of library tables against the engine run
// step by step on copies of those tables (so that every lookup is a binary search), on
// random strings, for every shipped profile and every combination of flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "copied_profile.hpp"
#include "random_text.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::CopiedProfile;
using xnprep_test::RandomText;
using xnprep_test::utf8_of;

struct Outcome {
  int rc;
  std::string text;
  bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Outcome &o) {
  return os << "rc " << o.rc << " \"" << xnprep_test::escaped(o.text) << "\"";
}

// The engine step by step, with room for any growth.
Outcome step_by_step(const CodePoints &input, int flags, const stringprep_profile_step *steps) {
  std::vector<std::uint32_t> buffer(input.size() * 72 + 16);
  std::copy(input.begin(), input.end(), buffer.begin());
  std::size_t length = input.size();
  const int rc = stringprep_4i(buffer.data(), &length, buffer.size(), flags, steps);
  if (rc != STRINGPREP_OK) return {rc, ""};
  return {rc, utf8_of(CodePoints(buffer.begin(),
                                 buffer.begin() + static_cast<std::ptrdiff_t>(length)))};
}

Outcome in_one_pass(const CodePoints &input, int flags, const stringprep_profile_step *steps) {
  std::string buffer = utf8_of(input);
  buffer.resize(buffer.size() * 72 + 16);
  const int rc = stringprep(buffer.data(), buffer.size(), flags, steps);
  return {rc, rc == STRINGPREP_OK ? std::string(buffer.c_str()) : ""};
}

const int flag_sets[] = {0,
                         STRINGPREP_NO_UNASSIGNED,
                         STRINGPREP_NO_BIDI,
                         STRINGPREP_NO_NFKC,
                         STRINGPREP_NO_UNASSIGNED | STRINGPREP_NO_BIDI,
                         STRINGPREP_NO_UNASSIGNED | STRINGPREP_NO_NFKC | STRINGPREP_NO_BIDI};

void compare_on_random_strings(const stringprep_profile_step *steps, std::uint32_t seed) {
  const CopiedProfile copy(steps);
  RandomText random(seed);
  for (int i = 0; i < 3000; ++i) {
    const CodePoints input = random.code_points(i % 3 == 0 ? 24 : 6);
    for (const int flags : flag_sets) {
      const Outcome expected = step_by_step(input, flags, copy.steps());
      ASSERT_EQ(in_one_pass(input, flags, steps), expected)
          << "input " << xnprep_test::describe(input) << " flags " << flags;
      ASSERT_EQ(step_by_step(input, flags, steps), expected)
          << "input " << xnprep_test::describe(input) << " flags " << flags;
    }
  }
}

TEST(StringprepEquivalence, ShippedProfiles) {
  std::uint32_t seed = 1;
  for (const stringprep_profile_entry *entry = stringprep_profiles; entry->name != nullptr;
       ++entry) {
    SCOPED_TRACE(entry->name);
    compare_on_random_strings(entry->steps, seed++);
  }
}

#define TABLE(name) stringprep_rfc3454_##name, STRINGPREP_RFC3454_##name##_ROWS

TEST(StringprepEquivalence, StepListsOfTheCallers) {
  constexpr std::uint32_t not_bidi = 0xFFFFFFFD;
  // Library tables in an order of the caller's: mapped by two tables, normalized under a
  // mask, a set table used for mapping, a bidi step with a missing table.
  const stringprep_profile_step planned[] = {
      {STRINGPREP_MAP_TABLE, 0, TABLE(B_3)},
      {STRINGPREP_MAP_TABLE, not_bidi, TABLE(C_1_1)},
      {STRINGPREP_MAP_TABLE, 0, stringprep_saslprep_space_map, STRINGPREP_SASLPREP_SPACE_MAP_ROWS},
      {STRINGPREP_NFKC, not_bidi, nullptr, 0},
      {STRINGPREP_BIDI_RAL_TABLE, 0, TABLE(D_1)},
      {STRINGPREP_PROHIBIT_TABLE, 0, TABLE(C_2_1)},
      {STRINGPREP_BIDI, 0, nullptr, 0},
      {STRINGPREP_BIDI_L_TABLE, 0, TABLE(D_2)},
      {STRINGPREP_UNASSIGNED_TABLE, 0, TABLE(A_1)},
      {},
  };
  compare_on_random_strings(planned, 100);
  // Mapping after a check, and a table cut short: step by step in any case.
  const stringprep_profile_step unplanned[] = {
      {STRINGPREP_PROHIBIT_TABLE, 0, stringprep_rfc3454_C_9, 1},
      {STRINGPREP_MAP_TABLE, 0, TABLE(B_2)},
      {STRINGPREP_NFKC, 0, nullptr, 0},
      {STRINGPREP_BIDI_PROHIBIT_TABLE, 0, TABLE(C_8)},
      {STRINGPREP_BIDI, 0, nullptr, 0},
      {STRINGPREP_BIDI_RAL_TABLE, 0, TABLE(D_1)},
      {STRINGPREP_BIDI_L_TABLE, 0, TABLE(D_2)},
      {},
  };
  compare_on_random_strings(unplanned, 101);
}

}  // namespace
