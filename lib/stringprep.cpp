// The Stringprep engine (RFC 3454): runs a profile's steps over a string in place.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include <xnprep/stringprep.h>

#include "stringprep_map.hpp"
#include "stringprep_tables.hpp"
#include "stringprep_utf8.hpp"
#include "support.hpp"

namespace xnprep {
namespace {

// A step's non-zero mask skips it when the caller's flags share a bit with the mask.  Only
// NFKC, mapping and unassigned steps are subject to this.
bool masked_out(const stringprep_profile_step &step, int flags) {
  return step.flags != 0 && (step.flags & static_cast<std::uint32_t>(flags)) != 0;
}

bool has_hit(const std::uint32_t *ucs4, std::size_t length, const stringprep_profile_step &step) {
  return stringprep_table_scan(ucs4, length, nullptr, step.table, step.row_count) >= 0;
}

// What an NFKC step does under the caller's flags: nothing when its mask skips it; a step
// without mask refuses STRINGPREP_NO_NFKC.
enum class NfkcStep { skipped, refused, applied };

NfkcStep nfkc_under(const stringprep_profile_step &step, int flags) {
  if (masked_out(step, flags)) return NfkcStep::skipped;
  if ((flags & STRINGPREP_NO_NFKC) != 0 && step.flags == 0) return NfkcStep::refused;
  return NfkcStep::applied;
}

// The NFKC of the string, which ends at a U+0000 if the string holds one, in a new block.
stringprep_rc normalize(const std::uint32_t *ucs4, std::size_t length,
                        MallocPtr<std::uint32_t> &normalized, std::size_t &normalized_length) {
  if (length > static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()))
    return STRINGPREP_NFKC_FAILED;
  normalized.reset(stringprep_ucs4_nfkc_normalize(ucs4, static_cast<ssize_t>(length)));
  if (!normalized) return STRINGPREP_NFKC_FAILED;
  normalized_length = 0;
  while (normalized.get()[normalized_length] != 0) ++normalized_length;
  return STRINGPREP_OK;
}

// Replaces the string by its NFKC.  Like a replacement, the result must leave one code
// point of the capacity free.
stringprep_rc nfkc_step(std::uint32_t *ucs4, std::size_t &length, std::size_t capacity) {
  MallocPtr<std::uint32_t> normalized;
  std::size_t normalized_length;
  if (const stringprep_rc rc = normalize(ucs4, length, normalized, normalized_length);
      rc != STRINGPREP_OK)
    return rc;
  if (normalized_length >= capacity) return STRINGPREP_TOO_SMALL_BUFFER;
  std::memcpy(ucs4, normalized.get(), normalized_length * sizeof *ucs4);
  length = normalized_length;
  return STRINGPREP_OK;
}

// RFC 3454 section 6, with the tables the profile lists anywhere among its steps: no
// bidi-prohibited code point; a string with a RandALCat character has no LCat character and
// starts and ends with a RandALCat character.
stringprep_rc bidi_step(const std::uint32_t *ucs4, std::size_t length,
                        const stringprep_profile_step *profile) {
  bool has_prohibit_table = false, has_ral_table = false, has_l_table = false;
  const stringprep_profile_step *ral_step = nullptr;
  bool contains_l = false;
  for (const stringprep_profile_step *step = profile; step->kind != 0; ++step) {
    switch (step->kind) {
      case STRINGPREP_BIDI_PROHIBIT_TABLE:
        has_prohibit_table = true;
        if (has_hit(ucs4, length, *step)) return STRINGPREP_BIDI_CONTAINS_PROHIBITED;
        break;
      case STRINGPREP_BIDI_RAL_TABLE:
        has_ral_table = true;
        if (has_hit(ucs4, length, *step)) ral_step = step;
        break;
      case STRINGPREP_BIDI_L_TABLE:
        has_l_table = true;
        if (has_hit(ucs4, length, *step)) contains_l = true;
        break;
      default:
        break;
    }
  }
  if (!has_prohibit_table || !has_ral_table || !has_l_table) return STRINGPREP_PROFILE_ERROR;
  if (ral_step == nullptr) return STRINGPREP_OK;
  if (contains_l) return STRINGPREP_BIDI_BOTH_L_AND_RAL;
  if (stringprep_table_lookup(ucs4[0], ral_step->table, ral_step->row_count) < 0 ||
      stringprep_table_lookup(ucs4[length - 1], ral_step->table, ral_step->row_count) < 0)
    return STRINGPREP_BIDI_LEADTRAIL_NOT_RAL;
  return STRINGPREP_OK;
}

stringprep_rc run_step(const stringprep_profile_step &step, std::uint32_t *ucs4,
                       std::size_t &length, std::size_t capacity, int flags,
                       const stringprep_profile_step *profile) {
  switch (step.kind) {
    case STRINGPREP_NFKC:
      switch (nfkc_under(step, flags)) {
        case NfkcStep::skipped:
          return STRINGPREP_OK;
        case NfkcStep::refused:
          return STRINGPREP_FLAG_ERROR;
        case NfkcStep::applied:
          break;
      }
      return nfkc_step(ucs4, length, capacity);
    case STRINGPREP_BIDI:
      return bidi_step(ucs4, length, profile);
    case STRINGPREP_MAP_TABLE:
      if (masked_out(step, flags)) return STRINGPREP_OK;
      return map_table_step(ucs4, length, capacity, step.table, step.row_count);
    case STRINGPREP_UNASSIGNED_TABLE:
      if (masked_out(step, flags) || (flags & STRINGPREP_NO_UNASSIGNED) == 0) return STRINGPREP_OK;
      return has_hit(ucs4, length, step) ? STRINGPREP_CONTAINS_UNASSIGNED : STRINGPREP_OK;
    case STRINGPREP_PROHIBIT_TABLE:
      return has_hit(ucs4, length, step) ? STRINGPREP_CONTAINS_PROHIBITED : STRINGPREP_OK;
    case STRINGPREP_BIDI_PROHIBIT_TABLE:
    case STRINGPREP_BIDI_RAL_TABLE:
    case STRINGPREP_BIDI_L_TABLE:
      return STRINGPREP_OK;  // read by the BIDI step
    default:
      return STRINGPREP_PROFILE_ERROR;
  }
}

// The longest the string becomes while the mapping step replaces code points, from
// `length` code points: every replacement must leave one code point of room after it.
std::size_t longest_while_mapping(const std::uint32_t *ucs4, std::size_t length,
                                  const stringprep_profile_step &step) {
  std::size_t current = length, longest = length;
  for (std::size_t p = 0; p < length; ++p) {
    const std::ptrdiff_t row = stringprep_table_lookup(ucs4[p], step.table, step.row_count);
    if (row < 0) continue;
    current = current - 1 + replacement_length(step.table[row]);
    longest = std::max(longest, current);
  }
  return longest;
}

// Runs the steps on a malloc'ed buffer of `capacity` code points, growing it before each
// NFKC or mapping step to the room that step needs (normalization replaces the buffer by
// its own result).  The outcome is that of stringprep_4i with unlimited room.
stringprep_rc prepare_with_room(MallocPtr<std::uint32_t> &ucs4, std::size_t &length,
                                std::size_t &capacity, int flags,
                                const stringprep_profile_step *profile) {
  for (const stringprep_profile_step *step = profile; step->kind != 0; ++step) {
    if (step->kind == STRINGPREP_NFKC && nfkc_under(*step, flags) == NfkcStep::applied) {
      MallocPtr<std::uint32_t> normalized;
      std::size_t normalized_length;
      if (const stringprep_rc rc = normalize(ucs4.get(), length, normalized, normalized_length);
          rc != STRINGPREP_OK)
        return rc;
      ucs4 = std::move(normalized);
      length = normalized_length;
      capacity = normalized_length + 1;
      continue;
    }
    std::size_t needed = 0;
    if (step->kind == STRINGPREP_MAP_TABLE && !masked_out(*step, flags))
      needed = longest_while_mapping(ucs4.get(), length, *step) + 1;
    if (needed > capacity) {
      if (needed > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t))
        return STRINGPREP_MALLOC_ERROR;
      void *grown = std::realloc(ucs4.get(), needed * sizeof(std::uint32_t));
      if (grown == nullptr) return STRINGPREP_MALLOC_ERROR;
      (void)ucs4.release();
      ucs4.reset(static_cast<std::uint32_t *>(grown));
      capacity = needed;
    }
    const stringprep_rc rc = run_step(*step, ucs4.get(), length, capacity, flags, profile);
    if (rc != STRINGPREP_OK) return rc;
  }
  return STRINGPREP_OK;
}

}  // namespace

