// SPDX-License-Identifier: MIT
// The Stringprep engine on UCS-4 and UTF-8 buffers: capacities, hand-made step lists, the
// mask rule, the bidi step's table walk, bad input and the messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

namespace {

using Ucs4 = std::vector<std::uint32_t>;

constexpr stringprep_profile_step step(stringprep_step_kind kind, std::uint32_t mask,
                                       const stringprep_table_row *table, std::size_t rows) {
  return {kind, mask, table, rows};
}
constexpr stringprep_profile_step end_step{};

#define B_2 stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS
#define C_8 stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS
#define D_1 stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS
#define D_2 stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS

struct Result {
  int rc;
  Ucs4 text;  // the prepared string on success, the buffer's first len code points else
  bool operator==(const Result &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Result &r) {
  os << "rc " << r.rc << " {";
  for (std::uint32_t c : r.text) os << " " << std::hex << c << std::dec;
  return os << " }";
}

// stringprep_4i in a buffer of exactly `capacity` code points.
Result run_4i(const stringprep_profile_step *profile, Ucs4 input, std::size_t capacity,
              int flags = 0) {
  const std::size_t original_length = input.size();
  std::vector<std::uint32_t> buffer(std::max({capacity, input.size(), std::size_t{1}}));
  std::copy(input.begin(), input.end(), buffer.begin());
  std::size_t length = input.size();
  const int rc = stringprep_4i(buffer.data(), &length, capacity, flags, profile);
  if (rc != STRINGPREP_OK) {
    EXPECT_EQ(length, original_length);
  }
  return {rc, Ucs4(buffer.begin(), buffer.begin() + length)};
}

TEST(Stringprep4i, OneCodePointOfRoomAfterMappingAndNormalization) {
  const Ucs4 abc = {0x61, 0x62, 0x63};
  EXPECT_EQ(run_4i(stringprep_nameprep, abc, 3), (Result{STRINGPREP_TOO_SMALL_BUFFER, abc}));
  EXPECT_EQ(run_4i(stringprep_nameprep, abc, 4), (Result{STRINGPREP_OK, abc}));
  EXPECT_EQ(run_4i(stringprep_plain, abc, 3), (Result{STRINGPREP_OK, abc}));
  EXPECT_EQ(run_4i(stringprep_trace, abc, 3), (Result{STRINGPREP_OK, abc}));
  // U+00DF grows to two code points: a capacity of 2 is too small, 3 is enough.
  EXPECT_EQ(run_4i(stringprep_nameprep, {0xDF}, 2).rc, STRINGPREP_TOO_SMALL_BUFFER);
  EXPECT_EQ(run_4i(stringprep_nameprep, {0xDF}, 3), (Result{STRINGPREP_OK, {0x73, 0x73}}));
  EXPECT_EQ(run_4i(stringprep_nameprep, {}, 0).rc, STRINGPREP_TOO_SMALL_BUFFER);
  EXPECT_EQ(run_4i(stringprep_nameprep, {}, 1), (Result{STRINGPREP_OK, {}}));
}

// A step list whose second mapping undoes much of what the first made: B.2 turns U+00DF
// into "ss", then every "s" maps to nothing.
constexpr stringprep_table_row s_to_nothing[] = {{0x73, 0x73, {}}, {}};
constexpr stringprep_profile_step grow_then_shrink[] = {
    step(STRINGPREP_MAP_TABLE, 0, B_2), step(STRINGPREP_MAP_TABLE, 0, s_to_nothing, 1), end_step};

// On success the room after the result is the caller's: stringprep_4i writes nothing at or
// past the final length, stringprep_4zi nothing past the terminator, whether the string
// grew, shrank, or grew in one step and shrank in a later one.
TEST(Stringprep4i, SuccessWritesNothingPastTheResult) {
  constexpr std::uint32_t sentinel = 0xFFFFFFFF;
  const struct {
    const char *what;
    const stringprep_profile_step *profile;
    Ucs4 input;
  } cases[] = {
      {"two U+00DF grow to four s", stringprep_nameprep, {0xDF, 0xDF}},
      {"growth, then deletions", stringprep_nameprep, {0xDF, 0xAD, 0xAD, 0x61}},
      {"deletions, then growth", stringprep_nameprep, {0xAD, 0xAD, 0xFB03, 0x61}},
      {"growth by three after a deletion", stringprep_nameprep, {0x61, 0xAD, 0xFB03, 0xAD}},
      {"mapping grows, NFKC composes back", stringprep_nameprep, {0x0390, 0x61}},
      {"deletions, growth, composition", stringprep_nameprep, {0xAD, 0xAD, 0x0390}},
      {"NFKC alone shortens", stringprep_saslprep, {0x41, 0x030A, 0x62}},
      {"a later mapping shrinks", grow_then_shrink, {0xDF, 0xDF, 0x61}},
      {"nothing to map", stringprep_nameprep, {0x61, 0x62}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Ucs4 buffer(c.input.size() * 4 + 8, sentinel);
    std::copy(c.input.begin(), c.input.end(), buffer.begin());
    const Ucs4 before = buffer;
    std::size_t length = c.input.size();
    ASSERT_EQ(stringprep_4i(buffer.data(), &length, buffer.size(), 0, c.profile), STRINGPREP_OK);
    EXPECT_TRUE(std::equal(buffer.begin() + static_cast<std::ptrdiff_t>(length), buffer.end(),
                           before.begin() + static_cast<std::ptrdiff_t>(length)));

    buffer = before;
    buffer[c.input.size()] = 0;
    const Ucs4 zero_terminated = buffer;
    ASSERT_EQ(stringprep_4zi(buffer.data(), buffer.size(), 0, c.profile), STRINGPREP_OK);
    const auto end = std::find(buffer.begin(), buffer.end(), 0u) + 1;
    EXPECT_TRUE(std::equal(end, buffer.end(), zero_terminated.begin() + (end - buffer.begin())));
  }
}

TEST(Stringprep4i, NormalizationStopsAtZeroAndRejectsValuesBeyond31Bits) {
  EXPECT_EQ(run_4i(stringprep_nameprep, {0x61, 0, 0x62}, 10), (Result{STRINGPREP_OK, {0x61}}));
  EXPECT_EQ(run_4i(stringprep_nameprep, {0x61, 0x80000000}, 10).rc, STRINGPREP_NFKC_FAILED);
  EXPECT_EQ(run_4i(stringprep_nameprep, {0xFFFFFFFF}, 10).rc, STRINGPREP_NFKC_FAILED);
  // Without normalization such values are merely not in any table.
  EXPECT_EQ(run_4i(stringprep_plain, {0x80000000}, 1), (Result{STRINGPREP_OK, {0x80000000}}));
}

TEST(Stringprep4i, MaskRule) {
  const stringprep_profile_step masked_map[] = {step(STRINGPREP_MAP_TABLE, 4, B_2), end_step};
  EXPECT_EQ(run_4i(masked_map, {0x41}, 5, 0), (Result{STRINGPREP_OK, {0x61}}));
  EXPECT_EQ(run_4i(masked_map, {0x41}, 5, 4), (Result{STRINGPREP_OK, {0x41}}));
  EXPECT_EQ(run_4i(masked_map, {0x41}, 5, 3), (Result{STRINGPREP_OK, {0x61}}));

  // An NFKC step with a mask is skipped when it shares a bit with the flags, and otherwise
  // runs even under NO_NFKC: only a mask of 0 conflicts with that flag.
  const stringprep_profile_step masked_nfkc[] = {step(STRINGPREP_NFKC, 1, nullptr, 0), end_step};
  const stringprep_profile_step other_nfkc[] = {step(STRINGPREP_NFKC, 2, nullptr, 0), end_step};
  const stringprep_profile_step plain_nfkc[] = {step(STRINGPREP_NFKC, 0, nullptr, 0), end_step};
  EXPECT_EQ(run_4i(masked_nfkc, {0xFB01}, 5, STRINGPREP_NO_NFKC), (Result{0, {0xFB01}}));
  EXPECT_EQ(run_4i(other_nfkc, {0xFB01}, 5, STRINGPREP_NO_NFKC), (Result{0, {0x66, 0x69}}));
  EXPECT_EQ(run_4i(other_nfkc, {0xFB01}, 5, STRINGPREP_NO_BIDI), (Result{0, {0xFB01}}));
  EXPECT_EQ(run_4i(plain_nfkc, {0xFB01}, 5, STRINGPREP_NO_NFKC).rc, STRINGPREP_FLAG_ERROR);

  // Prohibition and BIDI steps ignore their masks.
  const stringprep_profile_step masked_prohibit[] = {
      step(STRINGPREP_PROHIBIT_TABLE, 0xFFFFFFFF, C_8), end_step};
  EXPECT_EQ(run_4i(masked_prohibit, {0x200E}, 5, 7).rc, STRINGPREP_CONTAINS_PROHIBITED);
  const stringprep_profile_step masked_bidi[] = {
      step(STRINGPREP_BIDI, 0xFFFFFFFF, nullptr, 0), step(STRINGPREP_BIDI_PROHIBIT_TABLE, 0, C_8),
      step(STRINGPREP_BIDI_RAL_TABLE, 0, D_1), step(STRINGPREP_BIDI_L_TABLE, 0, D_2), end_step};
  EXPECT_EQ(run_4i(masked_bidi, {0x5D0, 0x61}, 5, 7).rc, STRINGPREP_BIDI_BOTH_L_AND_RAL);

  // The unassigned step runs only under NO_UNASSIGNED; a mask of 0 never skips it.
  const stringprep_profile_step unassigned[] = {
      step(STRINGPREP_UNASSIGNED_TABLE, 0, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS),
      end_step};
  EXPECT_EQ(run_4i(unassigned, {0x221}, 5, 0).rc, STRINGPREP_OK);
  EXPECT_EQ(run_4i(unassigned, {0x221}, 5, 7).rc, STRINGPREP_CONTAINS_UNASSIGNED);
}

TEST(Stringprep4i, BidiStepWalksTheWholeList) {
  // The tables may stand before or after the BIDI step.
  const stringprep_profile_step tables_first[] = {
      step(STRINGPREP_BIDI_L_TABLE, 0, D_2), step(STRINGPREP_BIDI_RAL_TABLE, 0, D_1),
      step(STRINGPREP_BIDI_PROHIBIT_TABLE, 0, C_8), step(STRINGPREP_BIDI, 0, nullptr, 0), end_step};
  EXPECT_EQ(run_4i(tables_first, {0x5D0, 0x31, 0x5D1}, 5).rc, STRINGPREP_OK);
  EXPECT_EQ(run_4i(tables_first, {0x5D0, 0x31}, 5).rc, STRINGPREP_BIDI_LEADTRAIL_NOT_RAL);
  EXPECT_EQ(run_4i(tables_first, {0x5D0, 0x200E}, 5).rc, STRINGPREP_BIDI_CONTAINS_PROHIBITED);

  // A missing table is an error of the profile once the BIDI step runs, unless a
  // bidi-prohibit table has a hit first.
  const stringprep_profile_step no_ral[] = {step(STRINGPREP_BIDI, 0, nullptr, 0),
                                            step(STRINGPREP_BIDI_PROHIBIT_TABLE, 0, C_8),
                                            step(STRINGPREP_BIDI_L_TABLE, 0, D_2), end_step};
  EXPECT_EQ(run_4i(no_ral, {0x61}, 5).rc, STRINGPREP_PROFILE_ERROR);
  EXPECT_EQ(run_4i(no_ral, {0x200E}, 5).rc, STRINGPREP_BIDI_CONTAINS_PROHIBITED);
  EXPECT_EQ(run_4i(no_ral, {}, 5).rc, STRINGPREP_PROFILE_ERROR);
  // Without a BIDI step the tables are not needed.
  const stringprep_profile_step tables_only[] = {step(STRINGPREP_BIDI_L_TABLE, 0, D_2), end_step};
  EXPECT_EQ(run_4i(tables_only, {0x5D0, 0x61}, 5).rc, STRINGPREP_OK);

  // The RandALCat table of the last RandALCat row with a hit decides the first and last
  // code points.
  static constexpr stringprep_table_row only_alef[] = {{0x5D0, 0x5D0, {}}, {0, 0, {}}};
  const stringprep_profile_step two_ral[] = {
      step(STRINGPREP_BIDI, 0, nullptr, 0),    step(STRINGPREP_BIDI_PROHIBIT_TABLE, 0, C_8),
      step(STRINGPREP_BIDI_RAL_TABLE, 0, D_1), step(STRINGPREP_BIDI_RAL_TABLE, 0, only_alef, 1),
      step(STRINGPREP_BIDI_L_TABLE, 0, D_2),   end_step};
  EXPECT_EQ(run_4i(two_ral, {0x5D0, 0x5D1}, 5).rc, STRINGPREP_BIDI_LEADTRAIL_NOT_RAL);
  EXPECT_EQ(run_4i(two_ral, {0x5D1, 0x5D2}, 5).rc, STRINGPREP_OK);
  EXPECT_EQ(run_4i(two_ral, {0x5D0, 0x5D1, 0x5D0}, 5).rc, STRINGPREP_OK);
}

TEST(Stringprep4i, UnknownKindStopsAfterEarlierSteps) {
  const stringprep_profile_step list[] = {step(STRINGPREP_MAP_TABLE, 0, B_2),
                                          step(static_cast<stringprep_step_kind>(9), 0, nullptr, 0),
                                          step(STRINGPREP_PROHIBIT_TABLE, 0, C_8), end_step};
  std::uint32_t buffer[4] = {0x41, 0x42};
  std::size_t length = 2;
  EXPECT_EQ(stringprep_4i(buffer, &length, 4, 0, list), STRINGPREP_PROFILE_ERROR);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(buffer[0], 0x61u);
  EXPECT_EQ(buffer[1], 0x62u);
  // The BIDI step's walk passes over an unknown kind; the main loop stops at it.
  const stringprep_profile_step bidi_first[] = {
      step(STRINGPREP_BIDI, 0, nullptr, 0),
      step(static_cast<stringprep_step_kind>(9), 0, nullptr, 0),
      step(STRINGPREP_BIDI_PROHIBIT_TABLE, 0, C_8),
      step(STRINGPREP_BIDI_RAL_TABLE, 0, D_1),
      step(STRINGPREP_BIDI_L_TABLE, 0, D_2),
      end_step};
  EXPECT_EQ(run_4i(bidi_first, {0x5D0, 0x61}, 4).rc, STRINGPREP_BIDI_BOTH_L_AND_RAL);
  EXPECT_EQ(run_4i(bidi_first, {0x61}, 4).rc, STRINGPREP_PROFILE_ERROR);
}

// A missing step list, or a table step with rows but no table, is an error of the profile
// before any step runs, in every entry point that takes a step list; a table of no rows
// may be null.
TEST(StringprepStepLists, NullListOrTableIsAProfileError) {
  const stringprep_profile_step null_map[] = {step(STRINGPREP_MAP_TABLE, 0, B_2),
                                              step(STRINGPREP_MAP_TABLE, 0, nullptr, 3), end_step};
  const stringprep_profile_step null_prohibit[] = {step(STRINGPREP_PROHIBIT_TABLE, 0, nullptr, 1),
                                                   end_step};
  const stringprep_profile_step null_unassigned[] = {
      step(STRINGPREP_UNASSIGNED_TABLE, 0, nullptr, 2), end_step};
  const stringprep_profile_step null_bidi_table[] = {
      step(STRINGPREP_BIDI, 0, nullptr, 0), step(STRINGPREP_BIDI_PROHIBIT_TABLE, 0, C_8),
      step(STRINGPREP_BIDI_RAL_TABLE, 0, nullptr, 34), step(STRINGPREP_BIDI_L_TABLE, 0, D_2),
      end_step};
  const stringprep_profile_step empty_table[] = {step(STRINGPREP_PROHIBIT_TABLE, 0, nullptr, 0),
                                                 step(STRINGPREP_MAP_TABLE, 0, B_2), end_step};
  const struct {
    const char *list;
    const stringprep_profile_step *steps;
    int expected_rc;
  } cases[] = {
      {"null list", nullptr, STRINGPREP_PROFILE_ERROR},
      {"mapping without its table", null_map, STRINGPREP_PROFILE_ERROR},
      {"prohibition without its table", null_prohibit, STRINGPREP_PROFILE_ERROR},
      {"unassigned check without its table", null_unassigned, STRINGPREP_PROFILE_ERROR},
      {"bidi table missing", null_bidi_table, STRINGPREP_PROFILE_ERROR},
      {"null table of no rows", empty_table, STRINGPREP_OK},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.list);
    const Ucs4 input = {0x41, 0x5D0};
    const Result ucs4 = run_4i(c.steps, input, 8);
    EXPECT_EQ(ucs4.rc, c.expected_rc);
    if (c.expected_rc != STRINGPREP_OK) {
      EXPECT_EQ(ucs4.text, input);  // no step ran
    }

    std::uint32_t terminated[8] = {0x41, 0x5D0, 0};
    EXPECT_EQ(stringprep_4zi(terminated, 8, 0, c.steps), c.expected_rc);

    char utf8[16] = "A\xD7\x90";
    EXPECT_EQ(stringprep(utf8, sizeof utf8, 0, c.steps), c.expected_rc);
    if (c.expected_rc != STRINGPREP_OK) {
      EXPECT_STREQ(utf8, "A\xD7\x90");
    }
  }
}

TEST(Stringprep4zi, CountsUpToTheTerminatorWithinTheCapacity) {
  std::uint32_t abc[4] = {0x61, 0x62, 0x63, 0};
  EXPECT_EQ(stringprep_4zi(abc, 4, 0, stringprep_plain), STRINGPREP_OK);
  EXPECT_EQ(abc[3], 0u);
  std::uint32_t abc_full[3] = {0x61, 0x62, 0x63};
  EXPECT_EQ(stringprep_4zi(abc_full, 3, 0, stringprep_plain), STRINGPREP_TOO_SMALL_BUFFER);
  std::uint32_t mixed[8] = {0x41, 0xDF, 0};
  EXPECT_EQ(stringprep_4zi(mixed, 8, 0, stringprep_nameprep), STRINGPREP_OK);
  EXPECT_EQ(Ucs4(mixed, mixed + 5), (Ucs4{0x61, 0x73, 0x73, 0, 0}));
  std::uint32_t prohibited[4] = {0x61, 0x200E, 0};
  EXPECT_EQ(stringprep_4zi(prohibited, 4, 0, stringprep_nameprep), STRINGPREP_CONTAINS_PROHIBITED);
}

TEST(Stringprep, CapacityCountsTheTerminatorAndFailureLeavesTheBuffer) {
  // "\u00DF" (2 bytes) prepares to "ss" (2 bytes + terminator).
  char exact[3] = "\xC3\x9F";
  EXPECT_EQ(stringprep(exact, 2, 0, stringprep_nameprep), STRINGPREP_TOO_SMALL_BUFFER);
  EXPECT_EQ(std::memcmp(exact, "\xC3\x9F", 3), 0);
  EXPECT_EQ(stringprep(exact, 3, 0, stringprep_nameprep), STRINGPREP_OK);
  EXPECT_STREQ(exact, "ss");

  // The input is read to its terminator even beyond the capacity, which bounds the output.
  char longer[] = "ABC\xC2\xAD";
  EXPECT_EQ(stringprep(longer, 4, 0, stringprep_nameprep), STRINGPREP_OK);
  EXPECT_STREQ(longer, "abc");
  char shrunk[] = "ABC\xC2\xAD";
  EXPECT_EQ(stringprep(shrunk, 3, 0, stringprep_nameprep), STRINGPREP_TOO_SMALL_BUFFER);
  EXPECT_STREQ(shrunk, "ABC\xC2\xAD");

  char empty[1] = "";
  EXPECT_EQ(stringprep(empty, 1, 0, stringprep_nameprep), STRINGPREP_OK);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(stringprep(empty, 0, 0, stringprep_nameprep), STRINGPREP_TOO_SMALL_BUFFER);

  for (const char *bad : {"a\x80", "\xED\xA0\x80", "\xC0\x80", "\xF5\x80\x80\x80", "\xE2\x82"}) {
    std::string buffer = std::string(bad) + std::string(20, '\0');
    const std::string before = buffer;
    EXPECT_EQ(stringprep(buffer.data(), buffer.size(), 0, stringprep_plain),
              STRINGPREP_ICONV_ERROR);
    EXPECT_EQ(buffer, before);
  }
}

// A string that grows a lot by mapping needs several attempts with doubled increments.
TEST(Stringprep, RetriesWithMoreRoom) {
  std::string input, expected;
  for (int i = 0; i < 300; ++i) {
    input += "\xE3\x8F\x86";  // U+33C6: three bytes, four code points after B.2
    expected += "c\xE2\x88\x95kg";
  }
  input.resize(expected.size() + 1, '\0');
  EXPECT_EQ(stringprep(input.data(), input.size(), 0, stringprep_nameprep), STRINGPREP_OK);
  EXPECT_EQ(std::string(input.c_str()), expected);
}

TEST(StringprepStrerror, EveryCode) {
  const struct {
    int rc;
    const char *text;
  } cases[] = {
      {STRINGPREP_OK, "Success"},
      {STRINGPREP_CONTAINS_UNASSIGNED, "Forbidden unassigned code points in input"},
      {STRINGPREP_CONTAINS_PROHIBITED, "Prohibited code points in input"},
      {STRINGPREP_BIDI_BOTH_L_AND_RAL, "Conflicting bidirectional properties in input"},
      {STRINGPREP_BIDI_LEADTRAIL_NOT_RAL, "Malformed bidirectional string"},
      {STRINGPREP_BIDI_CONTAINS_PROHIBITED, "Prohibited bidirectional code points in input"},
      {STRINGPREP_TOO_SMALL_BUFFER, "Output would exceed the buffer space provided"},
      {STRINGPREP_PROFILE_ERROR, "Error in stringprep profile definition"},
      {STRINGPREP_FLAG_ERROR, "Flag conflict with profile"},
      {STRINGPREP_UNKNOWN_PROFILE, "Unknown profile"},
      {STRINGPREP_ICONV_ERROR, "Character encoding conversion error"},
      {STRINGPREP_NFKC_FAILED, "Unicode normalization failed (internal error)"},
      {STRINGPREP_MALLOC_ERROR, "Cannot allocate memory"},
      {6, "Unknown error"},
      {-1, "Unknown error"},
      {99, "Unknown error"},
      {202, "Unknown error"},
  };
  for (const auto &c : cases) EXPECT_STREQ(stringprep_strerror(c.rc), c.text) << c.rc;
}

}  // namespace
