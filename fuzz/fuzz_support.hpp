// SPDX-License-Identifier: MIT
// What every fuzz target shares beside tests/support: a reader that takes choices and text
// from the fuzzer's bytes, a lenient decoder that turns any bytes into code points (all
// 32-bit values reachable), and a check that stops the run with a message when a property
// fails.
#ifndef XNPREP_FUZZ_FUZZ_SUPPORT_HPP
#define XNPREP_FUZZ_FUZZ_SUPPORT_HPP

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text.hpp"

namespace fuzz {

[[noreturn]] inline void fail(const char *condition, const char *file, int line) {
  std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, condition);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::fuzz::fail(#condition, __FILE__, __LINE__))

// Consumes the fuzzer's bytes from the front: single choices first, then the text.
class Input {
 public:
  Input(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

  // The next byte, or 0 when none is left.
  std::uint8_t byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }

  // Everything not consumed yet, as bytes.
  std::string rest() {
    std::string text(reinterpret_cast<const char *>(data_), size_);
    data_ += size_;
    size_ = 0;
    return text;
  }

  // The next `count` bytes (fewer when the input ends).
  std::string take(std::size_t count) {
    if (count > size_) count = size_;
    std::string text(reinterpret_cast<const char *>(data_), count);
    data_ += count;
    size_ -= count;
    return text;
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
};

// Code points from bytes: UTF-8 in its old six-byte form where the bytes allow (over-long
// forms, surrogates and values up to 0x7FFFFFFF included); a byte 0xFE or 0xFF followed by
// four bytes gives those four bytes as one big-endian value (0x80000000 and above); any
// other byte that begins no sequence stands for itself.  Seeds written in UTF-8 therefore
// mean what they say.
inline xnprep_test::CodePoints lenient_code_points_of(const std::string &text) {
  xnprep_test::CodePoints out;
  const auto *p = reinterpret_cast<const unsigned char *>(text.data());
  const auto *const end = p + text.size();
  while (p < end) {
    const unsigned char b = *p;
    if (b >= 0xFE && end - p >= 5) {
      out.push_back(std::uint32_t{p[1]} << 24 | std::uint32_t{p[2]} << 16 |
                    std::uint32_t{p[3]} << 8 | p[4]);
      p += 5;
      continue;
    }
    const int length = b < 0xC0   ? 1
                       : b < 0xE0 ? 2
                       : b < 0xF0 ? 3
                       : b < 0xF8 ? 4
                       : b < 0xFC ? 5
                       : b < 0xFE ? 6
                                  : 1;
    bool complete = length > 1 && end - p >= length;
    for (int i = 1; complete && i < length; ++i) complete = (p[i] & 0xC0) == 0x80;
    if (!complete) {
      out.push_back(b);
      ++p;
      continue;
    }
    std::uint32_t value = b & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) value = value << 6 | (p[i] & 0x3F);
    out.push_back(value);
    p += length;
  }
  return out;
}

}  // namespace fuzz

#endif  // XNPREP_FUZZ_FUZZ_SUPPORT_HPP
