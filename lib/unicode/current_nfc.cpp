// SPDX-License-Identifier: MIT
// NFC with the current Unicode data: full canonical decomposition, canonical ordering and
// canonical composition (UAX #15), the last two by the shared normalization engine.  Text
// that passes the quick check (UAX #15 section 9) is its own NFC and is not touched.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "unicode/current_unicode.hpp"
#include "unicode/hangul.hpp"
#include "unicode/normalization_engine.hpp"

namespace xnprep::current_unicode {

namespace {

// The current data, for the normalization engine.
struct CurrentData {
  static int combining_class(std::uint32_t c) { return properties(c).combining_class; }
  static bool may_be_second(std::uint32_t c) { return (properties(c).flags & nfc_maybe_bit) != 0; }
  static std::uint32_t composite(std::uint32_t a, std::uint32_t b) {
    const std::uint16_t offset = properties(a).compositions;
    if (offset == 0) return 0;
    const std::uint32_t *pairs = composition_pool + offset + 1;
    const std::uint32_t *const end = pairs + 2 * composition_pool[offset];
    for (; pairs < end; pairs += 2)
      if (pairs[0] == b) return pairs[1];
    return 0;
  }
  static constexpr bool unicode_3_2_blocking = false;
};

bool append_decomposition(std::uint32_t c, CodePointBuffer &out) {
  if (hangul::is_syllable(c)) return hangul::append_decomposition(c, out);
  const std::uint16_t offset = properties(c).decomposition;
  if (offset == 0) return out.push_back(c);
  return out.append(decomposition_pool + offset + 1, decomposition_pool[offset]);
}

enum class QuickCheck { yes, maybe, no };

// UAX #15 section 9: no "No" code point and marks in canonical order give "yes" unless
// some code point is "Maybe".
QuickCheck quick_check(std::span<const std::uint32_t> code_points) {
  QuickCheck result = QuickCheck::yes;
  int last_class = 0;
  for (const std::uint32_t c : code_points) {
    const CharacterRecord &record = properties(c);
    if (record.combining_class != 0 && record.combining_class < last_class) return QuickCheck::no;
    if ((record.flags & nfc_no_bit) != 0) return QuickCheck::no;
    if ((record.flags & nfc_maybe_bit) != 0) result = QuickCheck::maybe;
    last_class = record.combining_class;
  }
  return result;
}

bool normalize(std::span<const std::uint32_t> code_points, CodePointBuffer &out) {
  out.clear();
  for (const std::uint32_t c : code_points)
    if (!append_decomposition(c, out)) return false;
  canonical_order<CurrentData>({out.data(), out.size()});
  out.resize(compose<CurrentData>(out.data(), out.size()));
  return true;
}

}  // namespace

bool nfc(std::span<const std::uint32_t> code_points, CodePointBuffer &out) noexcept {
  if (quick_check(code_points) == QuickCheck::yes) {
    out.clear();
    return out.append(code_points.data(), code_points.size());
  }
  return normalize(code_points, out);
}

}  // namespace xnprep::current_unicode
