// SPDX-License-Identifier: MIT
// The IDNA2008 registration checks of one label, in the order idna2008_label.hpp gives.
#include "uts46/idna2008_label.hpp"

#include <algorithm>
#include <bit>

#include "unicode/current_unicode.hpp"
#include "unicode/utf8.hpp"
#include "uts46/ace_label.hpp"
#include "uts46/idna2008_context.hpp"
#include "uts46/idna_mapping.hpp"
#include "uts46/label_criteria.hpp"
#include "uts46/label_rules.hpp"

namespace xnprep::uts46 {

namespace {

constexpr Idna2008Verdict invalid_ace{XNPREP_IDNA2008_INVALID_ACE, 0};
constexpr Idna2008Verdict no_memory{XNPREP_IDNA2008_MALLOC_ERROR, 0};

// The ACE prefix in any case: UTS #46 sees it only in lower case, after mapping.
bool has_ace_prefix_in_any_case(std::span<const std::uint32_t> label) {
  const auto lower = [](std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return label.size() >= 4 && lower(label[0]) == 'x' && lower(label[1]) == 'n' && label[2] == '-' &&
         label[3] == '-';
}

// Check 2 on a label with the ACE prefix.
Idna2008Verdict read_a_label(std::span<const std::uint32_t> label, CodePointBuffer &u_label) {
  const auto lower_case_ascii = [](std::uint32_t c) { return c < 0x80 && !(c >= 'A' && c <= 'Z'); };
  if (!std::all_of(label.begin(), label.end(), lower_case_ascii)) return invalid_ace;
  switch (decode_punycode(label.subspan(4), u_label)) {
    case Decoded::ok:
      break;
    case Decoded::ascii:  // the empty label too
    case Decoded::invalid:
      return invalid_ace;
    case Decoded::no_memory:
      return no_memory;
  }
  // Encoding again cannot fail: the deltas of a string are the same both ways, and the
  // decoder refused any beyond 32 bits.  Nor, while the decoder is strict, can the result
  // differ from the label: Punycode gives a string one form in lower case.  Both checks
  // keep RFC 5891 section 5.4 independent of how lax a decoder is.
  ByteBuffer encoded;
  switch (append_ace_label({u_label.data(), u_label.size()}, encoded)) {
    case Encoded::ok:
      break;
    case Encoded::failed:
      return invalid_ace;
    case Encoded::no_memory:
      return no_memory;
  }
  if (!std::equal(label.begin(), label.end(), encoded.begin(), encoded.end(),
                  [](std::uint32_t c, char b) { return c == static_cast<unsigned char>(b); }))
    return invalid_ace;
  return {};
}

// Check 9: appends the A-label form of the label to `ace_form` when it is short enough.
Idna2008Verdict append_ace_form(std::span<const std::uint32_t> u_label, ByteBuffer &ace_form) {
  constexpr Idna2008Verdict too_long{XNPREP_IDNA2008_LABEL_TOO_LONG, 0};
  // Every code point takes a byte or more of the A-label form.
  if (!dns_label_length_ok(u_label.size())) return too_long;
  const std::size_t start = ace_form.size();
  if (is_ascii(u_label)) {
    if (!ace_form.reserve(start + u_label.size())) return no_memory;
    for (const std::uint32_t c : u_label) ace_form.push_back_unchecked(static_cast<char>(c));
    return {};
  }
  switch (append_ace_label(u_label, ace_form)) {
    case Encoded::ok:
      break;
    case Encoded::failed:  // not reached: 63 code points up to U+10FFFF make no delta of 2^32
      return too_long;
    case Encoded::no_memory:
      return no_memory;
  }
  return dns_label_length_ok(ace_form.size() - start) ? Idna2008Verdict{} : too_long;
}

}  // namespace

Idna2008Verdict read_label(std::span<const std::uint32_t> label,
                           CodePointBuffer &u_label) noexcept {
  u_label.clear();
  if (label.empty()) return {XNPREP_IDNA2008_EMPTY_LABEL, 0};
  if (has_ace_prefix_in_any_case(label)) return read_a_label(label, u_label);
  return u_label.append(label.data(), label.size()) ? Idna2008Verdict{} : no_memory;
}

Idna2008Verdict check_u_label(std::span<const std::uint32_t> u_label, bool bidi,
                              ByteBuffer &ace_form) noexcept {
  CodePointBuffer normalized;
  if (!current_unicode::nfc(u_label, normalized)) return no_memory;
  const auto difference =
      std::mismatch(u_label.begin(), u_label.end(), normalized.begin(), normalized.end());
  if (difference.first != u_label.end() || difference.second != normalized.end())
    return {XNPREP_IDNA2008_NOT_NFC, static_cast<std::size_t>(difference.first - u_label.begin())};

  // The hyphen rules are those of UTS #46 CheckHyphens, V2 and V3.
  const ErrorSet hyphens = hyphen_errors(u_label);
  if ((hyphens & XNPREP_UTS46_ERROR_V2) != 0) return {XNPREP_IDNA2008_HYPHEN_3_4, 2};
  if ((hyphens & XNPREP_UTS46_ERROR_V3) != 0)
    return u_label[0] == '-' ? Idna2008Verdict{XNPREP_IDNA2008_LEADING_HYPHEN, 0}
                             : Idna2008Verdict{XNPREP_IDNA2008_TRAILING_HYPHEN, u_label.size() - 1};

  if (current_unicode::is_mark(current_unicode::properties(u_label[0])))
    return {XNPREP_IDNA2008_LEADING_COMBINING_MARK, 0};

  for (std::size_t i = 0; i < u_label.size(); ++i) {
    switch (idna_entry(u_label[i]).idna2008()) {
      case Idna2008Property::disallowed:
        return {XNPREP_IDNA2008_DISALLOWED, i};
      case Idna2008Property::unassigned:
        return {XNPREP_IDNA2008_UNASSIGNED, i};
      case Idna2008Property::pvalid:
      case Idna2008Property::contextj:
      case Idna2008Property::contexto:
        break;
    }
  }

  for (std::size_t i = 0; i < u_label.size(); ++i) {
    if (idna_entry(u_label[i]).idna2008() == Idna2008Property::pvalid) continue;
    const int rc = check_context_rule(u_label, i);
    if (rc != XNPREP_IDNA2008_SUCCESS) return {rc, i};
  }

  if (bidi) {
    std::size_t position = 0;
    const unsigned failures = bidi_rule_failures(u_label, &position);
    if (failures != 0) return {XNPREP_IDNA2008_BIDI_RULE_1 + std::countr_zero(failures), position};
  }

  return append_ace_form(u_label, ace_form);
}

}  // namespace xnprep::uts46
