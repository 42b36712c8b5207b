// SPDX-License-Identifier: MIT
// The message of a failed item on standard error.
#ifndef XNPREP_CLI_DIAGNOSTICS_HPP
#define XNPREP_CLI_DIAGNOSTICS_HPP

#include <cstddef>

#include "conversions.hpp"
#include "output_buffer.hpp"

namespace xnprep::cli {

// Appends the item's bytes for a terminal: well-formed UTF-8 characters as they are,
// and control characters, bytes outside well-formed UTF-8, the backslash and the double
// quote as escapes (\xNN, \\, \").
void append_escaped(OutputBuffer &out, const char *bytes, std::size_t size);

// Appends one line: 'xnprep: line 3: "item": IDNA_INVALID_LENGTH: message (detail)'.
// origin is "line" for standard input and "argument" for the command line.  A long item
// is shown by its first 256 bytes and its size.
void report_failure(OutputBuffer &err, const char *origin, std::size_t number, Item item,
                    const Outcome &outcome);

// The symbolic name of a failure, as --with-input prints it: the library's code name
// ("IDNA_INVALID_LENGTH"), the UTS #46 status codes ("UTS46 [B5, B6]"), or the tool's own
// name ("XNPREP_TOOL_INVALID_UTF8").
const char *failure_name(const Outcome &outcome);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_DIAGNOSTICS_HPP
