// SPDX-License-Identifier: MIT
// The exit statuses of xnprep.
#ifndef XNPREP_CLI_EXIT_STATUS_HPP
#define XNPREP_CLI_EXIT_STATUS_HPP

namespace xnprep::cli {

enum ExitStatus : int {
  exit_all_converted = 0,  // every item converted (or passed its check)
  exit_some_failed = 1,    // at least one item failed, and every item gave its line
  exit_usage_error = 2,    // the command line or the charset of --locale is wrong
  exit_io_error = 3,       // standard input could not be read or standard output written
};

// Reports on standard error that the tool could not `what` ("write standard output")
// for the errno `error`; returns exit_io_error.
int io_failure(const char *what, int error);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_EXIT_STATUS_HPP
