// SPDX-License-Identifier: MIT
#include "sliding_text.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace xnprep_test {

namespace {

constexpr std::size_t chunk_points = 1 << 18;
constexpr std::size_t chunk_bytes = chunk_points * sizeof(std::uint32_t);  // 1 MB

// The text whose reads the SIGSEGV handler serves.
SlidingText *active = nullptr;

[[noreturn]] void throw_errno(const char *call) {
  throw std::system_error(errno, std::generic_category(), call);
}

// Address space that holds nothing and costs nothing until it is mapped again.
void *reserve(void *at, std::size_t bytes) {
  return mmap(at, bytes, PROT_NONE,
              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | (at != nullptr ? MAP_FIXED : 0), -1, 0);
}

}  // namespace

SlidingText::SlidingText(std::uint32_t code_point, std::size_t length) {
  if (active != nullptr) throw std::logic_error("one SlidingText at a time");
  try {
    map_copies(code_point, length);
  } catch (...) {
    release();
    throw;
  }
  active = this;
}

SlidingText::~SlidingText() {
  sigaction(SIGSEGV, &previous_, nullptr);
  active = nullptr;
  release();
}

void SlidingText::map_copies(std::uint32_t code_point, std::size_t length) {
  file_ = memfd_create("sliding-text", MFD_CLOEXEC);
  if (file_ < 0) throw_errno("memfd_create");
  if (ftruncate(file_, chunk_bytes) != 0) throw_errno("ftruncate");
  void *chunk = mmap(nullptr, chunk_bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file_, 0);
  if (chunk == MAP_FAILED) throw_errno("mmap");
  auto *copies = static_cast<std::uint32_t *>(chunk);
  for (std::size_t i = 0; i < chunk_points; ++i) copies[i] = code_point;
  munmap(chunk, chunk_bytes);

  const std::size_t bytes = (length + chunk_points - 1) / chunk_points * chunk_bytes;
  void *base = reserve(nullptr, bytes);
  if (base == MAP_FAILED) throw_errno("mmap");
  base_ = static_cast<char *>(base);
  reserved_ = bytes;

  struct sigaction action {};
  action.sa_sigaction = on_fault;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGSEGV, &action, &previous_) != 0) throw_errno("sigaction");
}

void SlidingText::release() {
  if (base_ != nullptr) munmap(base_, reserved_);
  if (file_ >= 0) close(file_);
}

void SlidingText::on_fault(int, siginfo_t *info, void *) {
  const auto *address = static_cast<const char *>(info->si_addr);
  if (active == nullptr) {
    signal(SIGSEGV, SIG_DFL);  // the fault comes again, and ends the process
    return;
  }
  if (address < active->base_ || address >= active->base_ + active->reserved_) {
    // Not a read of the text: the fault comes again with the previous handler in place.
    sigaction(SIGSEGV, &active->previous_, nullptr);
    return;
  }
  active->map_chunk_at(address);
}

// Runs in the handler: only system calls, and abort() when one fails.
void SlidingText::map_chunk_at(const char *address) {
  char *chunk = base_ + (address - base_) / chunk_bytes * chunk_bytes;
  if (mapped_[0] != nullptr && reserve(mapped_[0], chunk_bytes) == MAP_FAILED) std::abort();
  if (mmap(chunk, chunk_bytes, PROT_READ, MAP_SHARED | MAP_FIXED, file_, 0) == MAP_FAILED)
    std::abort();
  mapped_[0] = mapped_[1];
  mapped_[1] = chunk;
}

}  // namespace xnprep_test
