// SPDX-License-Identifier: MIT
#include "output_buffer.hpp"

#include <unistd.h>

#include <cerrno>

namespace xnprep::cli {

OutputBuffer::OutputBuffer(int fd, std::size_t capacity)
    : fd_(fd), buffer_(new char[capacity]), capacity_(capacity) {}

void OutputBuffer::flush() {
  write_all(buffer_.get(), used_);
  used_ = 0;
}

void OutputBuffer::append_slow(const char *bytes, std::size_t size) {
  flush();
  if (size < capacity_) {
    std::memcpy(buffer_.get(), bytes, size);
    used_ = size;
  } else {
    write_all(bytes, size);
  }
}

void OutputBuffer::write_all(const char *bytes, std::size_t size) {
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
