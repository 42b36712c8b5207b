// The library's Stringprep tables and profiles in one unit, with the plans of the
// profiles: a plan is worked out from its step list at compile time, which reads the
// rows of the tables the steps name, so their definitions must be at hand.
#include "stringprep/tables/profile_tables.inc"
#include "stringprep/tables/profiles.inc"
#include "stringprep/tables/rfc3454_tables.inc"

#include "stringprep/stringprep_plan.hpp"

namespace xnprep {

namespace {

struct ShippedPlan {
  const stringprep_profile_step *steps;
  PreparationPlan plan;
};

// Nameprep first: IDNA asks for it on every label.
constexpr ShippedPlan shipped_plans[] = {
    {stringprep_nameprep, plan_of(stringprep_nameprep)},
    {stringprep_kerberos5, plan_of(stringprep_kerberos5)},
    {stringprep_xmpp_nodeprep, plan_of(stringprep_xmpp_nodeprep)},
    {stringprep_xmpp_resourceprep, plan_of(stringprep_xmpp_resourceprep)},
    {stringprep_plain, plan_of(stringprep_plain)},
    {stringprep_trace, plan_of(stringprep_trace)},
    {stringprep_saslprep, plan_of(stringprep_saslprep)},
    {stringprep_iscsi, plan_of(stringprep_iscsi)},
};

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
