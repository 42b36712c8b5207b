// SPDX-License-Identifier: MIT
// The Stringprep tables' shapes and particulars, and the lookups of the engine: the binary
// search and the scan of a step's table.  Membership of every code point is compared with
// independent sources by rfc3454_tables_python_peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <xnprep/stringprep.h>

#include "public_tables.hpp"
#include "stringprep/step_table.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace {

using xnprep::replacement_length;
using xnprep::stringprep_table_lookup;

// Finds a table by exact name with a linear walk over public_stringprep_tables; an unknown name
// throws std::invalid_argument, so a misspelled name in a case fails the test rather than reading
// some other table.
const NamedTable &table_named(const char *name) {
  for (const NamedTable &t : public_stringprep_tables)
    if (std::string_view(t.name) == name) return t;
  throw std::invalid_argument(name);
}

using Rows = std::vector<std::array<std::uint32_t, 2>>;

// Keeps only each row's start and end, dropping any mapping, so that whole listings compare with
// operator== and single ranges can be searched with std::find.
Rows ranges_of(const NamedTable &t) {
  Rows rows;
  for (std::size_t i = 0; i < t.row_count; ++i) rows.push_back({t.rows[i].start, t.rows[i].end});
  return rows;
}

TEST(StringprepTables, FirstAndLastRowsAndEndRow) {
  const struct {
    const char *name;
    std::size_t rows;
    std::uint32_t first_start, first_end, last_start, last_end;
  } cases[] = {
      {"A.1", 396, 0x0221, 0x0221, 0xE0080, 0xEFFFD},
      {"B.1", 27, 0x00AD, 0x00AD, 0xFEFF, 0xFEFF},
      {"B.2", 1371, 0x0041, 0x0041, 0x1D7BB, 0x1D7BB},
      {"B.3", 838, 0x0041, 0x0041, 0x10425, 0x10425},
      {"C.1.1", 1, 0x0020, 0x0020, 0x0020, 0x0020},
      {"C.1.2", 17, 0x00A0, 0x00A0, 0x3000, 0x3000},
      {"C.2.1", 2, 0x0000, 0x001F, 0x007F, 0x007F},
      {"C.2.2", 16, 0x0080, 0x009F, 0x1D173, 0x1D17A},
      {"C.3", 3, 0xE000, 0xF8FF, 0x100000, 0x10FFFD},
      {"C.4", 18, 0xFDD0, 0xFDEF, 0x10FFFE, 0x10FFFF},
      {"C.5", 1, 0xD800, 0xDFFF, 0xD800, 0xDFFF},
      {"C.6", 5, 0xFFF9, 0xFFF9, 0xFFFD, 0xFFFD},
      {"C.7", 1, 0x2FF0, 0x2FFB, 0x2FF0, 0x2FFB},
      {"C.8", 15, 0x0340, 0x0340, 0x206F, 0x206F},
      {"C.9", 2, 0xE0001, 0xE0001, 0xE0020, 0xE007F},
      {"D.1", 34, 0x05BE, 0x05BE, 0xFE76, 0xFEFC},
      {"D.2", 360, 0x0041, 0x005A, 0x100000, 0x10FFFD},
      {"nodeprep", 8, 0x0022, 0x0022, 0x0040, 0x0040},
      {"iscsi", 6, 0x0000, 0x002C, 0x3002, 0x3002},
      {"saslprep", 6, 0x00A0, 0x00A0, 0x3000, 0x3000},
  };
  for (const auto &c : cases) {
    const NamedTable &t = table_named(c.name);
    SCOPED_TRACE(c.name);
    // ASSERT rather than EXPECT: with a wrong count, the index c.rows - 1 below could run past the
    // table's end.
    ASSERT_EQ(t.row_count, c.rows);
    EXPECT_EQ(t.rows[0].start, c.first_start);
    EXPECT_EQ(t.rows[0].end, c.first_end);
    EXPECT_EQ(t.rows[c.rows - 1].start, c.last_start);
    EXPECT_EQ(t.rows[c.rows - 1].end, c.last_end);
    // Checked over the row_count rows only, the same span every lookup below is given.
    EXPECT_TRUE(xnprep::table_is_well_formed(t.rows, t.row_count));
  }
}

