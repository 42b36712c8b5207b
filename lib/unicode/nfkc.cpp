// SPDX-License-Identifier: MIT
// NFKC (and the other three forms) with the Unicode 3.2.0 data, as RFC 3454 section 4
// prescribes, composing by the rule of Unicode 3.2 (normalization_engine.hpp).
#include "unicode/nfkc.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

#include "support/small_buffer.hpp"
#include "support/support.hpp"
#include "unicode/code_point_properties.hpp"
#include "unicode/hangul.hpp"
#include "unicode/normalization_data.hpp"
#include "unicode/normalization_engine.hpp"
#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"

namespace xnprep {

namespace {

// The Unicode 3.2.0 data, for the normalization engine.
struct Unicode32 {
  static int combining_class(std::uint32_t c) { return code_point_properties(c).combining_class; }
  static bool may_be_second(std::uint32_t c) {
    return (code_point_properties(c).flags & nfkc_quiet_bit) == 0;
  }
  static std::uint32_t composite(std::uint32_t a, std::uint32_t b) {
    return lookup_composite(a, b);
  }
  static constexpr bool unicode_3_2_blocking = true;
};

constexpr bool has_compatibility(NormalizationMode mode) {
  return (static_cast<int>(mode) & 2) != 0;
}

constexpr bool has_composition(NormalizationMode mode) {
  return (static_cast<int>(mode) & 1) != 0;
}

// Appends the decomposition of c; false when memory runs out.  Quiet code points (no
// decomposition, by the code point properties) skip the search of the decomposition table.
bool append_decomposition(std::uint32_t c, bool compatibility, CodePointBuffer &out) {
  if ((code_point_properties(c).flags & nfkc_quiet_bit) != 0) return out.push_back(c);
  if (hangul::is_syllable(c)) return hangul::append_decomposition(c, out);
  const char *decomposition = lookup_decomposition(c, compatibility);
  if (decomposition == nullptr) return out.push_back(c);
  for (; *decomposition != 0; decomposition += utf8_step(decomposition))
    if (!out.push_back(stringprep_utf8_to_unichar(decomposition))) return false;
  return true;
}

// The core: `for_each` calls its argument with each input code point.  Marks are put in
// order each time a starter arrives, over the stretch since the previous starter.
template <typename ForEach>
bool normalize_into(const ForEach &for_each, NormalizationMode mode, CodePointBuffer &out) {
  const bool compatibility = has_compatibility(mode);
  const bool composition = has_composition(mode);
  // In NFKC a stable starter (code_point_properties.hpp) parts the text: nothing before it
  // composes with it or moves across it.  So each stretch from one to the next is put in
  // order and composed alone, and a stable starter with nothing after it in its stretch
  // stays as it is, undecomposed.
  const bool stretches = compatibility && composition;
  out.clear();
  std::size_t stretch = 0, last_start = 0;
  bool kept_whole = false;  // the stretch is one stable starter, as it came
  bool fits = true;
  const auto end_stretch = [&] {
    if (kept_whole) return;
    canonical_reorder({out.data() + last_start, out.end()});
    if (composition)
      out.resize(stretch + compose<Unicode32>(out.data() + stretch, out.size() - stretch));
  };
  for_each([&](std::uint32_t c) {
    if (!fits) return;
    if (stretches && (code_point_properties(c).flags & nfkc_stable_starter_bit) != 0) {
      end_stretch();
      stretch = last_start = out.size();
      fits = out.push_back(c);
      kept_whole = true;
      return;
    }
    if (kept_whole) {
      // Something follows the stable starter in its stretch: it takes part after all.
      const std::uint32_t starter = out[stretch];
      out.resize(stretch);
      fits = append_decomposition(starter, compatibility, out);
      kept_whole = false;
      if (!fits) return;
    }
    const std::size_t appended = out.size();
    fits = append_decomposition(c, compatibility, out);
    if (fits && lookup_combining_class(out[appended]) == 0) {
      canonical_reorder({out.data() + last_start, out.end()});
      last_start = appended;
    }
  });
  if (!fits) return false;
  end_stretch();
  return true;
}

// The normalized code points as a new zero-terminated array.
template <typename ForEach>
std::uint32_t *normalize(const ForEach &for_each, NormalizationMode mode) {
  CodePointBuffer normalized;
  if (!normalize_into(for_each, mode, normalized)) return nullptr;
  return copy_with_terminator(normalized.data(), normalized.size());
}

}  // namespace

void canonical_reorder(std::span<std::uint32_t> elements) noexcept {
  canonical_order<Unicode32>(elements);
}

std::uint32_t compose_pair(std::uint32_t a, std::uint32_t b) noexcept {
  return composite_of<Unicode32>(a, b);
}

char *normalize_utf8(const char *str, ssize_t len, NormalizationMode mode) noexcept {
  const char *const end = len < 0 ? nullptr : str + len;
  CodePointBuffer normalized;
  const auto for_each = [=](auto &&visit) {
    for (const char *p = str; (len < 0 || p < end) && *p != 0; p += utf8_step(p))
      visit(stringprep_utf8_to_unichar(p));
  };
  if (!normalize_into(for_each, mode, normalized)) return nullptr;
  return new_utf8_string({normalized.data(), normalized.size()});
}

bool normalize_nfkc(std::span<const std::uint32_t> code_points, CodePointBuffer &out) noexcept {
  return normalize_into(
      [=](auto &&visit) {
        for (const std::uint32_t c : code_points) visit(c);
      },
      NormalizationMode::nfkc, out);
}

std::uint32_t *normalize_ucs4(std::span<const std::uint32_t> code_points,
                              NormalizationMode mode) noexcept {
  return normalize(
      [=](auto &&visit) {
        for (const std::uint32_t c : code_points) visit(c);
      },
      mode);
}

}  // namespace xnprep