stringprep_rc prepare_utf8(const char *in, int flags, const stringprep_profile_step *profile,
                           MallocPtr<char> &out, std::size_t &length) noexcept {
  std::size_t count = 0;
  MallocPtr<std::uint32_t> ucs4(stringprep_utf8_to_ucs4(in, -1, &count));
  if (!ucs4) return STRINGPREP_ICONV_ERROR;
  std::size_t capacity = count + 1;
  const stringprep_rc rc = prepare_with_room(ucs4, count, capacity, flags, profile);
  if (rc != STRINGPREP_OK) return rc;
  out.reset(stringprep_ucs4_to_utf8(ucs4.get(), static_cast<ssize_t>(count), nullptr, &length));
  return out ? STRINGPREP_OK : STRINGPREP_ICONV_ERROR;
}

}  // namespace xnprep

extern "C" {

stringprep_rc stringprep_4i(uint32_t *ucs4, size_t *len, size_t maxucs4len, int flags,
                            const stringprep_profile_step *profile) {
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

// The result is prepared apart, with the room it needs, so that the caller's buffer is
// written only once the result is known to fit.  That gives what retrying with more and
// more room would give, without preparing the string more than once.
stringprep_rc stringprep(char *in, size_t maxlen, int flags,
                         const stringprep_profile_step *profile) {
  xnprep::MallocPtr<char> prepared;
  std::size_t bytes = 0;
  const stringprep_rc rc = xnprep::prepare_utf8(in, flags, profile, prepared, bytes);
  if (rc != STRINGPREP_OK) return rc;
  if (bytes >= maxlen) return STRINGPREP_TOO_SMALL_BUFFER;
  std::memcpy(in, prepared.get(), bytes + 1);
  return STRINGPREP_OK;
}

}  // extern "C"
