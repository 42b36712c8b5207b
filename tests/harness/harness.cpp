// SPDX-License-Identifier: MIT
#include "harness.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Set by main from the options before test_run is called; test_run reads them, and test_fail adds
// to the error count.
int test_verbose = 0;
int test_break_on_error = 0;
int test_error_count = 0;

void test_fail(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  // The failure is counted before a possible exit, so the count always includes the check that
  // stopped the run.
  ++test_error_count;
  if (test_break_on_error) std::exit(1);
}

// Prints letters, digits, space and period as they are and every other byte as \xNN. After every
// 16th byte that is not the last, it closes the quoted line and opens another, so 20 bytes give
// lines of 16 and 4.
void test_print_escaped(const char *bytes, std::size_t length) {
  std::printf(" (length %ld bytes):\n\t", static_cast<long>(length));
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == ' ' || c == '.';
    if (plain)
      std::printf("%c", c);
    else
      std::printf("\\x%02X", c);
    if ((i + 1) % 16 == 0 && i + 1 < length) std::printf("'\n\t'");
  }
  std::printf("\n");
}

// Prints an extra space after every 8 bytes and starts a new ";;" line after every 16th byte that
// is not the last.
void test_print_hex(const char *bytes, std::size_t length) {
  std::printf("\t;; ");
  for (std::size_t i = 0; i < length; ++i) {
    std::printf("%02x ", static_cast<unsigned char>(bytes[i]));
    if ((i + 1) % 8 == 0) std::printf(" ");
    if ((i + 1) % 16 == 0 && i + 1 < length) std::printf("\n\t;; ");
  }
  std::printf("\n");
}

void test_print_bits(const char *bytes, std::size_t length) {
  std::printf("\t;; ");
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Prints bits from most significant to least, so 0x41 prints as 01000001.
    std::printf("%d%d%d%d%d%d%d%d ", (c >> 7) & 1, (c >> 6) & 1, (c >> 5) & 1, (c >> 4) & 1,
                (c >> 3) & 1, (c >> 2) & 1, (c >> 1) & 1, c & 1);
    // Groups the output three bytes to a gap and six bytes to a line.
    if ((i + 1) % 3 == 0) std::printf(" ");
    if ((i + 1) % 6 == 0 && i + 1 < length) std::printf("\n\t;; ");
  }
  std::printf("\n");
}

void test_print_ucs4(const std::uint32_t *ucs4, std::size_t length) {
  // A SIZE_MAX length means the loop stops at the first zero code point instead of counting.
  const bool zero_terminated = length == SIZE_MAX;
  std::printf("\t;; ");
  for (std::size_t i = 0; zero_terminated ? ucs4[i] != 0 : i < length; ++i) {
    std::printf("U+%04x ", ucs4[i]);
    if ((i + 1) % 4 == 0) std::printf(" ");
    // With the all-ones length this always holds: zero-terminated arrays break after
    // every eighth code point, the last one included.
    if ((i + 1) % 8 == 0 && i + 1 < length) std::printf("\n\t;; ");
  }
  std::printf("\n");
}
