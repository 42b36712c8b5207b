// SPDX-License-Identifier: MIT
// The label behind a failure of IDNA2003 ToASCII.  The name functions return one code for
// the whole name; this finds the first label that ToASCII refuses on its own and, when
// Nameprep refused it (IDNA_STRINGPREP_ERROR), Nameprep's own code for it.  The tool's
// diagnostics and the Python binding both report it.
#ifndef XNPREP_CLI_IDNA_LABEL_FAILURE_HPP
#define XNPREP_CLI_IDNA_LABEL_FAILURE_HPP

#include <cstddef>
#include <optional>
#include <string_view>

namespace xnprep::cli {

struct IdnaLabelFailure {
  std::size_t index;    // of the label, from 0
  int code;             // the idna_rc of ToASCII on that label
  int stringprep_code;  // Nameprep's stringprep_rc when code is IDNA_STRINGPREP_ERROR, else 0
};

// The first label of the UTF-8 name that ToASCII refuses with the same idna_flags, with
// Nameprep run with unassigned code points allowed exactly when ToASCII allowed them; none
// when the name is not UTF-8 or no label fails on its own.
std::optional<IdnaLabelFailure> find_idna_label_failure(std::string_view utf8_name, int flags);

// Nameprep's stringprep_rc for one label that ToASCII refused with IDNA_STRINGPREP_ERROR
// under the idna_flags `flags`; STRINGPREP_OK when Nameprep accepts it.
int nameprep_refusal(std::u32string_view label, int flags);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_IDNA_LABEL_FAILURE_HPP
