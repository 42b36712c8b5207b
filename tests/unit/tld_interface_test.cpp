// SPDX-License-Identifier: MIT
// The TLD functions: table search and lookup, the built-in tables, extraction of the TLD,
// and the checks of names in UCS-4, UTF-8 and the locale's charset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>
#include <xnprep/tld.h>

#include "scoped_charset.hpp"
#include "text.hpp"
#include "tld/tld_tables.hpp"

namespace {

using xnprep_test::code_points_of;
using xnprep_test::CodePoints;
using xnprep_test::ScopedCharset;

// Passes no caller tables, so only the built-in tables are searched. The result is null for a TLD
// without one, and callers such as the test at 161 dereference it, so they rely on "fr" and "no"
// existing.
const tld_table *builtin(const char *name) {
  return tld_default_table(name, nullptr);
}

// Takes the vector by value and appends a 0 terminator, so the z-suffixed functions get the same
// code points as the counted forms. A 0 inside the input would end it early there, and none of the
// cases that pass through here contain one.
CodePoints zero_terminated(CodePoints v) {
  v.push_back(0);
  return v;
}

// Each case probes a row edge or its neighbour: fr holds U+00E0 and U+0153 but not U+00E1 or
// U+0154. The 0xFFFFFFFF case checks the top of the uint32_t range. The fr rows contain 'a' and
// '-' while the no rows don't, yet names under no still accept ASCII (see TldCheckAgainstTable),
// so that ASCII is let through apart from the rows.
TEST(TldTableSearch, FindsExactlyTheRowsCodePoints) {
  const tld_table &fr = *builtin("fr");
  const tld_table &no = *builtin("no");
  const struct {
    const tld_table &table;
    uint32_t c;
    bool found;
  } cases[] = {
      {fr, 0x00E0, true},      {fr, 0x0153, true},  {fr, 0x00E1, false}, {fr, 0x0154, false},
      {fr, 0x002D, true},      {fr, 0x0061, true},  {fr, 0x00EC, false}, {fr, 0x0000, false},
      {fr, 0xFFFFFFFF, false}, {no, 0x00E2, false}, {no, 0x00EB, false}, {no, 0x0061, false},
      {no, 0x017E, true},      {no, 0x017F, false}, {no, 0x00DF, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(xnprep::tld_table_contains(c.table, c.c), c.found)
        << c.table.name << " " << std::hex << c.c;
  // Walks the whole inclusive no range U+00E4 to U+00EA, so every code point inside it must be
  // found and not just its ends.
  for (uint32_t c = 0xE4; c <= 0xEA; ++c) EXPECT_TRUE(xnprep::tld_table_contains(no, c)) << c;
}

// The reference answer is an inclusive scan of every row, for each code point below 0x400. That
// bound lies above the highest shipped row end, U+017E. The outer loop stops at the null entry
// that ends tld_builtin_tables.
TEST(TldTableSearch, AgreesWithALinearScanOverTheBuiltInRows) {
  for (const tld_table *const *t = xnprep::tld_builtin_tables; *t != nullptr; ++t) {
    for (uint32_t c = 0; c < 0x400; ++c) {
      bool linear = false;
      // ORs over all rows instead of stopping early, so overlapping or unordered rows would still
      // give the right reference answer.
      for (size_t r = 0; r < (*t)->range_count; ++r)
        linear |= (*t)->ranges[r].first <= c && c <= (*t)->ranges[r].last;
      EXPECT_EQ(xnprep::tld_table_contains(**t, c), linear) << (*t)->name << " " << c;
    }
  }
}

TEST(TldTableSearch, EmptyTableFindsNothing) {
  // Fields are name, version, range_count and ranges. A table with no rows finds nothing, yet
  // U+00E9 is still TLD_INVALID under it, while a null table accepts anything
  // (NullTablePermitsAnything).
  const tld_table empty = {"xx", "1", 0, nullptr};
  EXPECT_FALSE(xnprep::tld_table_contains(empty, 'a'));
  EXPECT_EQ(tld_check_4t(CodePoints{0xE9}.data(), 1, nullptr, &empty), TLD_INVALID);
}

// What each shipped table permits beyond the ASCII small letters, digits, hyphen-minus and
// full stops that every name may hold.
struct ShippedTable {
  // Matched against the name of a built-in table by tld_default_table.
  const char *tld;
  // Expected to equal the built-in table's version string exactly.
  const char *version;
  // Inclusive ranges, in the same first/last form as tld_range.
  std::vector<tld_range> permitted;
};

// Serves as the reference for both the edge test and AreOnlyTheShippedOnes: each built-in table
// must appear here by name.
const ShippedTable shipped_tables[] = {
    {"fr",
     "1.0",
     {{0x00E0, 0x00E0},
      {0x00E2, 0x00E2},
      {0x00E6, 0x00EB},
      {0x00EE, 0x00EF},
      {0x00F4, 0x00F4},
      {0x00F9, 0x00F9},
      {0x00FB, 0x00FC},
      {0x00FF, 0x00FF},
      {0x0153, 0x0153}}},
    {"no",
     "2.0",
     {{0x00E0, 0x00E1},
      {0x00E4, 0x00EA},
      {0x00EF, 0x00EF},
      {0x00F1, 0x00F4},
      {0x00F6, 0x00F6},
      {0x00F8, 0x00F8},
      {0x00FC, 0x00FC},
      {0x010D, 0x010D},
      {0x0111, 0x0111},
      {0x0144, 0x0144},
      {0x014B, 0x014B},
      {0x0161, 0x0161},
      {0x0167, 0x0167},
      {0x017E, 0x017E}}},
};

// Reference rule: lowercase ASCII letters, digits, '-' and '.' pass for every TLD, then the
// inclusive ranges are tried. Example for fr: U+00EB is the last of U+00E6..U+00EB, and U+00EC
// falls before the next row at U+00EE, so it is refused, matching the {fr, 0x00EC, false} search
// case.
bool permitted(const ShippedTable &table, uint32_t c) {
  if (c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) return true;
  for (const tld_range &range : table.permitted)
    if (range.first <= c && c <= range.last) return true;
  return false;
}

// Both ends of every range pass and the code points just outside fail, unless another
// range or the ASCII of every name holds them: a code point alone through the table, and
// in a name under the TLD.
TEST(TldBuiltInTables, PermitTheirRangesToTheEdge) {
  for (const ShippedTable &shipped : shipped_tables) {
    // ASSERT ends this test at the first missing table, since the loop below dereferences it.
    const tld_table *table = builtin(shipped.tld);
    ASSERT_NE(table, nullptr) << shipped.tld;
    EXPECT_STREQ(table->version, shipped.version);
    for (const tld_range &range : shipped.permitted) {
      // range.first - 1 would wrap at 0, but every shipped range starts at U+00E0 or above.
      for (const uint32_t c : {range.first - 1, range.first, range.last, range.last + 1}) {
        const bool expected = permitted(shipped, c);
        // 'a' always passes, so a refused c is reported at code point 1.
        const CodePoints label = {'a', c};
        size_t errpos = 0;
        EXPECT_EQ(tld_check_4t(label.data(), label.size(), &errpos, table),
                  expected ? TLD_SUCCESS : TLD_INVALID)
            << shipped.tld << " " << std::hex << c;
        // errpos starts at 0 and is untouched on success, so 0 stands for success here and 1 for
        // failure.
        EXPECT_EQ(errpos, expected ? 0u : 1u);
        // c leads the name, so a refusal lands on code point 0. On success tld_check_8z also
        // leaves 0, which is why the expected errpos at 263 is 0 both ways.
        const std::string name = xnprep_test::utf8_of({c}) + ".example." + shipped.tld;
        errpos = 0;
        // With null tables the built-in table of the name's own TLD applies.
        EXPECT_EQ(tld_check_8z(name.c_str(), &errpos, nullptr),
                  expected ? TLD_SUCCESS : TLD_INVALID)
            << name;
        EXPECT_EQ(errpos, 0u) << name;
      }
    }
  }
}

// No TLD but the shipped ones has a built-in table.
TEST(TldBuiltInTables, AreOnlyTheShippedOnes) {
  for (const tld_table *const *t = xnprep::tld_builtin_tables; *t != nullptr; ++t)
    EXPECT_TRUE(std::ranges::any_of(shipped_tables, [&](const ShippedTable &s) {
      // Comparing against a std::string compares contents, not pointers.
      return s.tld == std::string((*t)->name);
    })) << (*t)->name;
  // "Fr" shows names are case-sensitive, and "f" and "fra" show no prefix or partial matching.
  for (const char *other : {"com", "se", "de", "Fr", "f", "fra"})
    EXPECT_EQ(builtin(other), nullptr) << other;
}

TEST(TldTableLookup, ByNameAndWithFallback) {
  static const tld_table my_fr = {"fr", "2.0", 0, nullptr};
  static const tld_table my_com = {"com", "0.1", 0, nullptr};
  const tld_table *mine[] = {&my_com, &my_fr, nullptr};
  const tld_table *only_com[] = {&my_com, nullptr};
  const tld_table *none[] = {nullptr};

  // tld_get_table searches only the list it is given; a null name or a null list finds nothing.
  EXPECT_EQ(tld_get_table(nullptr, nullptr), nullptr);
  EXPECT_EQ(tld_get_table("fr", nullptr), nullptr);
  EXPECT_EQ(tld_get_table(nullptr, mine), nullptr);
  EXPECT_EQ(tld_get_table("nonexisting", mine), nullptr);
  EXPECT_EQ(tld_get_table("fr", none), nullptr);
  EXPECT_EQ(tld_get_table("fr", mine), &my_fr);
  EXPECT_EQ(tld_get_table("FR", mine), nullptr);  // names compare case-sensitively

  EXPECT_EQ(tld_default_table(nullptr, nullptr), nullptr);
  EXPECT_EQ(tld_default_table(nullptr, mine), nullptr);
  EXPECT_EQ(tld_default_table("nonexisting", nullptr), nullptr);
  // Pins the order of tld_builtin_tables: fr at index 0, no at index 1.
  EXPECT_EQ(tld_default_table("fr", nullptr), xnprep::tld_builtin_tables[0]);
  EXPECT_EQ(tld_default_table("no", nullptr), xnprep::tld_builtin_tables[1]);
  EXPECT_EQ(tld_default_table("fr", mine), &my_fr);  // the caller's table comes first
  // The caller's list lacks fr, so lookup falls back to the built-in table; an empty list (301)
  // does the same.
  EXPECT_EQ(tld_default_table("fr", only_com), xnprep::tld_builtin_tables[0]);
  EXPECT_EQ(tld_default_table("fr", none), xnprep::tld_builtin_tables[0]);
  // com has no built-in table, so only the caller's entry can match.
  EXPECT_EQ(tld_default_table("com", mine), &my_com);
}

// Every spelling goes through tld_get_4, tld_get_4z and, when it is all bytes, tld_get_z.
TEST(TldExtraction, FindsTheLastLabelAfterASeparator) {
  // tld is the expected lowercased result, or null when none. The cases show that U+002E, U+3002,
  // U+FF0E and U+FF61 separate labels, that the TLD must be ASCII letters only, and that a
  // trailing dot or a missing separator gives TLD_NO_TLD. 0x1002E is no full stop even though its
  // low 16 bits are 0x002E.
  const struct {
    CodePoints in;
    tld_rc rc;
    const char *tld;
  } cases[] = {
      {{'s', 'j', 'd', '.', 's', 'e'}, TLD_SUCCESS, "se"},
      {code_points_of("foo.bar.baz.sjd.se"), TLD_SUCCESS, "se"},
      {code_points_of(".sjd.se"), TLD_SUCCESS, "se"},
      {code_points_of(".se"), TLD_SUCCESS, "se"},
      {code_points_of("example.FR"), TLD_SUCCESS, "fr"},
      {code_points_of("example.Museum"), TLD_SUCCESS, "museum"},
      {code_points_of("\xC3\xA9t\xC3\xA9.fr"), TLD_SUCCESS, "fr"},
      {code_points_of("example\xE3\x80\x82"
                      "fr"),
       TLD_SUCCESS, "fr"},  // U+3002
      {code_points_of("example\xEF\xBC\x8E"
                      "fr"),
       TLD_SUCCESS, "fr"},  // U+FF0E
      {code_points_of("example\xEF\xBD\xA1"
                      "fr"),
       TLD_SUCCESS, "fr"},  // U+FF61
      {code_points_of("se"), TLD_NO_TLD, nullptr},
      {code_points_of("sjd.se."), TLD_NO_TLD, nullptr},
      {code_points_of("."), TLD_NO_TLD, nullptr},
      {code_points_of("example.f2"), TLD_NO_TLD, nullptr},
      {code_points_of("example.2"), TLD_NO_TLD, nullptr},
      {code_points_of("example.x-y"), TLD_NO_TLD, nullptr},
      {code_points_of("example.\xC3\xA9"), TLD_NO_TLD, nullptr},
      {code_points_of("example.\xEF\xBD\x86r"), TLD_NO_TLD, nullptr},  // fullwidth f
      {code_points_of("example,fr"), TLD_NO_TLD, nullptr},
      {code_points_of("example\xE3\x80\x81"
                      "fr"),
       TLD_NO_TLD, nullptr},  // U+3001 is no full stop
      {{0x1002E, 'f', 'r'}, TLD_NO_TLD, nullptr},
      {{}, TLD_NODATA, nullptr},
  };
  for (const auto &c : cases) {
    // Seeds out with its own address, a non-null value no result can share, so EXPECT_STREQ fails
    // if a path leaves out unset. On failure out must be null.
    char *out = reinterpret_cast<char *>(&out);  // must be overwritten
    EXPECT_EQ(tld_get_4(c.in.data(), c.in.size(), &out), c.rc);
    EXPECT_STREQ(out, c.tld);
    std::free(out);

    // The same case through the zero-terminated form must give the same code and TLD.
    const CodePoints z = zero_terminated(c.in);
    out = reinterpret_cast<char *>(&out);
    EXPECT_EQ(tld_get_4z(z.data(), &out), c.rc);
    EXPECT_STREQ(out, c.tld);
    std::free(out);

    // tld_get_z reads bytes, so it runs only when every code point fits in one nonzero byte. For
    // example, "été.fr" decodes to U+00E9 and narrows to byte 0xE9, while the U+3002 case is
    // skipped.
    bool bytes = true;
    std::string narrow;
    for (uint32_t u : c.in) {
      // 0 is excluded because it would end the C string early.
      bytes &= u != 0 && u < 0x100;
      narrow.push_back(static_cast<char>(u));
    }
    // The empty case stays here and meets tld_get_z("") as TLD_NODATA, consistent with
    // MissingInput.
    if (!bytes) continue;
    out = reinterpret_cast<char *>(&out);
    EXPECT_EQ(tld_get_z(narrow.c_str(), &out), c.rc) << narrow;
    EXPECT_STREQ(out, c.tld) << narrow;
    std::free(out);
  }
}

TEST(TldExtraction, MissingInput) {
  const uint32_t some[] = {'a', '.', 'f', 'r', 0};
  char *out = reinterpret_cast<char *>(&out);
  // The length of 42 is never read when the pointer is null.
  EXPECT_EQ(tld_get_4(nullptr, 42, &out), TLD_NODATA);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<char *>(&out);
  // A non-null pointer with length 0 counts as missing data too.
  EXPECT_EQ(tld_get_4(some, 0, &out), TLD_NODATA);
  EXPECT_EQ(out, nullptr);

  // The zero-terminated forms take a null input as missing data too.
  out = reinterpret_cast<char *>(&out);
  EXPECT_EQ(tld_get_4z(nullptr, &out), TLD_NODATA);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<char *>(&out);
  EXPECT_EQ(tld_get_z(nullptr, &out), TLD_NODATA);
  EXPECT_EQ(out, nullptr);

  out = reinterpret_cast<char *>(&out);
  // An empty string is missing data, not a name without a TLD.
  EXPECT_EQ(tld_get_z("", &out), TLD_NODATA);
  EXPECT_EQ(out, nullptr);
}

// tld_get_z widens each byte to a code point and does no UTF-8 decoding.
TEST(TldExtraction, BytesAreTakenAsCodePointsWithoutDecoding) {
  char *out = nullptr;
  // 0xE9 is U+00E9 here, a letter but not an ASCII one.
  EXPECT_EQ(tld_get_z("example.\xE9", &out), TLD_NO_TLD);
  EXPECT_EQ(out, nullptr);
  // "\xFF\x80" is not valid UTF-8, yet only the last label is examined, and "No" is lowercased to
  // "no".
  EXPECT_EQ(tld_get_z("\xFF\x80.No", &out), TLD_SUCCESS);
  EXPECT_STREQ(out, "no");
  std::free(out);
}

// errpos is the index, in code points, of the first refused one. With both U+4711 and 'B' refused,
// the earlier of the two is reported, at 3 in both orders.
TEST(TldCheckAgainstTable, ReportsTheFirstProhibitedCodePoint) {
  const tld_table *fr = builtin("fr");
  const tld_table *no = builtin("no");
  const struct {
    const tld_table *table;
    CodePoints in;
    tld_rc rc;
    size_t errpos;
  } cases[] = {
      {fr, {0xE0, 0xE2, 0xE6}, TLD_SUCCESS, 0},
      {fr, {0xE0, 0xE2, 0xE6, 0x4711, 0x42}, TLD_INVALID, 3},
      {fr, {0xE0, 0xE2, 0xE6, 0x42, 0x4711}, TLD_INVALID, 3},
      {fr, code_points_of("a-z.0-9\xE3\x80\x82\xEF\xBC\x8E\xEF\xBD\xA1\xC5\x93"), TLD_SUCCESS, 0},
      {fr, {'a', 'B'}, TLD_INVALID, 1},
      {fr, {'a', '_'}, TLD_INVALID, 1},
      {fr, {0x0152}, TLD_INVALID, 0},  // capital OE
      {no, {'a', '.', 0xE5, '-', '9'}, TLD_SUCCESS, 0},
      {no, {0xE5, 0xE2}, TLD_INVALID, 1},
      {no, {0xC5}, TLD_INVALID, 0},  // capital A with ring
      {fr, {}, TLD_SUCCESS, 0},
  };
  for (const auto &c : cases) {
    // 12345 is a sentinel that shows whether errpos was written.
    size_t errpos = 12345;
    EXPECT_EQ(tld_check_4t(c.in.data(), c.in.size(), &errpos, c.table), c.rc);
    EXPECT_EQ(errpos, c.rc == TLD_INVALID ? c.errpos : 12345u);  // untouched on success
    // A null errpos must not change the result.
    EXPECT_EQ(tld_check_4t(c.in.data(), c.in.size(), nullptr, c.table), c.rc);

    const CodePoints z = zero_terminated(c.in);
    errpos = 12345;
    EXPECT_EQ(tld_check_4tz(z.data(), &errpos, c.table), c.rc);
    EXPECT_EQ(errpos, c.rc == TLD_INVALID ? c.errpos : 12345u);
  }
}

TEST(TldCheckAgainstTable, NullTablePermitsAnything) {
  size_t errpos = 7;
  const CodePoints any = {0x42, 0x4711, 0xFFFFFFFF, 0};
  EXPECT_EQ(tld_check_4t(any.data(), 3, &errpos, nullptr), TLD_SUCCESS);
  EXPECT_EQ(tld_check_4t(nullptr, 42, &errpos, nullptr), TLD_SUCCESS);  // input never read
  // A null input of length 0 passes even against a real table.
  EXPECT_EQ(tld_check_4t(nullptr, 0, &errpos, builtin("fr")), TLD_SUCCESS);
  EXPECT_EQ(tld_check_4tz(any.data(), &errpos, nullptr), TLD_SUCCESS);
  EXPECT_EQ(errpos, 7u);
  // Unlike the counted form at 440, the zero-terminated form with null input and a table returns
  // TLD_NODATA. errpos stays 7 throughout.
  EXPECT_EQ(tld_check_4tz(nullptr, &errpos, builtin("fr")), TLD_NODATA);
  EXPECT_EQ(errpos, 7u);
}

// Whole names, given as UTF-8 and checked by tld_check_8z, tld_check_4 and tld_check_4z.
TEST(TldCheckName, ChecksEveryCodePointAgainstTheTablesOfItsTld) {
  // Replaces the built-in fr table. With no rows it refuses "é.fr" but still lets ASCII names
  // pass.
  static const tld_table fr_without_rows = {"fr", "2.0", 0, nullptr};
  static const tld_range com_ranges[] = {{0x00E9, 0x00E9}};
  // com is allowed only U+00E9 beyond ASCII, so "éà.com" fails at code point 1.
  static const tld_table strict_com = {"com", "1", 1, com_ranges};
  const tld_table *mine[] = {&fr_without_rows, &strict_com, nullptr};
  // errpos counts code points across the whole name. For example, in "a.b.câ.no", a=0, .=1, b=2,
  // .=3, c=4 and â=5, and U+00E2 lies between the no rows U+00E1 and U+00E4, so 5 is reported.
  const struct {
    const char *utf8;
    const tld_table **tables;
    tld_rc rc;
    size_t errpos;
  } cases[] = {
      {"example.fr", nullptr, TLD_SUCCESS, 0},
      {"\xC2\xAA"
       "example.fr",
       nullptr, TLD_INVALID, 0},
      {"EXAMPLE.fr", nullptr, TLD_INVALID, 0},
      {"example.FR", nullptr, TLD_INVALID, 8},  // the TLD itself is checked too
      {"\xC3\xA9t\xC3\xA9.fr", nullptr, TLD_SUCCESS, 0},
      {"\xC3\xA9t\xC3\xA9\xE4\xB8\x80.fr", nullptr, TLD_INVALID, 3},  // code points, not bytes
      {"bj\xC3\xB6rn.fr", nullptr, TLD_INVALID, 2},
      {"bj\xC3\xB6rn.no", nullptr, TLD_SUCCESS, 0},
      {"\xC3\xA6\xC3\xB8\xC3\xA5\xE3\x80\x82no", nullptr, TLD_SUCCESS, 0},
      {"\xC3\x85sa.no", nullptr, TLD_INVALID, 0},
      {"a.b.c\xC3\xA2.no", nullptr, TLD_INVALID, 5},
      {"EXAMPLE\xE4\xB8\x80.com", nullptr, TLD_SUCCESS, 0},   // no table for com
      {"\xC3\xA0\xC3\xA2\xC3\xA6", nullptr, TLD_SUCCESS, 0},  // no TLD
      {"foo", nullptr, TLD_SUCCESS, 0},
      {"example.fr.", nullptr, TLD_SUCCESS, 0},
      {"\xC3\xA9.fr", mine, TLD_INVALID, 0},  // the caller's "fr" replaces the built-in one
      {"example.fr", mine, TLD_SUCCESS, 0},
      {"\xC3\xA9\xC3\xA0.com", mine, TLD_INVALID, 1},
      {"\xC3\xA0.no", mine, TLD_SUCCESS, 0},  // built-in "no" still applies
      {"", nullptr, TLD_NODATA, 0},
  };
  for (const auto &c : cases) {
    size_t errpos = 12345;
    EXPECT_EQ(tld_check_8z(c.utf8, &errpos, c.tables), c.rc) << c.utf8;
    EXPECT_EQ(errpos, c.errpos) << c.utf8;  // reset to 0 before anything is checked
    EXPECT_EQ(tld_check_8z(c.utf8, nullptr, c.tables), c.rc) << c.utf8;

    // The decoded code points must give the same code and errpos through tld_check_4 and
    // tld_check_4z.
    const CodePoints in = code_points_of(c.utf8);
    errpos = 12345;
    EXPECT_EQ(tld_check_4(in.data(), in.size(), &errpos, c.tables), c.rc) << c.utf8;
    EXPECT_EQ(errpos, c.errpos) << c.utf8;

    const CodePoints z = zero_terminated(in);
    errpos = 12345;
    EXPECT_EQ(tld_check_4z(z.data(), &errpos, c.tables), c.rc) << c.utf8;
    EXPECT_EQ(errpos, c.errpos) << c.utf8;
  }
}

TEST(TldCheckName, MissingOrUndecodableInput) {
  size_t errpos = 99;
  // The zero-terminated forms return TLD_NODATA for null input without writing errpos.
  EXPECT_EQ(tld_check_4z(nullptr, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(tld_check_8z(nullptr, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(errpos, 99u);  // untouched
  // The counted form sets errpos to 0 before it reports the missing data.
  EXPECT_EQ(tld_check_4(nullptr, 42, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(errpos, 0u);
  // Invalid UTF-8 leaves the conversion without a result, reported as an allocation failure.
  for (const char *bad : {"\xC3", "example.\xC0\x80.fr", "\xED\xA0\x80.fr", "\xFF.fr"})
    EXPECT_EQ(tld_check_8z(bad, nullptr, nullptr), TLD_MALLOC_ERROR) << bad;
}

// The input is converted from the charset set by ScopedCharset before checking. When none is set
// or it is empty, input is taken as ASCII, so bytes above 0x7F give TLD_ICONV_ERROR. An unknown
// charset fails the same way, except on an empty string, which is reported as missing first. For
// example, "café一.fr" in UTF-8 gives code points c=0, a=1, f=2, é=3 and 一=4, hence errpos 4.
TEST(TldCheckLocale, ConvertsFromTheCharsetNamedByCharset) {
  const struct {
    std::optional<std::string> charset;
    const char *in;
    tld_rc rc;
    size_t errpos;
  } cases[] = {
      {std::nullopt, "foo", TLD_SUCCESS, 0},
      {std::nullopt, "example.fr", TLD_SUCCESS, 0},
      {std::nullopt, "EXAMPLE.fr", TLD_INVALID, 0},
      {std::nullopt, "", TLD_NODATA, 0},
      {std::nullopt, "caf\xC3\xA9.fr", TLD_ICONV_ERROR, 0},  // not ASCII
      {"", "foo.no", TLD_SUCCESS, 0},                        // empty means ASCII
      {"", "caf\xE9.fr", TLD_ICONV_ERROR, 0},
      {"UTF-8", "caf\xC3\xA9.fr", TLD_SUCCESS, 0},
      {"UTF-8", "caf\xC3\xA9\xE4\xB8\x80.fr", TLD_INVALID, 4},  // code points, not bytes
      {"utf-8", "\xC3.fr", TLD_MALLOC_ERROR, 0},  // passed on unconverted, then undecodable
      {"ISO-8859-1", "caf\xE9.fr", TLD_SUCCESS, 0},
      {"ISO-8859-1", "bj\xF6rn.fr", TLD_INVALID, 2},
      {"ISO-8859-1", "bj\xF6rn.no", TLD_SUCCESS, 0},
      {"ISO-8859-1",
       "\xAA"
       "example.fr",
       TLD_INVALID, 0},
      {"ISO-8859-1", "\xC9t\xE9.fr", TLD_INVALID, 0},  // capital E acute
      {"NO-SUCH-CHARSET", "foo", TLD_ICONV_ERROR, 0},
      {"NO-SUCH-CHARSET", "example.fr", TLD_ICONV_ERROR, 0},
      {"NO-SUCH-CHARSET", "", TLD_NODATA, 0},  // an empty string needs no conversion
  };
  for (const auto &c : cases) {
    // Scoped per case, so each case's charset covers both calls below and is undone before the
    // next.
    const ScopedCharset charset(c.charset);
    size_t errpos = 12345;
    const tld_rc rc = tld_check_lz(c.in, &errpos, nullptr);
    EXPECT_EQ(rc, c.rc) << c.charset.value_or("(unset)") << " " << c.in;
    // errpos is pinned only for TLD_INVALID; other results leave its value unchecked.
    if (rc == TLD_INVALID) {
      EXPECT_EQ(errpos, c.errpos) << c.in;
    }
    EXPECT_EQ(tld_check_lz(c.in, nullptr, nullptr), c.rc) << c.in;
  }
}

TEST(TldCheckLocale, CallersTablesAndMissingInput) {
  const ScopedCharset charset("ISO-8859-1");
  static const tld_table fr_without_rows = {"fr", "2.0", 0, nullptr};
  const tld_table *mine[] = {&fr_without_rows, nullptr};
  size_t errpos = 99;
  // The caller's tables still apply after conversion: ISO-8859-1 0xE9 becomes U+00E9, which the
  // rowless fr table refuses at code point 3.
  EXPECT_EQ(tld_check_lz("caf\xE9.fr", &errpos, mine), TLD_INVALID);
  EXPECT_EQ(errpos, 3u);
  errpos = 99;
  EXPECT_EQ(tld_check_lz(nullptr, &errpos, nullptr), TLD_NODATA);
  // Null input returns TLD_NODATA and leaves errpos untouched.
  EXPECT_EQ(errpos, 99u);
}

// TLD_OK yields the same text as TLD_SUCCESS, and codes outside the known set, here 6 and -1,
// yield "Unknown error".
TEST(TldStrerror, MessagesOfEveryCode) {
  const struct {
    int rc;
    const char *text;
  } cases[] = {
      {TLD_SUCCESS, "Success"},
      {TLD_OK, "Success"},
      {TLD_INVALID, "Code points prohibited by top-level domain"},
      {TLD_NODATA, "Missing input"},
      {TLD_MALLOC_ERROR, "Cannot allocate memory"},
      {TLD_ICONV_ERROR, "Character encoding conversion error"},
      {TLD_NO_TLD, "No top-level domain found in input"},
      {6, "Unknown error"},
      {-1, "Unknown error"},
  };
  for (const auto &c : cases) EXPECT_STREQ(tld_strerror(c.rc), c.text) << c.rc;
}

}  // namespace
