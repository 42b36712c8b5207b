// SPDX-License-Identifier: MIT
// The built-in TLD tables.  Each lists, in ascending disjoint runs, the code points that a
// name under its TLD may hold beyond the always-permitted ASCII small letters, digits,
// hyphen-minus and full stops.  Only small letters are listed: capitals are prohibited.
#include "tld/tld_tables.hpp"

#include <iterator>

namespace xnprep {

namespace {

// clang-format off
// "fr" repeats the always-permitted hyphen-minus, digits and small letters in its first
// three rows.
constexpr tld_range fr_ranges[] = {
    {0x002D, 0x002D},  // -
    {0x0030, 0x0039},  // 0 to 9
    {0x0061, 0x007A},  // a to z
    {0x00E0, 0x00E0},  // à
    {0x00E2, 0x00E2},  // â
    {0x00E6, 0x00EB},  // æ ç è é ê ë
    {0x00EE, 0x00EF},  // î ï
    {0x00F4, 0x00F4},  // ô
    {0x00F9, 0x00F9},  // ù
    {0x00FB, 0x00FC},  // û ü
    {0x00FF, 0x00FF},  // ÿ
    {0x0153, 0x0153},  // œ
};

constexpr tld_range no_ranges[] = {
    {0x00E0, 0x00E1},  // à á
    {0x00E4, 0x00EA},  // ä å æ ç è é ê
    {0x00EF, 0x00EF},  // ï
    {0x00F1, 0x00F4},  // ñ ò ó ô
    {0x00F6, 0x00F6},  // ö
    {0x00F8, 0x00F8},  // ø
    {0x00FC, 0x00FC},  // ü
    {0x010D, 0x010D},  // č
    {0x0111, 0x0111},  // đ
    {0x0144, 0x0144},  // ń
    {0x014B, 0x014B},  // ŋ
    {0x0161, 0x0161},  // š
    {0x0167, 0x0167},  // ŧ
    {0x017E, 0x017E},  // ž
};
// clang-format on

static_assert(std::size(fr_ranges) == 12);
static_assert(std::size(no_ranges) == 14);

// The bisection needs ascending rows that do not overlap.
template <std::size_t N>
constexpr bool sorted_and_disjoint(const tld_range (&ranges)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (ranges[i].first > ranges[i].last) return false;
    if (i > 0 && ranges[i].first <= ranges[i - 1].last) return false;
  }
  return true;
}
static_assert(sorted_and_disjoint(fr_ranges));
static_assert(sorted_and_disjoint(no_ranges));

constexpr tld_table fr_table = {"fr", "1.0", std::size(fr_ranges), fr_ranges};
constexpr tld_table no_table = {"no", "2.0", std::size(no_ranges), no_ranges};

}  // namespace

const tld_table *const tld_builtin_tables[] = {&fr_table, &no_table, nullptr};

}  // namespace xnprep
