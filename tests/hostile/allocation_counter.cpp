// SPDX-License-Identifier: MIT
#include "allocation_counter.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

extern "C" {
// Under -Wl,--wrap the linker binds these names to the C library's own functions, which the
// wrappers below call.
void *__real_malloc(std::size_t size);
void *__real_realloc(void *block, std::size_t size);
void __real_free(void *block);
iconv_t __real_iconv_open(const char *to, const char *from);
int __real_iconv_close(iconv_t descriptor);
}

namespace allocation_counter {
namespace {

bool armed = false;
long call_count = 0;
long fail_at = 0;
bool failure_made = false;
long descriptors = 0;
// Has a fixed capacity: blocks allocated after 4096 are live are not recorded, so live_blocks()
// can undercount.
std::array<void *, 4096> live;
std::size_t live_count = 0;

// True when this call is the one to fail.
bool count_call() {
  // Calls are counted only while armed. The count starts at 1, so a fail_at of 0 never matches and
  // nothing fails.
  if (!armed) return false;
  ++call_count;
  if (call_count != fail_at) return false;
  failure_made = true;
  errno = ENOMEM;
  return true;
}

void track(void *block) {
  // Records only blocks allocated while armed.
  if (block != nullptr && armed && live_count < live.size()) live[live_count++] = block;
}

void untrack(void *block) {
  // Removes by moving the last entry into the freed slot, so order is not kept. Null and
  // unrecorded blocks are ignored, and this works while disarmed.
  const auto end = live.begin() + static_cast<std::ptrdiff_t>(live_count);
  const auto found = std::find(live.begin(), end, block);
  if (block == nullptr || found == end) return;
  *found = live[--live_count];
}

}  // namespace

Armed::Armed(long n) {
  // Resets the call count and failure flag, but not the live list or the descriptor count, which
  // carry over between armings.
  armed = true;
  call_count = 0;
  fail_at = n;
  failure_made = false;
}

Armed::~Armed() {
  armed = false;
}

long calls() {
  return call_count;
}

bool failed() {
  return failure_made;
}

std::size_t live_blocks() {
  return live_count;
}

long open_descriptors() {
  return descriptors;
}

}  // namespace allocation_counter

using namespace allocation_counter;

extern "C" {

void *__wrap_malloc(std::size_t size) {
  if (count_call()) return nullptr;
  void *block = __real_malloc(size);
  track(block);
  return block;
}

void *__wrap_realloc(void *block, std::size_t size) {
  if (count_call()) return nullptr;
  void *moved = __real_realloc(block, size);
  // On failure the old block stays valid and stays recorded. On success the old address is dropped
  // and the new one is recorded.
  if (moved != nullptr) {
    untrack(block);
    track(moved);
  }
  return moved;
}

void __wrap_free(void *block) {
  untrack(block);
  __real_free(block);
}

iconv_t __wrap_iconv_open(const char *to, const char *from) {
  const iconv_t descriptor = __real_iconv_open(to, from);
  // Counted whether or not armed; a failed open is not counted.
  if (descriptor != reinterpret_cast<iconv_t>(-1)) ++descriptors;
  return descriptor;
}

int __wrap_iconv_close(iconv_t descriptor) {
  --descriptors;
  return __real_iconv_close(descriptor);
}

}  // extern "C"
