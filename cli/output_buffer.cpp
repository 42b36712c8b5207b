// SPDX-License-Identifier: MIT
#include "output_buffer.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace xnprep::cli {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), buffer_(new char[capacity]), first_capacity_(capacity), capacity_(capacity) {}

// In memory, flush keeps the bytes, because contents() is how they are handed over. Otherwise
// used_ is reset even when write_all stopped on an error, so that output is dropped.
void OutputBuffer::flush() {
  if (fd_ == in_memory) return;
  write_all(buffer_.get(), used_);
  used_ = 0;
}

void OutputBuffer::append_slow(const char *bytes, std::size_t size) {
  if (fd_ == in_memory) {
    grow(used_ + size);
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
    return;
  }
  flush();
  // After flushing, a chunk smaller than the buffer is kept for later, while a larger one goes
  // straight to the descriptor, which still keeps the bytes in order.
  if (size < capacity_) {
    std::memcpy(buffer_.get(), bytes, size);
    used_ = size;
  } else {
    write_all(bytes, size);
  }
}

void OutputBuffer::clear() {
  used_ = 0;
  // Storage shrinks back only past four times the first capacity: with 1 MiB first, growth by
  // doubling keeps 2 and 4 MiB for reuse but drops 8 MiB.
  if (capacity_ > 4 * first_capacity_) {
    buffer_.reset(new char[first_capacity_]);
    capacity_ = first_capacity_;
  }
}

// Makes room for `size` bytes in all, at least doubling the capacity.
void OutputBuffer::grow(std::size_t size) {
  const std::size_t capacity = std::max(size, capacity_ * 2);
  std::unique_ptr<char[]> larger(new char[capacity]);
  std::memcpy(larger.get(), buffer_.get(), used_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

void OutputBuffer::write_all(const char *bytes, std::size_t size) {
  // EINTR is retried; any other failure is kept in error_, and because the loop tests error_
  // first, this and every later write_all stop writing.
  while (size > 0 && error_ == 0) {
    const ssize_t n = write(fd_, bytes, size);
    if (n >= 0) {
      bytes += n;
      size -= static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
}

}  // namespace xnprep::cli
