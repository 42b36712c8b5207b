// SPDX-License-Identifier: MIT
// UTS #46 section 4.1 on one label, and step 4 on a label with the ACE prefix.
#include "uts46/label_validity.hpp"

#include <algorithm>

#include "unicode/current_unicode.hpp"
#include "unicode/utf8.hpp"
#include "uts46/ace_label.hpp"
#include "uts46/label_rules.hpp"

namespace xnprep::uts46 {

namespace {

// Drops the four-unit ACE prefix, so the label must be at least that long.
std::string_view after_prefix(std::string_view label) {
  return label.substr(4);
}

std::span<const std::uint32_t> after_prefix(std::span<const std::uint32_t> label) {
  return label.subspan(4);
}

// A label of bytes or of code points.
template <typename Label>
AceConversion convert_ace(Label label, bool ascii, int flags, CodePointBuffer &decoded,
                          ErrorSet &errors, TextSummary &summary) noexcept {
  // A label holding non-ASCII is not decoded and counts as invalid Punycode.
  const Decoded result = ascii ? decode_punycode(after_prefix(label), decoded) : Decoded::invalid;
  if (result == Decoded::no_memory) return AceConversion::no_memory;
  if (result == Decoded::invalid) {
    // IgnoreInvalidPunycode spares only ASCII labels; a non-ASCII label with the prefix always
    // records P4.
    if (!ascii || !has(flags, XNPREP_UTS46_IGNORE_INVALID_PUNYCODE))
      errors |= XNPREP_UTS46_ERROR_P4;
    // On `kept`, the caller places the label as it came.
    return AceConversion::kept;
  }
  const std::span<const std::uint32_t> text{decoded.data(), decoded.size()};
  // Punycode that decodes to all ASCII still records P4, but its text is validated and used.
  if (result == Decoded::ascii) errors |= XNPREP_UTS46_ERROR_P4;
  // Validates as decoded and Nontransitional, sharing `errors` and `summary` so that the
  // right-to-left code points reach the name's Bidi check. Empty text is skipped because validate
  // needs a non-empty label, and a false result means only that memory ran out.
  if (!text.empty() && !validate(text, {true, false}, false, flags, errors, summary))
    return AceConversion::no_memory;
  return AceConversion::decoded;
}

}  // namespace

bool check_decoded(std::span<const std::uint32_t> label, const TextSummary &own,
                   ErrorSet &errors) noexcept {
  // Without an NFC-sensitive code point, the label is taken to be in NFC already.
  if (own.nfc_sensitive()) {
    CodePointBuffer normalized;
    if (!current_unicode::nfc(label, normalized)) return false;
    // Comparing both ranges means a change in length also records V1.
    if (!std::equal(label.begin(), label.end(), normalized.begin(), normalized.end()))
      errors |= XNPREP_UTS46_ERROR_V1;
  }
  // Only a decoded label can start with the ACE prefix; with CheckHyphens it also breaks
  // criterion 2, and both are recorded, as the conformance data does.
  if (starts_with_ace_prefix(label)) errors |= XNPREP_UTS46_ERROR_V4;
  return true;
}

ErrorSet joiner_errors(std::span<const std::uint32_t> label) noexcept {
  ErrorSet errors = 0;
  // Offsets are ignored, and repeated failures only set the same bit again.
  check_joiners(label, [&errors](std::size_t, bool joiner) {
    errors |= joiner ? XNPREP_UTS46_ERROR_C2 : XNPREP_UTS46_ERROR_C1;
  });
  return errors;
}

AceConversion convert_ace_label(std::span<const std::uint32_t> label, int flags,
                                CodePointBuffer &decoded, ErrorSet &errors,
                                TextSummary &summary) noexcept {
  // Only the code-point form can hold non-ASCII; the byte form is ASCII by construction.
  return convert_ace(label, is_ascii(label), flags, decoded, errors, summary);
}

AceConversion convert_ace_label(std::string_view label, int flags, CodePointBuffer &decoded,
                                ErrorSet &errors, TextSummary &summary) noexcept {
  return convert_ace(label, true, flags, decoded, errors, summary);
}

ErrorSet bidi_errors(std::span<const std::uint32_t> label) noexcept {
  const unsigned failures = bidi_rule_failures(label);
  ErrorSet errors = 0;
  // Failure bit n becomes B1 shifted left by n, which gives B1 to B6 only when those bits are
  // consecutive. For example, failures 0b1010 (conditions 2 and 4) gives B2 and B4.
  for (int n = 0; n < 6; ++n)
    if ((failures & 1u << n) != 0) errors |= ErrorSet{XNPREP_UTS46_ERROR_B1} << n;
  return errors;
}

}  // namespace xnprep::uts46
