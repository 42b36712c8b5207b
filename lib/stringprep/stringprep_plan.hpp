// SPDX-License-Identifier: MIT
// A step list made only of the library's tables, read once ahead of time so that a string
// can be prepared in one pass: the mappings, NFKC when needed, and then the checks, which
// only read the final string and are answered from the table bits of its code points.
#ifndef XNPREP_LIB_STRINGPREP_PLAN_HPP
#define XNPREP_LIB_STRINGPREP_PLAN_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/stringprep.h>

#include "stringprep/library_tables.hpp"
#include "stringprep/step_rules.hpp"

namespace xnprep {

struct PreparationPlan {
  static constexpr std::size_t max_steps = 32;
  static constexpr std::size_t max_mappings = 4;

  struct Mapping {
    LibraryTable table;
    std::uint32_t mask;
  };

  // A step that only reads the string: a prohibition (consecutive ones merged, since they
  // fail alike), an unassigned check with its mask, or the bidi rule.
  struct Check {
    int kind;
    std::uint32_t bits;
    std::uint32_t mask;
  };

  // False when the list does not have the shape below; such lists run step by step.
  bool usable = false;
  Mapping mappings[max_mappings] = {};
  std::size_t mapping_count = 0;
  bool has_nfkc = false;
  std::uint32_t nfkc_mask = 0;
  // A string in none of these tables passes every check; others take the checks in order.
  std::uint32_t check_bits = 0;
  Check checks[max_steps] = {};
  std::size_t check_count = 0;
  // The bidi tables of the list: prohibited code points, RandALCat (in list order, the
  // last one that holds a code point of the string counts) and LCat.
  std::uint32_t bidi_prohibit_bits = 0;
  std::uint32_t ral_bits[max_steps] = {};
  std::size_t ral_count = 0;
  std::uint32_t l_bits = 0;

  // A BIDI step without all three bidi tables fails whatever the string.
  bool bidi_lacks_tables = false;
};

// The plan of a step list: usable when every step is of a known kind, every table is a
// whole library table, and the list is mappings, then at most one NFKC step, then
// prohibition, unassigned and bidi steps and rows.
constexpr PreparationPlan plan_of(const stringprep_profile_step *steps) {
  PreparationPlan plan;
  bool past_mappings = false, past_nfkc = false, has_bidi = false;
  BidiTableKinds bidi_tables;
  std::size_t n = 0;
  for (; steps[n].kind != 0; ++n) {
    if (n == PreparationPlan::max_steps) return plan;
    const stringprep_profile_step &step = steps[n];
    const bool has_table =
        step.kind >= STRINGPREP_MAP_TABLE && step.kind <= STRINGPREP_BIDI_L_TABLE;
    const LibraryTable table =
        has_table ? library_table_of(step.table, step.row_count) : LibraryTable::count;
    if (has_table && table == LibraryTable::count) return plan;
    const std::uint32_t bit = table_bit(table);
    bidi_tables.note(step.kind);
    const auto add_check = [&plan](int kind, std::uint32_t bits, std::uint32_t mask) {
      PreparationPlan::Check *last =
          plan.check_count > 0 ? &plan.checks[plan.check_count - 1] : nullptr;
      if (kind == STRINGPREP_PROHIBIT_TABLE && last != nullptr && last->kind == kind) {
        last->bits |= bits;
      } else {
        plan.checks[plan.check_count++] = {kind, bits, mask};
      }
    };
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
        add_check(step.kind, 0, 0);
        break;
      case STRINGPREP_UNASSIGNED_TABLE:
      case STRINGPREP_PROHIBIT_TABLE:
        past_mappings = past_nfkc = true;
        plan.check_bits |= bit;
        add_check(step.kind, bit, step.flags);
        break;
      case STRINGPREP_BIDI_PROHIBIT_TABLE:
        plan.check_bits |= bit;
        plan.bidi_prohibit_bits |= bit;
        break;
      case STRINGPREP_BIDI_RAL_TABLE:
        plan.check_bits |= bit;
        plan.ral_bits[plan.ral_count++] = bit;
        break;
      case STRINGPREP_BIDI_L_TABLE:
        plan.l_bits |= bit;
        break;
      default:
        return plan;
    }
  }
  plan.bidi_lacks_tables = has_bidi && !bidi_tables.complete();
  plan.usable = true;
  return plan;
}

// The plan of one of the step lists the library ships, or null for any other list.
const PreparationPlan *shipped_plan(const stringprep_profile_step *steps) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_PLAN_HPP
