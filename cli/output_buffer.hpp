// SPDX-License-Identifier: MIT
// Collects output in a large buffer and writes it to a file descriptor in big blocks, or
// keeps it in memory for a worker thread to hand over in one piece.
#ifndef XNPREP_CLI_OUTPUT_BUFFER_HPP
#define XNPREP_CLI_OUTPUT_BUFFER_HPP

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace xnprep::cli {

class OutputBuffer {
 public:
  // The descriptor of a buffer that writes nowhere: it grows to keep all that is appended
  // until clear().
  static constexpr int in_memory = -1;

  explicit OutputBuffer(int fd, std::size_t capacity = std::size_t{1} << 20);
  OutputBuffer(const OutputBuffer &) = delete;
  OutputBuffer &operator=(const OutputBuffer &) = delete;
  ~OutputBuffer() { flush(); }

  void append(const char *bytes, std::size_t size) {
    if (size <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes, size);
      used_ += size;
    } else {
      append_slow(bytes, size);
    }
  }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void append(char c) {
    if (used_ == capacity_)
      append_slow(&c, 1);
    else
      buffer_[used_++] = c;
  }

  // Writes what is buffered (in memory: keeps it).  After a failed write the output is
  // dropped, and error() gives its errno.
  void flush();
  int error() const { return error_; }

  // In memory: what was appended since clear(), and forgetting it (and any storage beyond
  // four times the first capacity, which a long line needed).
  std::string_view contents() const { return {buffer_.get(), used_}; }
  void clear();

 private:
  void append_slow(const char *bytes, std::size_t size);
  void grow(std::size_t size);
  void write_all(const char *bytes, std::size_t size);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t first_capacity_;
  std::size_t capacity_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_OUTPUT_BUFFER_HPP
