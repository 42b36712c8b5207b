// SPDX-License-Identifier: MIT
// The contextual rules of RFC 5892 Appendix A: A.1 and A.2 through the joiner rule that
// UTS #46 shares, A.3 to A.9 here.
#include "uts46/idna2008_context.hpp"

#include <algorithm>

#include <xnprep/uts46.h>

#include "unicode/current_unicode.hpp"
#include "uts46/label_rules.hpp"

namespace xnprep::uts46 {

namespace {

using current_unicode::Script;

constexpr std::uint32_t middle_dot = 0x00B7;
constexpr std::uint32_t greek_lower_numeral_sign = 0x0375;
constexpr std::uint32_t hebrew_geresh = 0x05F3;
constexpr std::uint32_t hebrew_gershayim = 0x05F4;
constexpr std::uint32_t katakana_middle_dot = 0x30FB;
constexpr std::uint32_t arabic_indic_zero = 0x0660;
constexpr std::uint32_t extended_arabic_indic_zero = 0x06F0;

bool is_digit_from(std::uint32_t zero, std::uint32_t c) {
  return c >= zero && c <= zero + 9;
}

bool holds_digit_from(std::uint32_t zero, std::span<const std::uint32_t> label) {
  return std::any_of(label.begin(), label.end(),
                     [zero](std::uint32_t c) { return is_digit_from(zero, c); });
}

Script script_of(std::uint32_t c) {
  return current_unicode::properties(c).script;
}

int rule_result(bool holds, int failure) {
  return holds ? XNPREP_IDNA2008_SUCCESS : failure;
}

}  // namespace

int check_context_rule(std::span<const std::uint32_t> label, std::size_t offset) noexcept {
  const std::uint32_t c = label[offset];
  const bool has_before = offset > 0;
  const bool has_after = offset + 1 < label.size();
  switch (c) {
    case zero_width_non_joiner:  // A.1
      return rule_result(joiner_in_context(label, offset),
                         XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER);
    case zero_width_joiner:  // A.2
      return rule_result(joiner_in_context(label, offset),
                         XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER);
    case middle_dot:  // A.3: between two "l", as in Catalan "l·l"
      return rule_result(
          has_before && has_after && label[offset - 1] == 'l' && label[offset + 1] == 'l',
          XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT);
    case greek_lower_numeral_sign:  // A.4
      return rule_result(has_after && script_of(label[offset + 1]) == Script::greek,
                         XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA);
    case hebrew_geresh:  // A.5
      return rule_result(has_before && script_of(label[offset - 1]) == Script::hebrew,
                         XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH);
    case hebrew_gershayim:  // A.6
      return rule_result(has_before && script_of(label[offset - 1]) == Script::hebrew,
                         XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM);
    case katakana_middle_dot:  // A.7: anywhere in the label; U+30FB itself is Common
      return rule_result(std::any_of(label.begin(), label.end(),
                                     [](std::uint32_t other) {
                                       const Script s = script_of(other);
                                       return s == Script::hiragana || s == Script::katakana ||
                                              s == Script::han;
                                     }),
                         XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT);
    default:
      break;
  }
  if (is_digit_from(arabic_indic_zero, c))  // A.8
    return rule_result(!holds_digit_from(extended_arabic_indic_zero, label),
                       XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS);
  if (is_digit_from(extended_arabic_indic_zero, c))  // A.9
    return rule_result(!holds_digit_from(arabic_indic_zero, label),
                       XNPREP_IDNA2008_CONTEXTO_EXTENDED_ARABIC_INDIC_DIGITS);
  // Not reached: every CONTEXTJ and CONTEXTO code point of the table has its rule above, as
  // Idna2008Data.EveryContextualCodePointHasItsRule checks.  A contextual code point that
  // new Unicode data adds without a rule here is refused.
  return XNPREP_IDNA2008_DISALLOWED;
}

}  // namespace xnprep::uts46
