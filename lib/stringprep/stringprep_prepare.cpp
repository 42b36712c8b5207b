// SPDX-License-Identifier: MIT
// Preparation with unlimited room.  A step list of library tables runs as its plan: a
// first pass notes the tables that hold the code points and whether NFKC could change
// any; text that no mapping touches and NFKC leaves alone is its own result.  Other text
// is mapped in a second pass, normalized if need be and surveyed again.  The checks read
// the survey in list order, so that the first failing step gives the code, as in the
// engine.
#include "stringprep/stringprep_prepare.hpp"

#include <cstddef>
#include <cstdint>

#include "stringprep/library_tables.hpp"
#include "stringprep/step_rules.hpp"
#include "stringprep/stringprep_plan.hpp"
#include "stringprep/stringprep_tables.hpp"
#include "unicode/nfkc.hpp"
#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"

namespace xnprep {
namespace {

// What one pass over a string learns: the tables that hold any of its code points, and
// whether NFKC certainly leaves it as it is.
class Survey {
 public:
  void add(const CodePointProperties &p) noexcept {
    hits_ |= p.flags;
    nfkc_.add(p);
  }
  std::uint32_t hits() const noexcept { return hits_; }
  bool nfkc_stable() const noexcept { return nfkc_.stable(); }

 private:
  std::uint32_t hits_ = 0;
  NfkcStability nfkc_;
};

// What a first pass learns without writing anything: the tables that hold any of the code
// points, whether any is no starter that NFKC leaves alone, and the first and last code
// point (U+0000 is never among them).
struct QuickSurvey {
  std::uint32_t hits = 0, unstable = 0, first = 0, last = 0;

  void add(std::uint32_t c) noexcept {
    const std::uint32_t flags = code_point_properties(c).flags;
    hits |= flags;
    unstable |= ~flags;
    first = first == 0 ? c : first;
    last = c;
  }
};

class PlanRun {
 public:
  PlanRun(const PreparationPlan &plan, int flags, CodePointBuffer &out) noexcept
      : plan_(plan),
        flags_(flags),
        out_(out),
        nfkc_(plan.has_nfkc && nfkc_step_under(plan.nfkc_mask, flags) != NfkcStep::skipped) {
    for (std::size_t i = 0; i < plan.mapping_count; ++i) {
      active_[i] = !masked_out(plan.mappings[i].mask, flags);
      if (active_[i]) mapping_bits_ |= table_bit(plan.mappings[i].table);
    }
  }

  // Maps one code point of the input and surveys the result; false when memory runs out.
  bool add(std::uint32_t c) noexcept {
    const CodePointProperties &p = code_point_properties(c);
    if ((p.flags & mapping_bits_) == 0) {
      if (!out_.push_back(c)) return false;
      survey_.add(p);
      return true;
    }
    changed_ = true;
    return map(c, p, 0);
  }

  // After the last code point: NFKC if it may change the string, then the checks.
  stringprep_rc finish() noexcept {
    // Mappings cannot fail with unlimited room, so the NFKC step's flag test is the first
    // that can fail.
    if (flag_error()) return STRINGPREP_FLAG_ERROR;
    if (nfkc_ && !survey_.nfkc_stable()) {
      CodePointBuffer normalized;
      if (!normalize_nfkc({out_.data(), out_.size()}, normalized)) return STRINGPREP_NFKC_FAILED;
      out_.clear();
      if (!out_.append(normalized.data(), normalized.size())) return STRINGPREP_MALLOC_ERROR;
      survey_ = Survey();
      for (const std::uint32_t c : out_) survey_.add(code_point_properties(c));
      changed_ = true;
    }
    return out_.empty() ? check(survey_.hits(), 0, 0)
                        : check(survey_.hits(), out_[0], out_[out_.size() - 1]);
  }

