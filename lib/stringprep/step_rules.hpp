// SPDX-License-Identifier: MIT
// What the steps of a Stringprep step list (RFC 3454) decide, for both ways the library
// runs a list: step by step in the caller's buffer (stringprep.cpp) and by a plan worked
// out ahead of time (stringprep_prepare.cpp).  The two differ only in how they learn what
// a string holds; which steps the caller's flags switch off, which code a check gives and
// the bidirectional rule are decided here.
#ifndef XNPREP_LIB_STRINGPREP_STEP_RULES_HPP
#define XNPREP_LIB_STRINGPREP_STEP_RULES_HPP

#include <cstdint>

#include <xnprep/stringprep.h>

namespace xnprep {

// Whether a step list can be run at all: there is a list, and every table step that counts
// rows has its table (a table of no rows may be null).  Any other list is a profile error
// before any step runs.
constexpr bool is_runnable_step_list(const stringprep_profile_step *steps) {
  if (steps == nullptr) return false;
  for (; steps->kind != 0; ++steps) {
    const bool has_table =
        steps->kind >= STRINGPREP_MAP_TABLE && steps->kind <= STRINGPREP_BIDI_L_TABLE;
    if (has_table && steps->table == nullptr && steps->row_count != 0) return false;
  }
  return true;
}

// A step's non-zero mask skips it when the caller's flags share a bit with the mask.  Only
// NFKC, mapping and unassigned steps are subject to this.
constexpr bool masked_out(std::uint32_t mask, int flags) {
  return mask != 0 && (mask & static_cast<std::uint32_t>(flags)) != 0;
}

enum class NfkcStep { skipped, runs, conflicts_with_flags };

// What an NFKC step with this mask does under the caller's flags: a step that the mask
// does not skip runs, except that one with a mask of 0 conflicts with STRINGPREP_NO_NFKC.
constexpr NfkcStep nfkc_step_under(std::uint32_t mask, int flags) {
  if (masked_out(mask, flags)) return NfkcStep::skipped;
  if (mask == 0 && (flags & STRINGPREP_NO_NFKC) != 0) return NfkcStep::conflicts_with_flags;
  return NfkcStep::runs;
}

// The code of a prohibition or unassigned step under the caller's flags: its failure when
// holds_table() tells that the string holds a code point of the step's table, else
// STRINGPREP_OK.  Prohibition steps ignore their masks; an unassigned step runs only
// under STRINGPREP_NO_UNASSIGNED, and only when its mask lets it.  holds_table() is asked
// only when the step runs.
template <typename HoldsTable>
constexpr stringprep_rc check_step(int kind, std::uint32_t mask, int flags,
                                   HoldsTable holds_table) {
  if (kind == STRINGPREP_UNASSIGNED_TABLE) {
    if (masked_out(mask, flags) || (flags & STRINGPREP_NO_UNASSIGNED) == 0) return STRINGPREP_OK;
    return holds_table() ? STRINGPREP_CONTAINS_UNASSIGNED : STRINGPREP_OK;
  }
  return holds_table() ? STRINGPREP_CONTAINS_PROHIBITED : STRINGPREP_OK;
}

// The kinds of bidi table a step list has, anywhere among its steps; the BIDI step needs
// all three.  Their masks are not read.
struct BidiTableKinds {
  bool prohibit = false, ral = false, l = false;

  // Notes the step's kind; false when it is no bidi table.
  constexpr bool note(int kind) {
    switch (kind) {
      case STRINGPREP_BIDI_PROHIBIT_TABLE:
        return prohibit = true;
      case STRINGPREP_BIDI_RAL_TABLE:
        return ral = true;
      case STRINGPREP_BIDI_L_TABLE:
        return l = true;
      default:
        return false;
    }
  }
  constexpr bool complete() const { return prohibit && ral && l; }
};

// What the BIDI step learns of the string from the bidi tables of the list.
struct BidiFindings {
  bool holds_prohibited;  // a code point of a bidi-prohibit table
  bool lacks_tables;      // the list lacks a kind of bidi table
  bool holds_ral;         // a code point of a RandALCat table
  bool holds_l;           // a code point of an LCat table
};

// RFC 3454 section 6: no bidi-prohibited code point (whatever tables the list lacks); a
// string with a RandALCat character has no LCat character and starts and ends with a
// RandALCat character.  ends_are_ral() tells whether the first and the last code point
// are in the last RandALCat table of the list that holds a code point of the string; it
// is asked only when that decides.
template <typename EndsAreRal>
constexpr stringprep_rc bidi_rule(const BidiFindings &found, EndsAreRal ends_are_ral) {
  if (found.holds_prohibited) return STRINGPREP_BIDI_CONTAINS_PROHIBITED;
  if (found.lacks_tables) return STRINGPREP_PROFILE_ERROR;
  if (!found.holds_ral) return STRINGPREP_OK;
  if (found.holds_l) return STRINGPREP_BIDI_BOTH_L_AND_RAL;
  return ends_are_ral() ? STRINGPREP_OK : STRINGPREP_BIDI_LEADTRAIL_NOT_RAL;
}

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_STEP_RULES_HPP