// The listings keep the RFC's entries apart even where they touch.
TEST(StringprepTables, EntriesAreNotMerged) {
  // Adjacent single code points such as 200C and 200D stay as separate rows; merged into
  // 200C..200D, this comparison would fail.
  EXPECT_EQ(ranges_of(table_named("C.2.2")), (Rows{{0x0080, 0x009F},
                                                   {0x06DD, 0x06DD},
                                                   {0x070F, 0x070F},
                                                   {0x180E, 0x180E},
                                                   {0x200C, 0x200C},
                                                   {0x200D, 0x200D},
                                                   {0x2028, 0x2028},
                                                   {0x2029, 0x2029},
                                                   {0x2060, 0x2060},
                                                   {0x2061, 0x2061},
                                                   {0x2062, 0x2062},
                                                   {0x2063, 0x2063},
                                                   {0x206A, 0x206F},
                                                   {0xFEFF, 0xFEFF},
                                                   {0xFFF9, 0xFFFC},
                                                   {0x1D173, 0x1D17A}}));
  EXPECT_EQ(ranges_of(table_named("C.8")), (Rows{{0x0340, 0x0340},
                                                 {0x0341, 0x0341},
                                                 {0x200E, 0x200E},
                                                 {0x200F, 0x200F},
                                                 {0x202A, 0x202A},
                                                 {0x202B, 0x202B},
                                                 {0x202C, 0x202C},
                                                 {0x202D, 0x202D},
                                                 {0x202E, 0x202E},
                                                 {0x206A, 0x206A},
                                                 {0x206B, 0x206B},
                                                 {0x206C, 0x206C},
                                                 {0x206D, 0x206D},
                                                 {0x206E, 0x206E},
                                                 {0x206F, 0x206F}}));
  const Rows c4 = ranges_of(table_named("C.4"));
  // C.4's first row is FDD0..FDEF, so rows 1 to 17 are the plane pairs: plane 1 gives 1FFFE..1FFFF
  // and plane 16 gives 10FFFE..10FFFF, the last row listed above, for 18 rows in all.
  for (std::uint32_t plane = 0; plane <= 16; ++plane)
    EXPECT_EQ(c4[plane + 1],
              (std::array<std::uint32_t, 2>{plane << 16 | 0xFFFE, plane << 16 | 0xFFFF}));
  // B.1 lists FE00..FE0F one by one; C.1.2 lists 2000..200B one by one.
  const Rows b1 = ranges_of(table_named("B.1"));
  const Rows c12 = ranges_of(table_named("C.1.2"));
  for (std::uint32_t c = 0xFE00; c <= 0xFE0F; ++c)
    EXPECT_NE(std::find(b1.begin(), b1.end(), std::array<std::uint32_t, 2>{c, c}), b1.end());
  for (std::uint32_t c = 0x2000; c <= 0x200B; ++c)
    EXPECT_NE(std::find(c12.begin(), c12.end(), std::array<std::uint32_t, 2>{c, c}), c12.end());
  // A.1, D.1 and D.2 are maximal ranges in the RFC.
  for (const char *name : {"A.1", "D.1", "D.2"}) {
    const Rows rows = ranges_of(table_named(name));
    // Each row must start at least two past the previous end. With a previous end of 05EA, a row
    // starting at 05EB would fail, since it should have been part of the same range. Sorted order
    // follows as well.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i][0], rows[i - 1][1] + 1) << name;
  }
  const Rows d2 = ranges_of(table_named("D.2"));
  // One D.2 row runs from D800 to FA2D, covering every surrogate, which the C.5 and D.2 lookups
  // below depend on.
  EXPECT_NE(std::find(d2.begin(), d2.end(), std::array<std::uint32_t, 2>{0xD800, 0xFA2D}),
            d2.end());
}

