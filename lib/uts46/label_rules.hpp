// SPDX-License-Identifier: MIT
// The rules on the code points of one label that UTS #46 validity (section 4.1) borrows
// from IDNA2008 and that the IDNA2008 checks apply directly: the Bidi rule of RFC 5893
// section 2 and the CONTEXTJ rules of RFC 5892 Appendix A.1 and A.2.
#ifndef XNPREP_LIB_LABEL_RULES_HPP
#define XNPREP_LIB_LABEL_RULES_HPP

#include <cstddef>
#include <cstdint>
#include <span>

namespace xnprep::uts46 {

inline constexpr std::uint32_t zero_width_non_joiner = 0x200C;
inline constexpr std::uint32_t zero_width_joiner = 0x200D;

// Whether the label holds a code point of Bidi_Class R, AL or AN, which makes it an RTL
// label and the domain name holding it a Bidi domain name (RFC 5893 section 1.4).
bool has_right_to_left(std::span<const std::uint32_t> label) noexcept;

// The conditions of the Bidi rule (RFC 5893 section 2) that a non-empty label fails, as bit
// n - 1 for condition n.  A label failing condition 1 is checked no further.  When
// `position` is not null, it receives the offset of the code point that breaks the
// lowest-numbered failed condition (the first code point for 1, the last non-NSM code point
// for 3 and 6, the first offending code point for 2, 4 and 5).
unsigned bidi_rule_failures(std::span<const std::uint32_t> label,
                            std::size_t *position = nullptr) noexcept;

// Calls fail(offset, is_joiner) for each U+200C (is_joiner false, RFC 5892 A.1) and U+200D
// (is_joiner true, A.2) of the label whose context rule does not hold.
template <typename Fail>
void check_joiners(std::span<const std::uint32_t> label, Fail fail);

// Whether the joiner at `offset` of the label meets its rule.
bool joiner_in_context(std::span<const std::uint32_t> label, std::size_t offset) noexcept;

template <typename Fail>
void check_joiners(std::span<const std::uint32_t> label, Fail fail) {
  for (std::size_t i = 0; i < label.size(); ++i) {
    const std::uint32_t c = label[i];
    if ((c == zero_width_non_joiner || c == zero_width_joiner) && !joiner_in_context(label, i))
      fail(i, c == zero_width_joiner);
  }
}

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_LABEL_RULES_HPP
