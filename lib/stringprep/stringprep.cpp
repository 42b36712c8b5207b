// SPDX-License-Identifier: MIT
// The Stringprep engine (RFC 3454): runs a profile's steps over a string in place.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include <xnprep/stringprep.h>

#include "stringprep/step_rules.hpp"
#include "stringprep/step_table.hpp"
#include "stringprep/stringprep_map.hpp"
#include "stringprep/stringprep_prepare.hpp"
#include "support/support.hpp"

namespace xnprep {
namespace {

bool has_hit(const std::uint32_t *ucs4, std::size_t length, const stringprep_profile_step &step) {
  return StepTable(step.table, step.row_count).scan(ucs4, length) >= 0;
}

// Replaces the string by its NFKC, which ends at a U+0000 if the string holds one.  Like a
// replacement, the result must leave one code point of the capacity free.
stringprep_rc nfkc_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity) {
  if (length > static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()))
    return STRINGPREP_NFKC_FAILED;
  const MallocPtr<std::uint32_t> normalized(
      stringprep_ucs4_nfkc_normalize(ucs4, static_cast<ssize_t>(length)));
  if (!normalized) return STRINGPREP_NFKC_FAILED;
  std::size_t normalized_length = 0;
  while (normalized.get()[normalized_length] != 0) ++normalized_length;
  if (normalized_length >= capacity) return STRINGPREP_TOO_SMALL_BUFFER;
  std::memcpy(ucs4, normalized.get(), normalized_length * sizeof *ucs4);
  length = normalized_length;
  return STRINGPREP_OK;
}

// The BIDI step, with the bidi tables the profile lists anywhere among its steps.
stringprep_rc bidi_step(const std::uint32_t *ucs4, std::size_t length,
                        const stringprep_profile_step *profile) {
  BidiTableKinds kinds;
  BidiFindings found{};
  const stringprep_profile_step *last_ral_hit = nullptr;
  for (const stringprep_profile_step *step = profile; step->kind != 0; ++step) {
    if (!kinds.note(step->kind) || !has_hit(ucs4, length, *step)) continue;
    if (step->kind == STRINGPREP_BIDI_PROHIBIT_TABLE) found.holds_prohibited = true;
    if (step->kind == STRINGPREP_BIDI_RAL_TABLE) last_ral_hit = step;
    if (step->kind == STRINGPREP_BIDI_L_TABLE) found.holds_l = true;
  }
  found.lacks_tables = !kinds.complete();
  found.holds_ral = last_ral_hit != nullptr;
  return bidi_rule(found, [&] {
    const StepTable ral_table(last_ral_hit->table, last_ral_hit->row_count);
    return ral_table.contains(ucs4[0]) && ral_table.contains(ucs4[length - 1]);
  });
}

stringprep_rc run_step(const stringprep_profile_step &step, std::uint32_t *ucs4,
                       std::size_t &length, std::size_t capacity, int flags,
                       const stringprep_profile_step *profile) {
  switch (step.kind) {
    case STRINGPREP_NFKC:
      switch (nfkc_step_under(step.flags, flags)) {
        case NfkcStep::runs:
          return nfkc_step(ucs4, length, capacity);
        case NfkcStep::conflicts_with_flags:
          return STRINGPREP_FLAG_ERROR;
        default:
          return STRINGPREP_OK;
      }
    case STRINGPREP_BIDI:
      return bidi_step(ucs4, length, profile);
    case STRINGPREP_MAP_TABLE:
      if (masked_out(step.flags, flags)) return STRINGPREP_OK;
      return map_table_step(ucs4, length, capacity, step.table, step.row_count);
    case STRINGPREP_UNASSIGNED_TABLE:
    case STRINGPREP_PROHIBIT_TABLE:
      return check_step(step.kind, step.flags, flags, [&] { return has_hit(ucs4, length, step); });
    case STRINGPREP_BIDI_PROHIBIT_TABLE:
    case STRINGPREP_BIDI_RAL_TABLE:
    case STRINGPREP_BIDI_L_TABLE:
      return STRINGPREP_OK;  // read by the BIDI step
    default:
      return STRINGPREP_PROFILE_ERROR;
  }
}

}  // namespace
}  // namespace xnprep

extern "C" {

stringprep_rc stringprep_4i(uint32_t *ucs4, size_t *len, size_t maxucs4len, int flags,
                            const stringprep_profile_step *profile) {
  if (!xnprep::is_runnable_step_list(profile)) return STRINGPREP_PROFILE_ERROR;
  std::size_t length = *len;
  for (const stringprep_profile_step *step = profile; step->kind != 0; ++step) {
    const stringprep_rc rc = xnprep::run_step(*step, ucs4, length, maxucs4len, flags, profile);
    if (rc != STRINGPREP_OK) return rc;
  }
  *len = length;
  return STRINGPREP_OK;
}

stringprep_rc stringprep_4zi(uint32_t *ucs4, size_t maxucs4len, int flags,
                             const stringprep_profile_step *profile) {
  std::size_t length = 0;
  while (length < maxucs4len && ucs4[length] != 0) ++length;
  const stringprep_rc rc = stringprep_4i(ucs4, &length, maxucs4len, flags, profile);
  if (rc != STRINGPREP_OK) return rc;
  if (length >= maxucs4len) return STRINGPREP_TOO_SMALL_BUFFER;
  ucs4[length] = 0;
  return STRINGPREP_OK;
}

// Prepared with unlimited room; the caller's buffer is written only once the result is
// known to fit.
stringprep_rc stringprep(char *in, size_t maxlen, int flags,
                         const stringprep_profile_step *profile) {
  const std::string_view input(in);
  xnprep::ByteBuffer prepared;
  bool same;
  const stringprep_rc rc = xnprep::prepare_utf8(input, flags, profile, prepared, &same);
  if (rc != STRINGPREP_OK) return rc;
  // A result equal to the input is in place already.
  const std::size_t size = same ? input.size() : prepared.size();
  if (size >= maxlen) return STRINGPREP_TOO_SMALL_BUFFER;
  if (!same) {
    std::memcpy(in, prepared.data(), size);
    in[size] = 0;
  }
  return STRINGPREP_OK;
}

}  // extern "C"
