// SPDX-License-Identifier: MIT
// Entry point of the self-test programs; the options are the same in every program.
#include <cstdio>
#include <cstring>

#include "harness.hpp"

int main(int argc, char *argv[]) {
  // The program name is scanned like any other argument, from the last to the first.
  for (int i = argc - 1; i >= 0; --i) {
    const char *arg = argv[i];
    if (std::strcmp(arg, "-v") == 0 || std::strcmp(arg, "--verbose") == 0) {
      test_verbose = 1;
    } else if (std::strcmp(arg, "-b") == 0 || std::strcmp(arg, "--break-on-error") == 0) {
      test_break_on_error = 1;
    } else if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "-?") == 0 ||
               std::strcmp(arg, "--help") == 0) {
      std::printf("Usage: %s [-vbh?] [--verbose] [--break-on-error] [--help]\n", argv[0]);
      return 1;
    }
  }

  test_run();

  if (test_verbose) std::printf("Self tests done with %d errors\n", test_error_count);
  return test_error_count == 0 ? 0 : 1;
}
