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
#include "support/small_buffer.hpp"
#include "support/support.hpp"

namespace xnprep {
namespace {

bool has_hit(const std::uint32_t *ucs4, std::size_t length, const stringprep_profile_step &step) {
  return StepTable(step.table, step.row_count).scan(ucs4, length) >= 0;
}

// The string as the steps see it: in the caller's buffer, or, once a mapping has made it
// longer while a later step may make it shorter again, in a buffer of the engine's own, so
// that on success nothing at or past the final length is written in the caller's buffer.
// Lengths are checked against the caller's capacity either way.
class Workspace {
 public:
  Workspace(std::uint32_t *caller, std::size_t length) noexcept
      : caller_(caller), data_(caller), length_(length) {}

  std::uint32_t *data() const noexcept { return data_; }
  std::size_t length() const noexcept { return length_; }
  void set_length(std::size_t length) noexcept { length_ = length; }

  // Moves the string to the engine's own buffer, if it is not there yet; false when
  // memory runs out.
  bool move_out() noexcept {
    if (data_ != caller_) return true;
    if (!own_.append(caller_, length_)) return false;
    data_ = own_.data();
    return true;
  }

  // Room for n code points at data(); false when memory runs out.  The caller's buffer
  // has the room, since every step checks the capacity first.
  bool make_room(std::size_t n) noexcept {
    if (data_ == caller_ || n <= own_.size()) return true;
    if (!own_.resize(n)) return false;
    data_ = own_.data();
    return true;
  }

  // On success: the result in the caller's buffer.
  void finish() const noexcept {
    if (data_ != caller_) std::memcpy(caller_, data_, length_ * sizeof *data_);
  }

 private:
  std::uint32_t *const caller_;
  std::uint32_t *data_;
  std::size_t length_;
  CodePointBuffer own_;
};

// Whether a step of the list from `step` on may make the string shorter.
bool may_shorten(const stringprep_profile_step *step) {
  for (; step->kind != 0; ++step)
    if (step->kind == STRINGPREP_NFKC || step->kind == STRINGPREP_MAP_TABLE) return true;
  return false;
}

// Replaces the string by its NFKC, which ends at a U+0000 if the string holds one.  Like a
// replacement, the result must leave one code point of the capacity free.
stringprep_rc nfkc_step(Workspace &text, std::size_t capacity) {
  // Not reached: no buffer holds that many code points; the check keeps the cast exact.
  if (text.length() > static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()))
    return STRINGPREP_NFKC_FAILED;
  const MallocPtr<std::uint32_t> normalized(
      stringprep_ucs4_nfkc_normalize(text.data(), static_cast<ssize_t>(text.length())));
  if (!normalized) return STRINGPREP_NFKC_FAILED;
  std::size_t normalized_length = 0;
  while (normalized.get()[normalized_length] != 0) ++normalized_length;
  if (normalized_length >= capacity) return STRINGPREP_TOO_SMALL_BUFFER;
  if (!text.make_room(normalized_length)) return STRINGPREP_MALLOC_ERROR;
  std::memcpy(text.data(), normalized.get(), normalized_length * sizeof(std::uint32_t));
  text.set_length(normalized_length);
  return STRINGPREP_OK;
}

stringprep_rc map_step(const stringprep_profile_step &step, Workspace &text, std::size_t capacity) {
  const StepTable table(step.table, step.row_count);
  MappingSize size;
  if (!measure_mapping(text.data(), text.length(), table, size)) return STRINGPREP_OK;
  if (size.peak >= capacity) return STRINGPREP_TOO_SMALL_BUFFER;
  if (size.length > text.length() && may_shorten(&step + 1) && !text.move_out())
    return STRINGPREP_MALLOC_ERROR;
  if (!text.make_room(size.length)) return STRINGPREP_MALLOC_ERROR;
  map_in_place(text.data(), text.length(), size, table);
  text.set_length(size.length);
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

stringprep_rc run_step(const stringprep_profile_step &step, Workspace &text, std::size_t capacity,
                       int flags, const stringprep_profile_step *profile) {
  switch (step.kind) {
    case STRINGPREP_NFKC:
      switch (nfkc_step_under(step.flags, flags)) {
        case NfkcStep::runs:
          return nfkc_step(text, capacity);
        case NfkcStep::conflicts_with_flags:
          return STRINGPREP_FLAG_ERROR;
        default:
          return STRINGPREP_OK;
      }
    case STRINGPREP_BIDI:
      return bidi_step(text.data(), text.length(), profile);
    case STRINGPREP_MAP_TABLE:
      if (masked_out(step.flags, flags)) return STRINGPREP_OK;
      return map_step(step, text, capacity);
    case STRINGPREP_UNASSIGNED_TABLE:
    case STRINGPREP_PROHIBIT_TABLE:
      return check_step(step.kind, step.flags, flags,
                        [&] { return has_hit(text.data(), text.length(), step); });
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
  if (ucs4 == nullptr && (*len != 0 || maxucs4len != 0)) return STRINGPREP_TOO_SMALL_BUFFER;
  xnprep::Workspace text(ucs4, *len);
  for (const stringprep_profile_step *step = profile; step->kind != 0; ++step) {
    const stringprep_rc rc = xnprep::run_step(*step, text, maxucs4len, flags, profile);
    if (rc != STRINGPREP_OK) return rc;
  }
  text.finish();
  *len = text.length();
  return STRINGPREP_OK;
}

stringprep_rc stringprep_4zi(uint32_t *ucs4, size_t maxucs4len, int flags,
                             const stringprep_profile_step *profile) {
  if (ucs4 == nullptr) return STRINGPREP_TOO_SMALL_BUFFER;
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
  if (in == nullptr) return STRINGPREP_TOO_SMALL_BUFFER;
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
