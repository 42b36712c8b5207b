// SPDX-License-Identifier: MIT
// The contextual rules of RFC 5892 Appendix A that the IDNA2008 checks apply to each
// CONTEXTJ and CONTEXTO code point of a label.
#ifndef XNPREP_LIB_IDNA2008_CONTEXT_HPP
#define XNPREP_LIB_IDNA2008_CONTEXT_HPP

#include <cstddef>
#include <cstdint>
#include <span>

namespace xnprep::uts46 {

// XNPREP_IDNA2008_SUCCESS when the rule of the code point at `offset` of the label holds,
// else the code of the rule that does not: A.1 and A.2 for the joiners, A.3 to A.9 for
// the CONTEXTO code points.  "Before" and "After" at an edge of the label are undefined
// and fail the rule.  A code point with no rule in Appendix A fails as
// XNPREP_IDNA2008_DISALLOWED (RFC 5891 section 4.2.3.3: no rule, no registration).
int check_context_rule(std::span<const std::uint32_t> label, std::size_t offset) noexcept;

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_IDNA2008_CONTEXT_HPP
