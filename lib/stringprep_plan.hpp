// A step list made only of the library's tables, read once ahead of time so that a string
// can be prepared in one pass: the mappings, NFKC when needed, and then the checks, which
// only read the final string and are answered from the table bits of its code points.
#ifndef XNPREP_LIB_STRINGPREP_PLAN_HPP
#define XNPREP_LIB_STRINGPREP_PLAN_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/stringprep.h>

#include "code_point_properties.hpp"

namespace xnprep {

struct PreparationPlan {
  static constexpr std::size_t max_steps = 32;
  static constexpr std::size_t max_mappings = 4;

  struct Mapping {
    LibraryTable table;
    std::uint32_t mask;
  };

  // False when the list does not have the shape below; such lists run step by step.
  bool usable = false;
  const stringprep_profile_step *steps = nullptr;
  std::size_t step_count = 0;
  // table_bit of each step's table (0 for steps without one).
  std::uint32_t step_bits[max_steps] = {};
  Mapping mappings[max_mappings] = {};
  std::size_t mapping_count = 0;
  bool has_nfkc = false;
  std::uint32_t nfkc_mask = 0;
  // A string in none of these tables passes every check; others take the checks in order.
  std::uint32_t check_bits = 0;

  // A BIDI step without all three bidi tables fails whatever the string.
  bool bidi_lacks_tables = false;
};

// The plan of a step list: usable when every step is of a known kind, every table is a
// whole library table, and the list is mappings, then at most one NFKC step, then
// prohibition, unassigned and bidi steps and rows.
constexpr PreparationPlan plan_of(const stringprep_profile_step *steps) {
  PreparationPlan plan;
  plan.steps = steps;
  bool past_mappings = false, past_nfkc = false, has_bidi = false;
  bool has_bidi_prohibit = false, has_ral = false, has_l = false;
  std::size_t n = 0;
  for (; steps[n].kind != 0; ++n) {
    if (n == PreparationPlan::max_steps) return plan;
    const stringprep_profile_step &step = steps[n];
    const bool has_table =
        step.kind >= STRINGPREP_MAP_TABLE && step.kind <= STRINGPREP_BIDI_L_TABLE;
    const LibraryTable table =
        has_table ? library_table_of(step.table, step.row_count) : LibraryTable::count;
    if (has_table && table == LibraryTable::count) return plan;
    plan.step_bits[n] = table_bit(table);
    switch (step.kind) {
      case STRINGPREP_MAP_TABLE:
        if (past_mappings || plan.mapping_count == PreparationPlan::max_mappings) return plan;
        plan.mappings[plan.mapping_count++] = {table, step.flags};
        break;
      case STRINGPREP_NFKC:
        if (past_nfkc) return plan;
        past_mappings = past_nfkc = true;
        plan.has_nfkc = true;
        plan.nfkc_mask = step.flags;
        break;
      case STRINGPREP_BIDI:
        past_mappings = past_nfkc = has_bidi = true;
        break;
      case STRINGPREP_UNASSIGNED_TABLE:
      case STRINGPREP_PROHIBIT_TABLE:
        past_mappings = past_nfkc = true;
        plan.check_bits |= plan.step_bits[n];
        break;
      case STRINGPREP_BIDI_PROHIBIT_TABLE:
        has_bidi_prohibit = true;
        plan.check_bits |= plan.step_bits[n];
        break;
      case STRINGPREP_BIDI_RAL_TABLE:
        has_ral = true;
        plan.check_bits |= plan.step_bits[n];
        break;
      case STRINGPREP_BIDI_L_TABLE:
        has_l = true;
        break;
      default:
        return plan;
    }
  }
  plan.step_count = n;
  plan.bidi_lacks_tables = has_bidi && !(has_bidi_prohibit && has_ral && has_l);
  plan.usable = true;
  return plan;
}

// The plan of one of the step lists the library ships, or null for any other list.
const PreparationPlan *shipped_plan(const stringprep_profile_step *steps) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_PLAN_HPP
