// SPDX-License-Identifier: MIT
// The profiles the library ships, with their tables and their plans, in one unit: a plan
// is worked out from its step list at compile time, which reads the rows of the tables
// the steps name, so their definitions must be at hand.
#include <array>
#include <cstddef>
#include <iterator>

#include "stringprep/tables/profile_tables.inc"
#include "stringprep/tables/profiles.inc"
#include "stringprep/tables/rfc3454_tables.inc"

#include "stringprep/stringprep_plan.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace xnprep {

namespace {

struct ShippedPlan {
  const stringprep_profile_step *steps = nullptr;
  PreparationPlan plan;
};

// One per entry of stringprep_profiles, in its order (a synonym's plan is a copy).
constexpr std::size_t shipped_count = std::size(stringprep_profiles) - 1;
constexpr std::array<ShippedPlan, shipped_count> shipped_plans = [] {
  std::array<ShippedPlan, shipped_count> plans;
  for (std::size_t i = 0; i < shipped_count; ++i)
    plans[i] = {stringprep_profiles[i].steps, plan_of(stringprep_profiles[i].steps)};
  return plans;
}();

// Every table of the library holds its counted rows and the end row, the rows ascending.
#define XNPREP_CHECK_TABLE(enumerator, name, rows, row_count, mapping) \
  static_assert(std::size(rows) == (row_count) + 1);                   \
  static_assert(table_is_well_formed(rows, row_count));
XNPREP_LIBRARY_TABLES(XNPREP_CHECK_TABLE)
#undef XNPREP_CHECK_TABLE

// IDNA asks for Nameprep on every label: it is found first.
static_assert(shipped_plans[0].steps == stringprep_nameprep);

constexpr bool all_usable() {
  for (const ShippedPlan &shipped : shipped_plans)
    if (!shipped.plan.usable) return false;
  return true;
}
static_assert(all_usable());

}  // namespace

const PreparationPlan *shipped_plan(const stringprep_profile_step *steps) noexcept {
  for (const ShippedPlan &shipped : shipped_plans)
    if (shipped.steps == steps) return &shipped.plan;
  return nullptr;
}

}  // namespace xnprep
