// SPDX-License-Identifier: MIT
// The one-pass mapping step against a direct transcription of the step-by-step algorithm
// (one overlapping move of the tail and one capacity check per replacement), on random
// strings, tables and capacities: same code, same length and the same code points.  The
// step writes nothing at or past the length of its result, and nothing on failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <xnprep/stringprep.h>

#include "stringprep/library_tables.hpp"
#include "stringprep/stringprep_map.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace {

using xnprep::replacement_length;

// Scan from the current position, check the room, move the tail, write the replacement,
// continue after it.  On failure the replacements made so far stay in the buffer.
stringprep_rc transcribed_map_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity,
                                   const stringprep_table_row *table, std::size_t row_count) {
  std::size_t position = 0, remaining = length;
  for (;;) {
    std::size_t p = 0;
    std::ptrdiff_t row = -1;
    while (p < remaining &&
           (row = xnprep::stringprep_table_lookup(ucs4[position + p], table, row_count)) < 0)
      ++p;
    if (row < 0) return STRINGPREP_OK;
    const std::size_t m = replacement_length(table[row]);
    if (length - 1 + m >= capacity) return STRINGPREP_TOO_SMALL_BUFFER;
    std::memmove(ucs4 + position + p + m, ucs4 + position + p + 1,
                 (remaining - p - 1) * sizeof *ucs4);
    std::memcpy(ucs4 + position + p, table[row].map, m * sizeof *ucs4);
    length = length - 1 + m;
    position += p + m;
    remaining -= p + 1;
  }
}

struct Outcome {
  int rc;
  std::vector<std::uint32_t> text;
  bool operator==(const Outcome &) const = default;
};

constexpr std::uint32_t sentinel = 0xFFFFFFFF;

using Step = stringprep_rc (*)(std::uint32_t *, std::size_t &, std::size_t,
                               const stringprep_table_row *, std::size_t);

Outcome run(Step step_function, const std::vector<std::uint32_t> &input, std::size_t capacity,
            const stringprep_table_row *table, std::size_t row_count) {
  // Exactly the stated room (or the input, if longer), so that ASan sees any overrun.
  std::vector<std::uint32_t> buffer(std::max(capacity, input.size()));
  std::copy(input.begin(), input.end(), buffer.begin());
  std::size_t length = input.size();
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(input.size()), buffer.end(), sentinel);
  const std::vector<std::uint32_t> before = buffer;
  const int rc = step_function(buffer.data(), length, capacity, table, row_count);
  // The transcription moves the tail at every replacement; only the one-pass step is held
  // to the room after its result.
  if (step_function == xnprep::map_table_step) {
    const auto kept = static_cast<std::ptrdiff_t>(rc == STRINGPREP_OK ? length : 0);
    EXPECT_TRUE(std::equal(buffer.begin() + kept, buffer.end(), before.begin() + kept))
        << "written past the result";
  }
  return {rc, {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)}};
}

// The one-pass step leaves the buffer as it was when a replacement does not fit.
Outcome untouched_on_failure(Outcome expected, const std::vector<std::uint32_t> &input) {
  if (expected.rc == STRINGPREP_TOO_SMALL_BUFFER) expected.text = input;
  return expected;
}

// A table whose rows map to 0 to 4 code points, including code points of the table itself,
// which must not be mapped again.
std::vector<stringprep_table_row> random_table(std::mt19937 &random) {
  std::vector<stringprep_table_row> rows;
  std::uint32_t next = 1;
  const int row_count = std::uniform_int_distribution<int>(1, 8)(random);
  for (int i = 0; i < row_count; ++i) {
    stringprep_table_row row{};
    row.start = next + std::uniform_int_distribution<std::uint32_t>(0, 2)(random);
    row.end = row.start + std::uniform_int_distribution<std::uint32_t>(0, 2)(random);
    const std::size_t m = std::uniform_int_distribution<std::size_t>(0, 4)(random);
    for (std::size_t k = 0; k < m; ++k)
      row.map[k] = std::uniform_int_distribution<std::uint32_t>(1, 40)(random);
    rows.push_back(row);
    next = row.end + 1;
  }
  rows.push_back({});
  return rows;
}

TEST(MapTableStep, MatchesTheStepByStepAlgorithm) {
  std::mt19937 random(3454);
  for (int round = 0; round < 20000; ++round) {
    const std::vector<stringprep_table_row> table = random_table(random);
    const std::size_t rows = table.size() - 1;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 24)(random);
    std::vector<std::uint32_t> input(length);
    for (auto &c : input) c = std::uniform_int_distribution<std::uint32_t>(1, 30)(random);
    // Capacities around the input length and the result length, including too small ones
    // and one below the input length.
    const std::size_t capacity = std::uniform_int_distribution<std::size_t>(
        length > 0 ? length - 1 : 0, length * 3 + 2)(random);
    const Outcome expected =
        untouched_on_failure(run(transcribed_map_step, input, capacity, table.data(), rows), input);
    const Outcome actual = run(xnprep::map_table_step, input, capacity, table.data(), rows);
    ASSERT_EQ(actual, expected) << "round " << round << " capacity " << capacity;
  }
}

TEST(MapTableStep, MatchesOnTheLibrarysMappingTables) {
  std::mt19937 random(4013);
  for (const xnprep::LibraryTableEntry &t : xnprep::library_tables) {
    if (t.mapping_slot < 0) continue;
    for (int round = 0; round < 2000; ++round) {
      const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 40)(random);
      std::vector<std::uint32_t> input(length);
      for (auto &c : input) {
        // Mostly code points of the table, some others.
        const auto &row =
            t.rows[std::uniform_int_distribution<std::size_t>(0, t.row_count - 1)(random)];
        c = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 0x61 : row.start;
      }
      const std::size_t capacity =
          std::uniform_int_distribution<std::size_t>(length, length * 4 + 1)(random);
      ASSERT_EQ(run(xnprep::map_table_step, input, capacity, t.rows, t.row_count),
                untouched_on_failure(
                    run(transcribed_map_step, input, capacity, t.rows, t.row_count), input));
    }
  }
}

}  // namespace
