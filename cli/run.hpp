// SPDX-License-Identifier: MIT
// Runs a command over the items of the command line or the lines of standard input.
#ifndef XNPREP_CLI_RUN_HPP
#define XNPREP_CLI_RUN_HPP

#include "command_line.hpp"

namespace xnprep::cli {

// Writes one line per item to standard output, in order, and one line per failed item to
// standard error.  Returns the exit status (exit_status.hpp): all converted, some failed,
// or a read or write error.
int run(const Settings &settings);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_RUN_HPP
