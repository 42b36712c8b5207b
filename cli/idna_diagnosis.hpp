// SPDX-License-Identifier: MIT
// Why IDNA2003 ToASCII refused a domain name.  The name functions return one code for the
// whole name; the tool finds the label behind it and, when the code is
// IDNA_STRINGPREP_ERROR, the reason Nameprep gives for that label.
#ifndef XNPREP_CLI_IDNA_DIAGNOSIS_HPP
#define XNPREP_CLI_IDNA_DIAGNOSIS_HPP

#include <string_view>

#include "conversions.hpp"

namespace xnprep::cli {

// Writes into outcome.detail the number (from 1) of the first label of the UTF-8 name
// that ToASCII refuses on its own, with the same idna_flags, and, when that label fails
// in Nameprep (IDNA_STRINGPREP_ERROR), the name and message of Nameprep's code for it,
// with unassigned code points allowed exactly when ToASCII allowed them: "label 2:
// STRINGPREP_CONTAINS_PROHIBITED: Prohibited code points in input".  Leaves the detail alone when
// no label fails on its own.
void explain_to_ascii_failure(std::string_view utf8_name, int flags, Outcome &outcome);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_IDNA_DIAGNOSIS_HPP
