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

std::size_t cut_line(char *text, std::size_t size, bool last, Line &line) {
  if (auto newline = static_cast<char *>(std::memchr(text, '\n', size))) {
    std::size_t length = static_cast<std::size_t>(newline - text);
    const std::size_t taken = length + 1;
    if (length > 0 && text[length - 1] == '\r') --length;
    text[length] = '\0';
    line = {text, length};
    return taken;
  }
  if (!last || size == 0) return 0;
  text[size] = '\0';
  line = {text, size};
  return size;
}

bool LineReader::next(Line &line) {
  for (;;) {
    // fill() always leaves a byte free after the data for the terminator of a last line.
    if (const std::size_t taken = cut_line(buffer_.get() + begin_, end_ - begin_, at_end_, line)) {
      begin_ += taken;
      return true;
    }
    if (at_end_) return false;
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
