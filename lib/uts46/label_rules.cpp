// SPDX-License-Identifier: MIT
// The Bidi rule (RFC 5893 section 2) and the CONTEXTJ rules (RFC 5892 Appendix A.1, A.2).
#include "uts46/label_rules.hpp"

#include "unicode/current_unicode.hpp"

namespace xnprep::uts46 {

namespace {

using current_unicode::BidiClass;
using current_unicode::JoiningType;
using current_unicode::properties;

// Each Bidi class becomes one bit, so a set of classes is a mask and testing membership takes one
// AND; every class value must be below the bit width of unsigned.
constexpr unsigned bit(BidiClass c) {
  return 1u << static_cast<unsigned>(c);
}

// AN makes a label right-to-left for has_right_to_left, but bidi_rule_failures decides the label's
// direction from R and AL at its start only.
constexpr unsigned right_to_left = bit(BidiClass::R) | bit(BidiClass::AL) | bit(BidiClass::AN);
// Condition 2: what an RTL label may hold; condition 5: what an LTR label may hold.
constexpr unsigned neutral = bit(BidiClass::ES) | bit(BidiClass::CS) | bit(BidiClass::ET) |
                             bit(BidiClass::ON) | bit(BidiClass::BN) | bit(BidiClass::NSM);
constexpr unsigned rtl_allowed =
    bit(BidiClass::R) | bit(BidiClass::AL) | bit(BidiClass::AN) | bit(BidiClass::EN) | neutral;
constexpr unsigned ltr_allowed = bit(BidiClass::L) | bit(BidiClass::EN) | neutral;
// Conditions 3 and 6: how each kind of label may end, trailing NSM aside.
constexpr unsigned rtl_end =
    bit(BidiClass::R) | bit(BidiClass::AL) | bit(BidiClass::EN) | bit(BidiClass::AN);
constexpr unsigned ltr_end = bit(BidiClass::L) | bit(BidiClass::EN);

// The canonical combining class that joiner_in_context looks for just before a joiner.
constexpr int virama = 9;

// Returns a one-bit mask, so callers compare with == against one class or AND against a set.
unsigned bidi_bit(std::uint32_t c) {
  return bit(properties(c).bidi_class);
}

// Offers the offending position of condition `n` when no lower condition has failed.
void note(unsigned &failures, int n, std::size_t offset, std::size_t *position) {
  // Callers note conditions in rising order (2 or 5, then 3, 4 or 6), so only the lowest-numbered
  // failure sets the position.
  if (position != nullptr && failures == 0) *position = offset;
  failures |= 1u << (n - 1);
}

}  // namespace

bool has_right_to_left(std::span<const std::uint32_t> label) noexcept {
  for (const std::uint32_t c : label)
    if ((bidi_bit(c) & right_to_left) != 0) return true;
  return false;
}

unsigned bidi_rule_failures(std::span<const std::uint32_t> label, std::size_t *position) noexcept {
  unsigned failures = 0;
  // Reads label[0] without a check, so the label must not be empty.
  const unsigned first = bidi_bit(label[0]);
  const bool rtl = (first & (bit(BidiClass::R) | bit(BidiClass::AL))) != 0;
  // For example, a label starting with EN or AN fails condition 1 only (failures 0b1), and no
  // other condition is checked.
  if (!rtl && first != bit(BidiClass::L)) {
    note(failures, 1, 0, position);
    return failures;
  }
  const unsigned allowed = rtl ? rtl_allowed : ltr_allowed;
  const int allowed_condition = rtl ? 2 : 5;
  // label.size() means that no EN or AN has been seen yet.
  std::size_t last = 0, first_en = label.size(), first_an = label.size();
  for (std::size_t i = 0; i < label.size(); ++i) {
    const unsigned b = bidi_bit(label[i]);
    // For example, with L then AL, condition 5 is noted at offset 1, giving failures 0b10000 and
    // position 1.
    if ((b & allowed) == 0 && (failures & 1u << (allowed_condition - 1)) == 0)
      note(failures, allowed_condition, i, position);
    // Trailing NSM are skipped for conditions 3 and 6. `last` never stays on an NSM, because
    // offset 0 holds L, R or AL.
    if (b != bit(BidiClass::NSM)) last = i;
    if (b == bit(BidiClass::EN) && first_en == label.size()) first_en = i;
    if (b == bit(BidiClass::AN) && first_an == label.size()) first_an = i;
  }
  const unsigned end = bidi_bit(label[last]);
  if (rtl) {
    if ((end & rtl_end) == 0) note(failures, 3, last, position);
    // For example, EN first at offset 2 and AN first at offset 5 gives position 5, the later of
    // the two.
    if (first_en < label.size() && first_an < label.size())
      note(failures, 4, first_en > first_an ? first_en : first_an, position);
  } else if ((end & ltr_end) == 0) {
    note(failures, 6, last, position);
  }
  return failures;
}

bool joiner_in_context(std::span<const std::uint32_t> label, std::size_t offset) noexcept {
  // This virama rule passes both U+200C and U+200D. At offset 0 there is no code point before, so
  // the rule cannot hold.
  if (offset > 0 && properties(label[offset - 1]).combining_class == virama) return true;
  // U+200D has only the virama rule. U+200C goes on to the joining-type context check.
  if (label[offset] == zero_width_joiner) return false;
  const auto joining = [&label](std::size_t i) { return properties(label[i]).joining_type; };
  std::size_t before = offset;
  while (before > 0 && joining(before - 1) == JoiningType::T) --before;
  // A scan that reaches either end of the label finds no joining code point, so the rule fails.
  if (before == 0) return false;
  const JoiningType left = joining(before - 1);
  if (left != JoiningType::L && left != JoiningType::D) return false;
  std::size_t after = offset + 1;
  while (after < label.size() && joining(after) == JoiningType::T) ++after;
  if (after == label.size()) return false;
  const JoiningType right = joining(after);
  return right == JoiningType::R || right == JoiningType::D;
}

}  // namespace xnprep::uts46