  // Prepares UTF-8 text; `unchanged` tells whether the result is the input, which is so
  // for most text: a first pass looks only for code points that a mapping or a check
  // reads, or that NFKC could change; a second pass, when there are any, maps into `out`.
  stringprep_rc run(std::string_view input, bool &unchanged) noexcept {
    QuickSurvey quick;
    const Utf8Result decoded = decode_each(input, [&](std::uint32_t c) {
      quick.add(c);
      return true;
    });
    if (decoded != Utf8Result::ok) return STRINGPREP_ICONV_ERROR;
    if (stringprep_rc rc; settled(quick, rc)) {
      unchanged = true;
      return rc;
    }
    // The engine's conversions report a lack of memory like ill-formed text.
    bool fits = out_.reserve(input.size());
    if (decode_each(input, [&](std::uint32_t c) { return fits = fits && add(c); }) !=
            Utf8Result::ok ||
        !fits)
      return STRINGPREP_ICONV_ERROR;
    const stringprep_rc rc = finish();
    unchanged = !changed_;
    return rc;
  }

  // Prepares code points into `out`, or, when `unchanged` is set, into nothing: the
  // result is then the input.
  stringprep_rc run(std::span<const std::uint32_t> input, bool &unchanged) noexcept {
    QuickSurvey quick;
    for (const std::uint32_t c : input) quick.add(c);
    if (stringprep_rc rc; settled(quick, rc)) {
      unchanged = true;
      return rc;
    }
    if (!out_.reserve(input.size())) return STRINGPREP_MALLOC_ERROR;
    for (const std::uint32_t c : input)
      if (!add(c)) return STRINGPREP_MALLOC_ERROR;
    const stringprep_rc rc = finish();
    unchanged = !changed_;
    return rc;
  }

 private:
  // Appends c, or what the active mappings from `level` on make of it.
  bool map(std::uint32_t c, const CodePointProperties &p, std::size_t level) noexcept {
    for (; level < plan_.mapping_count; ++level) {
      const LibraryTable table = plan_.mappings[level].table;
      if (!active_[level] || (p.flags & table_bit(table)) == 0) continue;
      const LibraryTableEntry &entry = library_tables[static_cast<std::size_t>(table)];
      // Rows of a set table map to nothing.
      if (entry.mapping_slot < 0) return true;
      const stringprep_table_row &row = entry.rows[p.mapping_rows[entry.mapping_slot]];
      const std::size_t length = replacement_length(row);
      for (std::size_t i = 0; i < length; ++i)
        if (!map(row.map[i], code_point_properties(row.map[i]), level + 1)) return false;
      return true;
    }
    if (!out_.push_back(c)) return false;
    survey_.add(p);
    return true;
  }

  // When the quick survey shows that no mapping applies and NFKC would leave the text
  // alone, the text is its own result, and its code follows from the survey: true, with
  // the code in `rc`.
  bool settled(const QuickSurvey &quick, stringprep_rc &rc) const noexcept {
    if ((quick.hits & mapping_bits_) != 0 ||
        (nfkc_ && (quick.unstable & nfkc_stable_starter_bit) != 0))
      return false;
    rc = flag_error() ? STRINGPREP_FLAG_ERROR : check(quick.hits, quick.first, quick.last);
    return true;
  }

  bool flag_error() const noexcept {
    return nfkc_ && nfkc_step_under(plan_.nfkc_mask, flags_) == NfkcStep::conflicts_with_flags;
  }

  // The steps after the mappings and NFKC only read the string: taken in list order, the
  // first one that the survey shows failing gives the code.  The bidi rule also reads the
  // first and last code point.
  stringprep_rc check(std::uint32_t hits, std::uint32_t first, std::uint32_t last) const noexcept {
    if (!plan_.bidi_lacks_tables && (hits & plan_.check_bits) == 0) return STRINGPREP_OK;
    for (std::size_t i = 0; i < plan_.check_count; ++i) {
      const PreparationPlan::Check &check = plan_.checks[i];
      const stringprep_rc rc = check.kind == STRINGPREP_BIDI
                                   ? check_bidi(hits, first, last)
                                   : check_step(check.kind, check.mask, flags_,
                                                [&] { return (hits & check.bits) != 0; });
      if (rc != STRINGPREP_OK) return rc;
    }
    return STRINGPREP_OK;
  }

