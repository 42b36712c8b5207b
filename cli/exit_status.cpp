// SPDX-License-Identifier: MIT
#include "exit_status.hpp"

#include <cstdio>
#include <cstring>

namespace xnprep::cli {

// Writes one line to standard error, "xnprep: cannot write standard output: " followed by
// strerror's text.
int io_failure(const char *what, int error) {
  std::fprintf(stderr, "xnprep: cannot %s: %s\n", what, std::strerror(error));
  return exit_io_error;
}

}  // namespace xnprep::cli