TEST(StringprepTables, MappingShapes) {
  const struct {
    const char *name;
    // Indexed by replacement_length; the counts add up to the row counts of the first test: for
    // B.2, 0 + 1210 + 133 + 27 + 1 = 1371, and for B.3, 735 + 87 + 16 = 838.
    std::array<std::size_t, 5> by_length;  // rows whose replacement has 0..4 code points
  } cases[] = {
      {"B.1", {27, 0, 0, 0, 0}},
      {"B.2", {0, 1210, 133, 27, 1}},
      {"B.3", {0, 735, 87, 16, 0}},
      {"saslprep", {0, 6, 0, 0, 0}},
  };
  for (const auto &c : cases) {
    const NamedTable &t = table_named(c.name);
    std::array<std::size_t, 5> by_length{};
    for (std::size_t i = 0; i < t.row_count; ++i) {
      ++by_length[replacement_length(t.rows[i])];
      // Mapping tables in B list one code point per row, since a range could not share one
      // replacement.
      if (std::string_view(c.name)[0] == 'B') {
        EXPECT_EQ(t.rows[i].start, t.rows[i].end);
      }
    }
    EXPECT_EQ(by_length, c.by_length) << c.name;
  }
  for (const NamedTable &t : public_stringprep_tables) {
    // Every table other than the B tables and the space map only marks membership, so each of its
    // rows has an empty replacement.
    if (t.name[0] == 'B' || std::string_view(t.name) == "saslprep") continue;
    for (std::size_t i = 0; i < t.row_count; ++i)
      EXPECT_EQ(replacement_length(t.rows[i]), 0u) << t.name << " row " << i;
  }
  // The space map covers exactly the code points of C.1.2.
  for (std::uint32_t c = 0; c <= 0x10FFFF; c += (c < 0x3100 ? 1 : 0x1000)) {
    // Both lookups return a row index of zero or more on a hit and -1 on a miss, so equal truth
    // values mean that both tables agree on membership.
    EXPECT_EQ(
        stringprep_table_lookup(c, stringprep_saslprep_space_map,
                                STRINGPREP_SASLPREP_SPACE_MAP_ROWS) >= 0,
        stringprep_table_lookup(c, stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS) >= 0)
        << std::hex << c;
  }
}

// A miss gives the one-element vector {0xFFFFFFFF}, which is distinct from the empty vector of a
// row that maps to nothing (see B.1 and U+200B below).
std::vector<std::uint32_t> replacement(const NamedTable &t, std::uint32_t c) {
  const std::ptrdiff_t row = stringprep_table_lookup(c, t.rows, t.row_count);
  if (row < 0) return {0xFFFFFFFF};
  const stringprep_table_row &r = t.rows[row];
  return {r.map, r.map + replacement_length(r)};
}

TEST(StringprepTables, Mappings) {
  using V = std::vector<std::uint32_t>;
  EXPECT_EQ(replacement(table_named("B.2"), 0x33C6), (V{0x0063, 0x2215, 0x006B, 0x0067}));
  EXPECT_EQ(replacement(table_named("B.2"), 0x037A), (V{0x0020, 0x03B9}));
  // KRBprep maps U+037A by NFKC alone because B.3 has no row for it.
  EXPECT_EQ(replacement(table_named("B.3"), 0x037A), V{0xFFFFFFFF});
  EXPECT_EQ(replacement(table_named("B.2"), 0x00DF), (V{0x0073, 0x0073}));
  EXPECT_EQ(replacement(table_named("B.3"), 0x00DF), (V{0x0073, 0x0073}));
  EXPECT_EQ(replacement(table_named("B.3"), 0x0130), (V{0x0069, 0x0307}));
  EXPECT_EQ(replacement(table_named("B.3"), 0x03F2), V{0x03C3});
  EXPECT_EQ(replacement(table_named("B.3"), 0x2126), V{0x03C9});
  EXPECT_EQ(replacement(table_named("B.3"), 0x212A), V{0x006B});
  // Case mappings that Unicode added after 3.2 are not there.
  for (std::uint32_t c : {0x10A0u, 0x10C5u, 0x04C0u, 0x2132u, 0x2183u}) {
    EXPECT_EQ(replacement(table_named("B.3"), c), V{0xFFFFFFFF}) << std::hex << c;
    EXPECT_EQ(replacement(table_named("B.2"), c), V{0xFFFFFFFF}) << std::hex << c;
  }
  // B.1 deletes: the row exists, but its replacement has no code points.
  EXPECT_EQ(replacement(table_named("B.1"), 0x200B), V{});
  EXPECT_EQ(replacement(table_named("saslprep"), 0x200B), V{0x0020});
  EXPECT_EQ(replacement(table_named("saslprep"), 0x2005), V{0x0020});
}

