// SPDX-License-Identifier: MIT
// Version check, memory release and ASCII comparison.
#include "support/support.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <xnprep/release.h>
#include <xnprep/stringprep.h>

namespace xnprep {

void free_preserving_errno(void *block) noexcept {
  const int saved = errno;
  std::free(block);
  errno = saved;
}

namespace {

constexpr unsigned char fold_ascii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Byte classes of the version ordering: 0 not a digit, 1 a digit 1-9, 2 the digit 0.
constexpr int version_class(unsigned char c) {
  if (c == '0') return 2;
  return (c >= '1' && c <= '9') ? 1 : 0;
}

constexpr bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// States: 0 normal, 3 in an integral digit run, 6 in a fractional run, 9 in leading
// zeros.  A state is always combined with the class of the current byte.
constexpr int normal = 0, integral = 3, fractional = 6, leading_zeros = 9;
constexpr int next_state[12] = {
    normal, integral,   leading_zeros,  // from normal
    normal, integral,   integral,       // from integral
    normal, fractional, fractional,     // from fractional
    normal, fractional, leading_zeros,  // from leading zeros
};

// What decides once the bytes differ: -1/+1 outright, or compare bytes / run lengths.
constexpr int compare_bytes = 2, compare_lengths = 3;
constexpr int B = compare_bytes, L = compare_lengths;
constexpr int decision[36] = {
    B, B,  B,  B,  L, B, B,  B, B,  //  normal + class(c1) = 0, 1, 2
    B, -1, -1, +1, L, L, +1, L, L,  //  integral
    B, B,  B,  B,  B, B, B,  B, B,  //  fractional
    B, +1, +1, -1, B, B, -1, B, B,  //  leading zeros
};

}  // namespace

int version_compare(const char *s1, const char *s2) noexcept {
  if (s1 == s2) return 0;
  auto p1 = reinterpret_cast<const unsigned char *>(s1);
  auto p2 = reinterpret_cast<const unsigned char *>(s2);
  unsigned char c1 = *p1++;
  unsigned char c2 = *p2++;
  int state = normal + version_class(c1);
  while (c1 == c2) {
    if (c1 == 0) return 0;
    state = next_state[state];
    c1 = *p1++;
    c2 = *p2++;
    state += version_class(c1);
  }
  const int diff = c1 - c2;
  const int r = decision[state * 3 + version_class(c2)];
  if (r == compare_bytes) return diff;
  if (r != compare_lengths) return r;
  // Both runs continue: the longer integral run is the larger number.
  while (is_digit(*p1)) {
    if (!is_digit(*p2)) return 1;
    ++p1;
    ++p2;
  }
  return is_digit(*p2) ? -1 : diff;
}

int ascii_strncasecmp(const char *s1, const char *s2, std::size_t n) noexcept {
  if (s1 == s2 || n == 0) return 0;
  auto p1 = reinterpret_cast<const unsigned char *>(s1);
  auto p2 = reinterpret_cast<const unsigned char *>(s2);
  unsigned char c1, c2;
  do {
    c1 = fold_ascii(*p1++);
    c2 = fold_ascii(*p2++);
    if (c1 == 0 || --n == 0) break;
  } while (c1 == c2);
  return c1 - c2;
}

// No string is long enough to exhaust the count.
int ascii_strcasecmp(const char *s1, const char *s2) noexcept {
  return ascii_strncasecmp(s1, s2, SIZE_MAX);
}

}  // namespace xnprep

extern "C" {

void idna_free(void *block) {
  xnprep::free_preserving_errno(block);
}

const char *stringprep_check_version(const char *req_version) {
  if (req_version == nullptr || xnprep::version_compare(req_version, STRINGPREP_VERSION) <= 0)
    return STRINGPREP_VERSION;
  return nullptr;
}

}  // extern "C"
