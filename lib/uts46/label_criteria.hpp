// SPDX-License-Identifier: MIT
// The validity criteria of UTS #46 section 4.1 that look only at ASCII, and the DNS
// lengths of ToASCII (section 4.2), written once for labels of code points and of bytes.
#ifndef XNPREP_LIB_LABEL_CRITERIA_HPP
#define XNPREP_LIB_LABEL_CRITERIA_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <xnprep/uts46.h>

namespace xnprep::uts46 {

// A set of status codes, one bit each (XNPREP_UTS46_ERROR_*).
using ErrorSet = std::uint64_t;

// Whether the options `flags` (XNPREP_UTS46_*) include `flag`.
constexpr bool has(int flags, int flag) {
  return (flags & flag) != 0;
}

// Criteria 2 and 3 (CheckHyphens) on a non-empty label: no "--" in the 3rd and 4th
// positions, no "-" first or last.
template <typename Label>
ErrorSet hyphen_errors(const Label &label) {
  ErrorSet errors = 0;
  if (label.size() >= 4 && label[2] == '-' && label[3] == '-') errors |= XNPREP_UTS46_ERROR_V2;
  if (label[0] == '-' || label[label.size() - 1] == '-') errors |= XNPREP_UTS46_ERROR_V3;
  return errors;
}

// What UseSTD3ASCIIRules leaves of ASCII.
constexpr bool is_std3_character(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Whether the label starts with the ACE prefix "xn--".
template <typename Label>
bool starts_with_ace_prefix(const Label &label) {
  return label.size() >= 4 && label[0] == 'x' && label[1] == 'n' && label[2] == '-' &&
         label[3] == '-';
}

// ToASCII step 4 (VerifyDnsLength): a label, the empty root label included, has 1 to 63
// bytes (else A4_2); the name, without one final ".", 1 to 253 (else A4_1).
constexpr bool dns_label_length_ok(std::size_t length) {
  return length >= 1 && length <= 63;
}

constexpr bool dns_name_length_ok(std::string_view name) {
  const std::size_t length = !name.empty() && name.back() == '.' ? name.size() - 1 : name.size();
  return length >= 1 && length <= 253;
}

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_LABEL_CRITERIA_HPP
