// SPDX-License-Identifier: MIT
// The per-code-point properties against the tables and the normalization data they are
// derived from, over every code point.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xnprep/stringprep.h>

#include "stringprep/library_tables.hpp"
#include "stringprep/stringprep_tables.hpp"
#include "unicode/nfkc.hpp"
#include "unicode/normalization_data.hpp"

namespace {

using namespace xnprep;

constexpr std::uint32_t last_code_point = 0x10FFFF;

// Each library table's bit in the per-code-point flags must be set exactly when a binary search
// over that table's rows finds the code point.
TEST(CodePointProperties, TableBitsAndRowsAgreeWithTheBinarySearch) {
  for (std::size_t t = 0; t < std::size(library_tables); ++t) {
    const LibraryTableEntry &table = library_tables[t];
    const std::uint32_t bit = table_bit(static_cast<LibraryTable>(t));
    // Running two past the last code point also checks that values outside Unicode carry no table
    // bit.
    for (std::uint32_t c = 0; c <= last_code_point + 2; ++c) {
      const CodePointProperties &p = code_point_properties(c);
      const std::ptrdiff_t row = stringprep_table_lookup(c, table.rows, table.row_count);
      ASSERT_EQ((p.flags & bit) != 0, row >= 0) << "table " << t << " U+" << std::hex << c;
      // A negative mapping_slot means the table keeps no row index, so only tables with a slot are
      // checked for the stored row number.
      if (row >= 0 && table.mapping_slot >= 0) {
        ASSERT_EQ(p.mapping_rows[table.mapping_slot], row)
            << "table " << t << " U+" << std::hex << c;
      }
    }
  }
  // Values far beyond the range, up to the largest 32-bit value, must still give empty flags
  // rather than some other entry.
  for (std::uint32_t c : {0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    EXPECT_EQ(code_point_properties(c).flags, 0u);
}

TEST(CodePointProperties, RecognizesOnlyWholeLibraryTables) {
  for (std::size_t t = 0; t < std::size(library_tables); ++t) {
    EXPECT_EQ(library_table_of(library_tables[t].rows, library_tables[t].row_count),
              static_cast<LibraryTable>(t));
    // A table is recognized only with its full row count; dropping one row gives
    // LibraryTable::count, the "no table" result.
    EXPECT_EQ(library_table_of(library_tables[t].rows, library_tables[t].row_count - 1),
              LibraryTable::count);
  }
  // Equal rows at another address are not recognized, so recognition goes by the table's pointer
  // and not by its contents.
  const std::vector<stringprep_table_row> copy(
      stringprep_rfc3454_B_2, stringprep_rfc3454_B_2 + STRINGPREP_RFC3454_B_2_ROWS + 1);
  EXPECT_EQ(library_table_of(copy.data(), STRINGPREP_RFC3454_B_2_ROWS), LibraryTable::count);
}

TEST(CodePointProperties, CombiningClassAndNfkcBits) {
  // Characters that some other character composes with: table compositions and Hangul.
  std::vector<std::uint32_t> firsts;
  for (std::uint32_t c = 0; c <= 0x30FF; ++c) {
    const int index = lookup_compose_index(c);
    if (index >= 1 && index < 357) firsts.push_back(c);
  }
  for (std::uint32_t c = 0x1100; c <= 0x1112; ++c) firsts.push_back(c);
  // Stepping by 28 from U+AC00 visits only syllables without a trailing consonant, the ones a
  // trailing jamo can still join.
  for (std::uint32_t c = 0xAC00; c <= 0xD7A3; c += 28) firsts.push_back(c);

  for (std::uint32_t c = 1; c <= last_code_point; ++c) {
    const CodePointProperties &p = code_point_properties(c);
    ASSERT_EQ(p.combining_class, lookup_combining_class(c)) << std::hex << c;
    const bool quiet = (p.flags & nfkc_quiet_bit) != 0;
    const bool self_composed = (p.flags & nfkc_self_composed_bit) != 0;
    ASSERT_FALSE(quiet && self_composed) << std::hex << c;
    // For example, 'a' is quiet with class 0 and so a stable starter, and U+00E9 is self-composed
    // and so one too.
    ASSERT_EQ((p.flags & nfkc_stable_starter_bit) != 0,
              self_composed || (quiet && p.combining_class == 0))
        << std::hex << c;
    if (!quiet && !self_composed) continue;
    // Either bit promises that NFKC leaves the lone code point unchanged, giving it back followed
    // by a zero; the caller frees the result.
    std::uint32_t *normalized = stringprep_ucs4_nfkc_normalize(&c, 1);
    ASSERT_NE(normalized, nullptr);
    EXPECT_TRUE(normalized[0] == c && normalized[1] == 0) << std::hex << c;
    std::free(normalized);
    if (quiet) {
      ASSERT_EQ(lookup_decomposition(c, true), nullptr) << std::hex << c;
      ASSERT_FALSE(c >= 0xAC00 && c <= 0xD7A3);
    } else {
      ASSERT_EQ(p.combining_class, 0) << std::hex << c;
    }
    // A quiet character must never be the second half of a composition with any collected first
    // character.
    if (quiet && c <= 0x30FF) {
      for (const std::uint32_t first : firsts)
        ASSERT_EQ(compose_pair(first, c), 0u) << std::hex << first << " " << c;
    }
  }
  // Letters, digits and the Hangul syllables are stable; marks and compatibility
  // characters need normalizing.
  EXPECT_TRUE(code_point_properties('a').flags & nfkc_quiet_bit);
  EXPECT_TRUE(code_point_properties(0x3B1).flags & nfkc_quiet_bit);
  // U+00E9 and U+AC01 decompose but recompose to themselves.
  EXPECT_TRUE(code_point_properties(0xE9).flags & nfkc_self_composed_bit);
  EXPECT_TRUE(code_point_properties(0xAC01).flags & nfkc_self_composed_bit);
  // A combining mark, conjoining jamo and compatibility or singleton characters must carry neither
  // bit.
  for (std::uint32_t c : {0x301u, 0x1161u, 0x11A8u, 0xFB01u, 0x212Bu, 0x958u, 0xB3Eu})
    EXPECT_FALSE(code_point_properties(c).flags & (nfkc_quiet_bit | nfkc_self_composed_bit))
        << std::hex << c;
}

}  // namespace