using namespace xnprep;

extern "C" {

// Text that NFKC certainly leaves as it is comes back as a copy.
char *stringprep_utf8_nfkc_normalize(const char *str, ssize_t len) {
  if (str == nullptr && len != 0) return nullptr;
  const std::size_t checked = len < 0 ? std::strlen(str) : static_cast<std::size_t>(len);
  // One pass checks that the whole text is UTF-8 and whether it is all stable starters,
  // as most text is, which NFKC leaves alone; other text is looked at more closely, up to
  // its first zero, which ends it.
  std::uint32_t common_flags = ~std::uint32_t{0};
  const auto look_at = [&common_flags](std::uint32_t c) {
    common_flags &= code_point_properties(c).flags;
    return true;
  };
  if (decode_each({str, checked}, look_at) != Utf8Result::ok) return nullptr;
  if ((common_flags & nfkc_stable_starter_bit) == 0) {
    NfkcStability stability;
    bool ended = false;
    decode_each({str, checked}, [&stability, &ended](std::uint32_t c) {
      ended |= c == 0;
      if (!ended) stability.add(code_point_properties(c));
      return true;
    });
    if (!stability.stable()) return normalize_utf8(str, len, NormalizationMode::nfkc);
  }
  // Empty text may come as a null pointer, which strnlen must not be given.
  const std::size_t length = len < 0 || checked == 0 ? checked : strnlen(str, checked);
  return copy_with_terminator(str, length);
}

// The input ends at its first zero code point, as it does in every UCS-4 conversion, and
// values that UTF-8 cannot carry (0x80000000 and above) are refused like there.
// Surrogates and values above U+10FFFF pass through unchanged.
uint32_t *stringprep_ucs4_nfkc_normalize(const uint32_t *str, ssize_t len) {
  if (str == nullptr && len != 0) return nullptr;
  std::size_t count = 0;
  NfkcStability stability;
  for (; (len < 0 || count < static_cast<std::size_t>(len)) && str[count] != 0; ++count) {
    if (str[count] >= 0x80000000) return nullptr;
    stability.add(code_point_properties(str[count]));
  }
  if (!stability.stable()) return normalize_ucs4({str, count}, NormalizationMode::nfkc);
  return copy_with_terminator(str, count);
}

}  // extern "C"
