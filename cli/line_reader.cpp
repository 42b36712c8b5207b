// SPDX-License-Identifier: MIT
#include "line_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xnprep::cli {

namespace {

// Large enough that a read and the scan for line ends dominate nothing: a bulk input
// costs one system call per megabyte.
constexpr std::size_t initial_capacity = std::size_t{1} << 20;

}  // namespace

LineReader::LineReader(int fd, void (*before_wait)(void *), void *context)
    : fd_(fd),
      before_wait_(before_wait),
      context_(context),
      buffer_(new char[initial_capacity]),
      capacity_(initial_capacity) {}

bool LineReader::next(Line &line) {
  for (;;) {
    char *const begin = buffer_.get() + begin_;
    const std::size_t available = end_ - begin_;
    if (auto newline = static_cast<char *>(std::memchr(begin, '\n', available))) {
      std::size_t size = static_cast<std::size_t>(newline - begin);
      if (size > 0 && begin[size - 1] == '\r') --size;
      begin[size] = '\0';
      begin_ += static_cast<std::size_t>(newline - begin) + 1;
      line = {begin, size};
      return true;
    }
    if (at_end_) {
      if (available == 0) return false;
      // fill() always leaves a byte free after the data for this terminator.
      begin[available] = '\0';
      begin_ = end_;
      line = {begin, available};
      return true;
    }
    if (!fill()) at_end_ = true;
  }
}

// Moves the unfinished line to the front, grows the buffer if that line fills it, and
// reads more.  False at the end of the input or on an error.
bool LineReader::fill() {
  const std::size_t pending = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, pending);
    begin_ = 0;
    end_ = pending;
  }
  if (capacity_ - end_ < 2) {
    auto larger = std::make_unique<char[]>(capacity_ * 2);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
  }
  if (before_wait_ != nullptr) before_wait_(context_);
  for (;;) {
    // One byte stays free for the terminator of a last line without a line end.
    const ssize_t n = read(fd_, buffer_.get() + end_, capacity_ - end_ - 1);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

}  // namespace xnprep::cli
