// SPDX-License-Identifier: MIT
#include "block_reader.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace xnprep::cli {

std::size_t Block::line_count() const {
  const auto begin = bytes.begin();
  const auto end = begin + static_cast<std::ptrdiff_t>(size);
  const auto line_ends = static_cast<std::size_t>(std::count(begin, end, '\n'));
  return line_ends + (last && size > 0 && bytes[size - 1] != '\n' ? 1 : 0);
}

BlockReader::BlockReader(int fd, std::size_t block_size, void (*before_wait)(void *), void *context)
    : fd_(fd), block_size_(block_size), before_wait_(before_wait), context_(context) {}

bool BlockReader::next(Block &block) {
  const std::size_t wanted = std::max(carry_.size(), block_size_) + 1;
  if (block.bytes.size() < wanted || block.bytes.size() > 4 * wanted)
    block.bytes = std::vector<char>(wanted);
  std::size_t size = carry_.size();
  std::copy(carry_.begin(), carry_.end(), block.bytes.begin());
  carry_.clear();
  std::size_t lines_end = 0;  // past the last line end read, 0 before the first
  while (!at_end_) {
    if (lines_end > 0 && (size >= block_size_ || !input_waiting())) break;
    if (lines_end == 0 && before_wait_ != nullptr && !input_waiting()) before_wait_(context_);
    // One byte stays free for the terminator of a last line without a line end.
    if (block.bytes.size() - size < 2) block.bytes.resize(block.bytes.size() * 2);
    char *const data = block.bytes.data();
    const std::size_t n = read_some(data + size, block.bytes.size() - size - 1);
    if (n == 0) at_end_ = true;
    if (const void *line_end = memrchr(data + size, '\n', n))
      lines_end = static_cast<std::size_t>(static_cast<const char *>(line_end) - data) + 1;
    size += n;
  }
  block.last = at_end_;
  if (at_end_) {
    block.size = size;
    return size > 0;
  }
  block.size = lines_end;
  carry_.assign(block.bytes.begin() + static_cast<std::ptrdiff_t>(lines_end),
                block.bytes.begin() + static_cast<std::ptrdiff_t>(size));
  return true;
}

// Whether a read would return at once: input is there, or its end or an error.
bool BlockReader::input_waiting() const {
  pollfd descriptor{fd_, POLLIN, 0};
  return poll(&descriptor, 1, 0) > 0;
}

// Up to `room` bytes; 0 at the end of the input or on an error.
std::size_t BlockReader::read_some(char *into, std::size_t room) {
  for (;;) {
    const ssize_t n = read(fd_, into, room);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) {
      error_ = errno;
      return 0;
    }
  }
}

}  // namespace xnprep::cli
