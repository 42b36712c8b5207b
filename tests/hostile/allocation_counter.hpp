// SPDX-License-Identifier: MIT
// An allocator for tests, linked over the C library's malloc, realloc and free (and over
// iconv_open and iconv_close) with -Wl,--wrap: while it is armed it counts the calls, makes
// the n-th allocation fail with ENOMEM, and tracks the blocks still live; it also counts
// open iconv descriptors.  Only code linked statically into the test (the library and the
// test itself) goes through it, never the C++ runtime's own allocations.
#ifndef XNPREP_TESTS_HOSTILE_ALLOCATION_COUNTER_HPP
#define XNPREP_TESTS_HOSTILE_ALLOCATION_COUNTER_HPP

#include <cstddef>

namespace allocation_counter {

// Counts allocations from construction on and fails the n-th one (none when n is 0);
// disarms on destruction.  Leaves errno alone.
class Armed {
 public:
  explicit Armed(long fail_at);
  ~Armed();
  Armed(const Armed &) = delete;
  Armed &operator=(const Armed &) = delete;
};

// Allocations (malloc and realloc calls) counted by the last arming.
long calls();
// Whether the last arming made an allocation fail.
bool failed();
// Blocks allocated while armed and not yet released (releases count at any time).
std::size_t live_blocks();
// iconv descriptors opened and not closed.
long open_descriptors();

}  // namespace allocation_counter

#endif  // XNPREP_TESTS_HOSTILE_ALLOCATION_COUNTER_HPP