TEST(StringprepTableLookup, RangeBoundsAndExtremes) {
  const NamedTable &d1 = table_named("D.1");
  // U+05D0 opens the D.1 row 05D0..05EA. Both ends give the same row, and one past either end
  // gives -1.
  const std::ptrdiff_t row = stringprep_table_lookup(0x05D0, d1.rows, d1.row_count);
  ASSERT_GE(row, 0);
  EXPECT_EQ(d1.rows[row].start, 0x05D0u);
  EXPECT_EQ(d1.rows[row].end, 0x05EAu);
  EXPECT_EQ(stringprep_table_lookup(0x05EA, d1.rows, d1.row_count), row);
  EXPECT_EQ(stringprep_table_lookup(0x05EB, d1.rows, d1.row_count), -1);
  EXPECT_EQ(stringprep_table_lookup(0x05CF, d1.rows, d1.row_count), -1);

  // U+0000 is only in C.2.1 and the iSCSI table; the end rows never match.
  for (const NamedTable &t : public_stringprep_tables) {
    const bool expected =
        std::string_view(t.name) == "C.2.1" || std::string_view(t.name) == "iscsi";
    EXPECT_EQ(stringprep_table_lookup(0, t.rows, t.row_count) >= 0, expected) << t.name;
    // A row count of zero gives -1 whatever the rows hold.
    EXPECT_EQ(stringprep_table_lookup(0, t.rows, 0), -1) << t.name;
    // Values above 0x10FFFF, up to the largest uint32, miss in every table.
    for (std::uint32_t c : {0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu})
      EXPECT_EQ(stringprep_table_lookup(c, t.rows, t.row_count), -1) << t.name;
  }
  EXPECT_GE(stringprep_table_lookup(0x10FFFF, stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS),
            0);
  for (std::uint32_t c : {0xD800u, 0xDBFFu, 0xDFFFu}) {
    EXPECT_GE(stringprep_table_lookup(c, stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS), 0);
    EXPECT_GE(stringprep_table_lookup(c, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS), 0);
  }
  // Every row of every table is found at both ends and at the code point after it ends
  // only when the next row starts there.
  for (const NamedTable &t : public_stringprep_tables) {
    for (std::size_t i = 0; i < t.row_count; ++i) {
      EXPECT_EQ(stringprep_table_lookup(t.rows[i].start, t.rows, t.row_count), std::ptrdiff_t(i));
      EXPECT_EQ(stringprep_table_lookup(t.rows[i].end, t.rows, t.row_count), std::ptrdiff_t(i));
      // The code point after a row is a hit only when the next row starts there. For example,
      // C.2.2's row 200C is followed by 200D, so 200D finds row i + 1. For C.4's last row, 10FFFF
      // + 1 = 110000 gives -1, and the check i + 1 < row_count keeps the index in range.
      const bool next_adjacent = i + 1 < t.row_count && t.rows[i + 1].start == t.rows[i].end + 1;
      EXPECT_EQ(stringprep_table_lookup(t.rows[i].end + 1, t.rows, t.row_count),
                next_adjacent ? std::ptrdiff_t(i + 1) : -1);
    }
  }
}

// The table of a step, whether the library's own (read through the code point
// properties) or a caller's copy of it (binary search): the first hit, the row of a code
// point, nothing beyond the given length.
TEST(StepTable, FindsTheFirstHitAndItsRow) {
  // Copies one row past the counted ones, so the copy also holds the table's end row, as the
  // library's array does.
  const std::vector<stringprep_table_row> copy(
      stringprep_rfc3454_B_2, stringprep_rfc3454_B_2 + STRINGPREP_RFC3454_B_2_ROWS + 1);
  const std::uint32_t text[] = {0x0061, 0x0041, 0x0062, 0x0042};
  for (const stringprep_table_row *rows : {stringprep_rfc3454_B_2, copy.data()}) {
    SCOPED_TRACE(rows == copy.data() ? "copy" : "library");
    const xnprep::StepTable table(rows, STRINGPREP_RFC3454_B_2_ROWS);
    // scan looks only at the given length: zero code points, or only "a", give -1. Over all four
    // code points the first hit is "A" at index 1. From text + 2 ("bB") it is also 1, so the index
    // is relative to the pointer passed.
    EXPECT_EQ(table.scan(text, 0), -1);
    EXPECT_EQ(table.scan(text, 1), -1);
    EXPECT_EQ(table.scan(text, 4), 1);
    EXPECT_EQ(table.scan(text + 2, 2), 1);
    EXPECT_TRUE(table.contains(0x0041));
    EXPECT_FALSE(table.contains(0x0061));
    // row_of points into the table that was given; U+0041 is B.2's first row (see the first test),
    // so the result equals rows itself.
    EXPECT_EQ(table.row_of(0x0041), rows);
    EXPECT_EQ(table.row_of(0x33C6),
              rows + stringprep_table_lookup(0x33C6, rows, STRINGPREP_RFC3454_B_2_ROWS));
    EXPECT_EQ(table.row_of(0x0061), nullptr);
    // 110000 is past Unicode's range, so no row is found and the result is null.
    EXPECT_EQ(table.row_of(0x110000), nullptr);
  }
}

}  // namespace
