// SPDX-License-Identifier: MIT
// The IDNA2008 registration checks of one label (RFC 5891 section 4), without mapping.
//
// The checks run in this order, and the first that fails is the result:
//   1. the label is not empty;
//   2. a label starting with "xn--" in any case is an A-label: it must be ASCII, in lower
//      case, valid Punycode (strict digits, scalar values) of a label that is not all ASCII,
//      and exactly the Punycode of what it decodes to (RFC 5891 sections 4.2.1 and 5.3);
//      checks 3 to 9 then apply to that U-label and its offsets;
//   3. the label is in NFC (section 4.1);
//   4. no "--" in the 3rd and 4th positions, then no leading, then no trailing "-"
//      (section 4.2.3.1; UTS #46 CheckHyphens);
//   5. the first code point is not a combining mark (section 4.2.3.2);
//   6. no code point is DISALLOWED or UNASSIGNED (section 4.2.2), in order of position;
//   7. every CONTEXTJ and CONTEXTO code point meets its rule of RFC 5892 Appendix A, in
//      order of position (section 4.2.3.3);
//   8. when asked for, the Bidi rule (RFC 5893 section 2), its lowest failed condition;
//   9. the label's A-label form (the label itself when it is all ASCII) takes at most 63
//      bytes (the DNS limit, RFC 1035 section 2.3.4).
// The position of a failure is the offset of the offending code point: the first one
// that NFC changes (3), the hyphen (4), the code point breaking its rule (6, 7), the one
// bidi_rule_failures names (8), and 0 for rules on the whole label (1, 2, 5, 9).
#ifndef XNPREP_LIB_IDNA2008_LABEL_HPP
#define XNPREP_LIB_IDNA2008_LABEL_HPP

#include <cstddef>
#include <cstdint>
#include <span>

#include <xnprep/uts46.h>

#include "support/small_buffer.hpp"

namespace xnprep::uts46 {

struct Idna2008Verdict {
  int rc = XNPREP_IDNA2008_SUCCESS;
  std::size_t position = 0;
};

// Checks 1 and 2: the U-label of a label as given into `u_label` (the label itself when it
// is no A-label).
Idna2008Verdict read_label(std::span<const std::uint32_t> label, CodePointBuffer &u_label) noexcept;

// Checks 3 to 9 on a non-empty U-label, check 8 only when `bidi` is set.  On success the
// label's A-label form is appended to `ace_form`.
Idna2008Verdict check_u_label(std::span<const std::uint32_t> u_label, bool bidi,
                              ByteBuffer &ace_form) noexcept;

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_IDNA2008_LABEL_HPP
