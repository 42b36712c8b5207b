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

bool has(int flags, int flag) {
  return (flags & flag) != 0;
}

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
  const Decoded result = ascii ? decode_punycode(after_prefix(label), decoded) : Decoded::invalid;
  if (result == Decoded::no_memory) return AceConversion::no_memory;
  if (result == Decoded::invalid) {
    if (!ascii || !has(flags, XNPREP_UTS46_IGNORE_INVALID_PUNYCODE))
      errors |= XNPREP_UTS46_ERROR_P4;
    return AceConversion::kept;
  }
  const std::span<const std::uint32_t> text{decoded.data(), decoded.size()};
  if (result == Decoded::ascii) errors |= XNPREP_UTS46_ERROR_P4;
  bool text_ascii = false;
  if (!text.empty() && !validate(text, {true, false}, false, flags, errors, summary, text_ascii))
    return AceConversion::no_memory;
  return AceConversion::decoded;
}

}  // namespace

bool validate(std::span<const std::uint32_t> label, LabelOrigin origin, bool transitional,
              int flags, ErrorSet &errors, TextSummary &summary, bool &ascii) noexcept {
  // The label's entries, looked up unless the statuses are known: then the summary of the
  // whole text stands in for them, and a joiner or ASCII beyond the STD3 rules that it
  // holds is looked for in each label.
  TextSummary own;
  std::uint32_t bits = 0;
  if (origin.statuses_known) {
    own.entries = summary.entries;
    for (const std::uint32_t c : label) bits |= c;
  } else {
    for (const std::uint32_t c : label) {
      own.add(idna_entry(c));
      bits |= c;
    }
  }
  ascii = bits < 0x80;
  if (own.refused(transitional)) errors |= XNPREP_UTS46_ERROR_V7;
  summary.add_right_to_left(own);
  const auto breaks_std3 = [](std::uint32_t c) { return c < 0x80 && !is_std3_character(c); };
  if (own.not_std3() && has(flags, XNPREP_UTS46_USE_STD3_ASCII_RULES) &&
      std::any_of(label.begin(), label.end(), breaks_std3))
    errors |= XNPREP_UTS46_ERROR_U1;
  if (origin.decoded) {
    if (own.nfc_sensitive()) {
      CodePointBuffer normalized;
      if (!current_unicode::nfc(label, normalized)) return false;
      if (!std::equal(label.begin(), label.end(), normalized.begin(), normalized.end()))
        errors |= XNPREP_UTS46_ERROR_V1;
    }
    // Only a decoded label can start with the ACE prefix; with CheckHyphens it also breaks
    // criterion 2, and both are recorded, as the conformance data does.
    if (starts_with_ace_prefix(label)) errors |= XNPREP_UTS46_ERROR_V4;
  }
  if (has(flags, XNPREP_UTS46_CHECK_HYPHENS)) errors |= hyphen_errors(label);
  if (idna_entry(label[0]).is_mark()) errors |= XNPREP_UTS46_ERROR_V6;
  if (own.joiners() && has(flags, XNPREP_UTS46_CHECK_JOINERS))
    check_joiners(label, [&errors](std::size_t, bool joiner) {
      errors |= joiner ? XNPREP_UTS46_ERROR_C2 : XNPREP_UTS46_ERROR_C1;
    });
  return true;
}

AceConversion convert_ace_label(std::span<const std::uint32_t> label, int flags,
                                CodePointBuffer &decoded, ErrorSet &errors,
                                TextSummary &summary) noexcept {
  return convert_ace(label, is_ascii(label), flags, decoded, errors, summary);
}

AceConversion convert_ace_label(std::string_view label, int flags, CodePointBuffer &decoded,
                                ErrorSet &errors, TextSummary &summary) noexcept {
  return convert_ace(label, true, flags, decoded, errors, summary);
}

ErrorSet bidi_errors(std::span<const std::uint32_t> label) noexcept {
  const unsigned failures = bidi_rule_failures(label);
  ErrorSet errors = 0;
  for (int n = 0; n < 6; ++n)
    if ((failures & 1u << n) != 0) errors |= ErrorSet{XNPREP_UTS46_ERROR_B1} << n;
  return errors;
}

}  // namespace xnprep::uts46
