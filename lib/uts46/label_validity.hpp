// SPDX-License-Identifier: MIT
// The validity criteria of UTS #46 section 4.1 on one label of code points, and the
// conversion of a label with the ACE prefix (section 4, step 4), shared by the processing
// of any name and that of names in ASCII.
#ifndef XNPREP_LIB_LABEL_VALIDITY_HPP
#define XNPREP_LIB_LABEL_VALIDITY_HPP

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/small_buffer.hpp"
#include "uts46/idna_mapping.hpp"
#include "uts46/label_criteria.hpp"

namespace xnprep::uts46 {

// What the checks after mapping need to know of a text's code points, gathered as they
// are looked up anyway: the values of their entries or'ed, which hold whether one is
// refused by criterion 7, makes the text NFC-sensitive or right-to-left, is a joiner, or is
// ASCII that the STD3 rules refuse.
struct TextSummary {
  std::uint32_t entries = 0;

  void add(IdnaEntry entry) { entries |= entry.value(); }
  bool refused(bool transitional) const {
    return (entries & (transitional ? refused_transitional_bit : refused_bit)) != 0;
  }
  bool nfc_sensitive() const { return (entries & nfc_sensitive_bit) != 0; }
  bool right_to_left() const { return (entries & right_to_left_bit) != 0; }
  bool joiners() const { return (entries & joiner_bit) != 0; }
  bool not_std3() const { return (entries & not_std3_bit) != 0; }
  // Makes the text count as right-to-left, or as right-to-left when `other` is.
  void add_right_to_left() { entries |= right_to_left_bit; }
  void add_right_to_left(const TextSummary &other) { entries |= other.entries & right_to_left_bit; }
};

// How a label came to be validated.
struct LabelOrigin {
  bool decoded;         // from Punycode: checked for NFC, Nontransitionally
  bool statuses_known;  // criterion 7 and the right-to-left code points already settled
};

// The criteria of section 4.1 that only some labels can break, for validate: NFC (V1) and
// the ACE prefix (V4) of a label decoded from Punycode, false when memory runs out; and the
// CONTEXTJ rules (C1, C2) on a label that holds a joiner.
bool check_decoded(std::span<const std::uint32_t> label, const TextSummary &own,
                   ErrorSet &errors) noexcept;
ErrorSet joiner_errors(std::span<const std::uint32_t> label) noexcept;

// Section 4.1, criteria 1 to 8, on a non-empty label; false when memory runs out.
// Criterion 9, the Bidi rule, needs the whole name; the label's right-to-left code points
// are noted in `summary` for it, unless its statuses are known.  Inline, as it runs for
// every label of a name.
inline bool validate(std::span<const std::uint32_t> label, LabelOrigin origin, bool transitional,
                     int flags, ErrorSet &errors, TextSummary &summary) noexcept {
  // The label's entries, looked up unless the statuses are known: then the summary of the
  // whole text stands in for them, and a joiner or ASCII beyond the STD3 rules that it
  // holds is looked for in each label.
  TextSummary own = summary;
  if (!origin.statuses_known) {
    own.entries = 0;
    for (const std::uint32_t c : label) own.add(idna_entry(c));
  }
  if (own.refused(transitional)) errors |= XNPREP_UTS46_ERROR_V7;
  summary.add_right_to_left(own);
  const auto breaks_std3 = [](std::uint32_t c) { return c < 0x80 && !is_std3_character(c); };
  if (own.not_std3() && has(flags, XNPREP_UTS46_USE_STD3_ASCII_RULES) &&
      std::any_of(label.begin(), label.end(), breaks_std3))
    errors |= XNPREP_UTS46_ERROR_U1;
  if (origin.decoded && !check_decoded(label, own, errors)) return false;
  if (has(flags, XNPREP_UTS46_CHECK_HYPHENS)) errors |= hyphen_errors(label);
  if (idna_entry(label[0]).is_mark()) errors |= XNPREP_UTS46_ERROR_V6;
  if (own.joiners() && has(flags, XNPREP_UTS46_CHECK_JOINERS)) errors |= joiner_errors(label);
  return true;
}

// Step 4 on a label with the ACE prefix: `decoded` receives its rest decoded and validated,
// or the label is kept as it is when that is not Punycode (an error, unless
// IgnoreInvalidPunycode lets an ASCII label pass).  Errors go to `errors`, right-to-left
// code points to `summary`.  A label in bytes is one of a name in ASCII.
enum class AceConversion { decoded, kept, no_memory };

AceConversion convert_ace_label(std::span<const std::uint32_t> label, int flags,
                                CodePointBuffer &decoded, ErrorSet &errors,
                                TextSummary &summary) noexcept;
AceConversion convert_ace_label(std::string_view label, int flags, CodePointBuffer &decoded,
                                ErrorSet &errors, TextSummary &summary) noexcept;

// Criterion 9 on a non-empty label of a name that holds a right-to-left label: the Bidi
// rule's failures as B1 to B6.
ErrorSet bidi_errors(std::span<const std::uint32_t> label) noexcept;

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_LABEL_VALIDITY_HPP