  // The BIDI step, with every bidi table of the list.
  stringprep_rc check_bidi(std::uint32_t hits, std::uint32_t first,
                           std::uint32_t last) const noexcept {
    std::uint32_t ral_bit = 0;  // the last RandALCat table that holds a code point
    for (std::size_t i = plan_.ral_count; i > 0 && ral_bit == 0; --i)
      if ((hits & plan_.ral_bits[i - 1]) != 0) ral_bit = plan_.ral_bits[i - 1];
    const BidiFindings found{(hits & plan_.bidi_prohibit_bits) != 0, plan_.bidi_lacks_tables,
                             ral_bit != 0, (hits & plan_.l_bits) != 0};
    return bidi_rule(found, [&] {
      return (code_point_properties(first).flags & ral_bit) != 0 &&
             (code_point_properties(last).flags & ral_bit) != 0;
    });
  }

  const PreparationPlan &plan_;
  const int flags_;
  CodePointBuffer &out_;
  const bool nfkc_;  // the NFKC step runs, or conflicts with the flags
  bool active_[PreparationPlan::max_mappings] = {};
  std::uint32_t mapping_bits_ = 0;
  Survey survey_;
  bool changed_ = false;
};

// Any other step list: the engine in place, with more room while it asks for it.
stringprep_rc prepare_step_by_step(std::span<const std::uint32_t> input, int flags,
                                   const stringprep_profile_step *profile,
                                   CodePointBuffer &out) noexcept {
  std::size_t extra = input.size() / 10 + 1;
  for (;;) {
    if (extra > SIZE_MAX / sizeof(std::uint32_t) - input.size()) return STRINGPREP_MALLOC_ERROR;
    const std::size_t capacity = input.size() + extra;
    out.clear();
    if (!out.reserve(capacity)) return STRINGPREP_MALLOC_ERROR;
    out.append(input.data(), input.size());
    std::size_t length = input.size();
    const stringprep_rc rc = stringprep_4i(out.data(), &length, capacity, flags, profile);
    if (rc == STRINGPREP_OK) out.resize(length);
    if (rc != STRINGPREP_TOO_SMALL_BUFFER) return rc;
    extra *= 2;
  }
}

// Calls use(plan) with the plan of the step list, or with null when it has none; a list
// that cannot run is a profile error before anything else.
template <typename Use>
stringprep_rc with_plan(const stringprep_profile_step *profile, Use use) {
  if (const PreparationPlan *plan = shipped_plan(profile); plan != nullptr) return use(plan);
  if (!is_runnable_step_list(profile)) return STRINGPREP_PROFILE_ERROR;
  const PreparationPlan plan = plan_of(profile);
  return use(plan.usable ? &plan : nullptr);
}

}  // namespace

stringprep_rc prepare_code_points(std::span<const std::uint32_t> input, int flags,
                                  const stringprep_profile_step *profile, CodePointBuffer &out,
                                  bool &unchanged) noexcept {
  out.clear();
  unchanged = false;
  return with_plan(profile, [&](const PreparationPlan *plan) {
    if (plan == nullptr) return prepare_step_by_step(input, flags, profile, out);
    return PlanRun(*plan, flags, out).run(input, unchanged);
  });
}

stringprep_rc prepare_utf8(std::string_view input, int flags,
                           const stringprep_profile_step *profile, ByteBuffer &out,
                           bool *same) noexcept {
  CodePointBuffer prepared;
  bool unchanged = false;
  const stringprep_rc rc = with_plan(profile, [&](const PreparationPlan *plan) {
    // The engine's conversions report a lack of memory like ill-formed text.
    if (plan == nullptr) {
      CodePointBuffer code_points;
      if (append_decoded(input, code_points) != Utf8Result::ok) return STRINGPREP_ICONV_ERROR;
      return prepare_step_by_step({code_points.data(), code_points.size()}, flags, profile,
                                  prepared);
    }
    return PlanRun(*plan, flags, prepared).run(input, unchanged);
  });
  if (rc != STRINGPREP_OK) return rc;
  out.clear();
  if (same != nullptr) *same = unchanged;
  const bool encoded = unchanged ? same != nullptr || out.append(input.data(), input.size())
                                 : append_encoded({prepared.data(), prepared.size()}, out);
  // As long as the engine's conversion to UTF-8 can count, terminator included.
  if (!encoded || out.size() > max_utf8_bytes) return STRINGPREP_ICONV_ERROR;
  return STRINGPREP_OK;
}

}  // namespace xnprep
