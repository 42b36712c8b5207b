// SPDX-License-Identifier: MIT
// The one-pass PR#29 check against the search over every triple of positions, on random
// strings that put the starters, marks and finals of two rows together.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include <xnprep/pr29.h>

#include "pr29/tables/pr29_tables.hpp"
#include "pr29_reference.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::copy_terminated;

TEST(Pr29Check, AgreesWithTheTripleSearchOnRandomStrings) {
  size_t rows = 0;
  while (xnprep::pr29_pairs[rows].first != nullptr) ++rows;
  const CodePoints marks = copy_terminated(xnprep::pr29_marks);
  const CodePoints others = {'a', 0x00E9, 0xAC01, 0x0B48, 0x4711, 0x1D165 + 1, 0xFFFFFFFF};

  std::mt19937 random(29);
  auto pick = [&](const CodePoints &from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  size_t problems = 0, clean = 0;
  for (int n = 0; n < 30000; ++n) {
    // Two rows per string, so that starters and finals of one row meet often, and finals
    // of the other row try to complete the wrong starter.
    const size_t row_a = std::uniform_int_distribution<size_t>(0, rows - 1)(random);
    const size_t row_b = std::uniform_int_distribution<size_t>(0, rows - 1)(random);
    const CodePoints starters = copy_terminated(xnprep::pr29_pairs[row_a].first);
    CodePoints finals = copy_terminated(xnprep::pr29_pairs[row_a].last);
    const CodePoints other_finals = copy_terminated(xnprep::pr29_pairs[row_b].last);
    finals.insert(finals.end(), other_finals.begin(), other_finals.end());

    CodePoints s(std::uniform_int_distribution<size_t>(0, 12)(random));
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
    const pr29_rc expected = reference::pr29_4(s.data(), s.size());
    ASSERT_EQ(pr29_4(s.data(), s.size()), expected) << "string " << n;
    (expected == PR29_PROBLEM ? problems : clean) += 1;
  }
  // Both answers must be well represented for the comparison to mean anything.
  EXPECT_GT(problems, 3000u);
  EXPECT_GT(clean, 3000u);
}

}  // namespace
