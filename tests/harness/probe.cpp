// SPDX-License-Identifier: MIT
// A program on the harness for testing the harness itself: its test routine announces
// that it ran and reports as many failures as PROBE_FAILURES asks for.
#include <cstdio>
#include <cstdlib>

#include "harness.hpp"

void test_run(void) {
  std::printf("test_run verbose=%d\n", test_verbose);
  const char *failures = std::getenv("PROBE_FAILURES");
  const int count = failures != nullptr ? std::atoi(failures) : 0;
  for (int i = 1; i <= count; ++i) test_fail("failure %d\n", i);
  std::printf("test_run done\n");
}
