// SPDX-License-Identifier: MIT
// ToASCII and ToUnicode of one label, for the public label functions and the domain-name
// functions alike.
#ifndef XNPREP_LIB_IDNA_LABEL_HPP
#define XNPREP_LIB_IDNA_LABEL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <xnprep/idna.h>

#include "unicode/utf8.hpp"

namespace xnprep {

inline constexpr std::size_t max_label_length = 63;

// idna_to_ascii_4i: the ACE form of the label, zero-terminated, in out[0, 64).
// `unicode_text` says that the label holds only Unicode scalar values, no U+0000 and not
// only ASCII (as a label decoded from UTF-8 for want of the way for ASCII labels), which
// spares checks.
idna_rc label_to_ascii(std::span<const std::uint32_t> label, char *out, int flags,
                       bool unicode_text = false) noexcept;

// ToASCII of a label of ASCII characters other than NUL, as label_to_ascii gives it; on
// success the ACE form is the label itself.
idna_rc ascii_label_to_ascii(std::string_view label, int flags) noexcept;

// ToUnicode of a label given in UTF-8 (without zero bytes; ill-formed text fails in
// Nameprep), as idna_to_unicode_44i: on success out holds the decoded code points and a
// zero, and *outlen their count; *outlen is the capacity of out on entry.  On failure out
// holds unspecified values and *outlen is unchanged.
idna_rc label_to_unicode(std::string_view label, std::uint32_t *out, std::size_t *outlen,
                         int flags) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_IDNA_LABEL_HPP
