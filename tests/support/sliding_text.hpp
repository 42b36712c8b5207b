// SPDX-License-Identifier: MIT
// Long text that costs little memory: copies of one code point laid over reserved address
// space, of which only the part being read is mapped.
#ifndef XNPREP_TEST_SLIDING_TEXT_HPP
#define XNPREP_TEST_SLIDING_TEXT_HPP

#include <signal.h>

#include <cstddef>
#include <cstdint>

namespace xnprep_test {

// `length` copies of `code_point` at data().  The address space is reserved PROT_NONE; a read
// there faults into a SIGSEGV handler that maps the chunk it falls in from one small memory
// file of copies, and returns the chunk it mapped two faults before to PROT_NONE.  A reader
// that goes forward (as one that counts the text does) so keeps at most two chunks resident,
// however long the text.  The handler is the process's, so one SlidingText exists at a time:
// building a second throws std::logic_error; a failing system call throws std::system_error.
class SlidingText {
 public:
  SlidingText(std::uint32_t code_point, std::size_t length);
  ~SlidingText();
  SlidingText(const SlidingText &) = delete;
  SlidingText &operator=(const SlidingText &) = delete;

  const std::uint32_t *data() const { return reinterpret_cast<const std::uint32_t *>(base_); }

 private:
  void map_copies(std::uint32_t code_point, std::size_t length);
  void release();
  static void on_fault(int signal, siginfo_t *info, void *context);
  void map_chunk_at(const char *address);

  int file_ = -1;
  char *base_ = nullptr;
  std::size_t reserved_ = 0;
  char *mapped_[2] = {nullptr, nullptr};  // the chunks mapped, the older first
  struct sigaction previous_ {};
};

}  // namespace xnprep_test

#endif  // XNPREP_TEST_SLIDING_TEXT_HPP
