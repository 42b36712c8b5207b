// SPDX-License-Identifier: MIT
// Punycode as RFC 3492 section 6 writes it, step by step: the encoder scans the whole
// input once per code point value, the decoder inserts by moving the tail of the output.
// Quadratic, and kept that way on purpose: the library is compared with it.
#ifndef XNPREP_TESTS_REFERENCE_PUNYCODE_REFERENCE_HPP
#define XNPREP_TESTS_REFERENCE_PUNYCODE_REFERENCE_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <xnprep/punycode.h>

namespace reference {

namespace punycode_detail {

using u32 = std::uint32_t;
constexpr u32 u32_max = 0xFFFFFFFF;

// Bias adaptation from RFC 3492 with damp 700, skew 38 and base 36: delta is damped, scaled up by
// the number of points, then divided by 35 while it exceeds 455. Example: delta 1400 on the first
// call with one point becomes 2, then 4, and 36*4/42 gives 3.
inline u32 adapt(u32 delta, std::uint64_t numpoints, bool first) {
  delta = first ? delta / 700 : delta / 2;
  delta += static_cast<u32>(delta / numpoints);
  u32 k = 0;
  while (delta > 455) {
    delta /= 35;
    k += 36;
  }
  return k + (36 * delta) / (delta + 38);
}

// Threshold for digit position k: k - bias clamped to 1..26. With bias 72, k = 36 and k = 72 give
// 1, and k = 108 gives 26.
inline u32 threshold(u32 k, u32 bias) {
  return k <= bias ? 1 : k >= bias + 26 ? 26 : k - bias;
}

// Digits 0..25 become 'a'..'z' (d + 97) and digits 26..35 become '0'..'9' (d + 22); a set flag
// subtracts 32, which turns a letter upper case.
inline char digit_byte(u32 d, bool flag) {
  return static_cast<char>(d + 22 + 75 * (d < 26) - 32 * (flag ? 1 : 0));
}

// Inverse of digit_byte for '0'..'9' (26..35) and for letters of both cases (0..25); 36 marks a
// byte that is not a digit, and callers reject it.
inline u32 byte_digit(unsigned char c) {
  const int v = c;
  if (v - 48 < 10) return static_cast<u32>(v - 22);
  if (v - 65 < 26) return static_cast<u32>(v - 65);
  if (v - 97 < 26) return static_cast<u32>(v - 97);
  return 36;
}

inline bool refused(u32 c) {
  return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDBFF);
}

}  // namespace punycode_detail

// Example: {0xE9} has no basic code points, so no '-' is written; delta (0xE9 - 128) * 1 = 105 is
// written as the digits 35, 2 and 0, giving "9ca".
inline punycode_status punycode_encode(std::size_t input_length, const std::uint32_t *input,
                                       const unsigned char *case_flags, std::size_t *output_length,
                                       char *output) {
  using namespace punycode_detail;
  if (input_length > u32_max) return PUNYCODE_OVERFLOW;
  const u32 length = static_cast<u32>(input_length);
  u32 n = 128, delta = 0, bias = 72;
  std::size_t out = 0;
  const std::size_t max_out = *output_length;
  for (u32 j = 0; j < length; ++j) {
    u32 c = input[j];
    if (c < 0x80) {
      // Keeps one byte free after each basic character, so the delimiter written after the loop
      // always fits.
      if (max_out - out < 2) return PUNYCODE_BIG_OUTPUT;
      // Letters are first forced to upper case and then lowered unless their flag is set, so the
      // flag alone decides the case.
      if (case_flags != nullptr) {
        if (c >= 'a' && c <= 'z') c -= 32;
        if (case_flags[j] == 0 && c >= 'A' && c <= 'Z') c += 32;
      }
      output[out++] = static_cast<char>(c);
    } else if (refused(c)) {
      return PUNYCODE_BAD_INPUT;
    }
  }
  u32 h = static_cast<u32>(out);
  const u32 b = h;
  if (b > 0) output[out++] = '-';
  while (h < length) {
    u32 m = u32_max;
    for (u32 j = 0; j < length; ++j)
      if (input[j] >= n && input[j] < m) m = input[j];
    // Checked before the multiplication, so adding (m - n) * (h + 1) to delta cannot wrap.
    if (m - n > (u32_max - delta) / (h + 1)) return PUNYCODE_OVERFLOW;
    delta += (m - n) * (h + 1);
    n = m;
    for (u32 j = 0; j < length; ++j) {
      if (input[j] < n) {
        if (++delta == 0) return PUNYCODE_OVERFLOW;
      }
      if (input[j] == n) {
        u32 q = delta;
        for (u32 k = 36;; k += 36) {
          // Checked before each digit, including the digit written after the loop breaks, so that
          // final write also has room.
          if (out >= max_out) return PUNYCODE_BIG_OUTPUT;
          const u32 t = threshold(k, bias);
          if (q < t) break;
          output[out++] = digit_byte(t + (q - t) % (36 - t), false);
          q = (q - t) / (36 - t);
        }
        output[out++] = digit_byte(q, case_flags != nullptr && case_flags[j] != 0);
        // h == b holds only for the first code point that is not basic, which selects the heavier
        // damping.
        bias = adapt(delta, std::uint64_t{h} + 1, h == b);
        delta = 0;
        ++h;
      }
    }
    ++delta;
    ++n;
  }
  *output_length = out;
  return PUNYCODE_SUCCESS;
}

inline punycode_status punycode_decode(std::size_t input_length, const char *input,
                                       std::size_t *output_length, std::uint32_t *output,
                                       unsigned char *case_flags) {
  using namespace punycode_detail;
  const auto bytes = reinterpret_cast<const unsigned char *>(input);
  u32 n = 128, i = 0, out = 0, bias = 72;
  const std::size_t max_out = std::min<std::size_t>(*output_length, u32_max);
  std::size_t b = 0;
  // The delimiter is the last '-'. b stays 0 when there is none, and then the whole input is read
  // as digits.
  for (std::size_t j = 0; j < input_length; ++j)
    if (bytes[j] == '-') b = j;
  if (b > max_out) return PUNYCODE_BIG_OUTPUT;
  for (std::size_t j = 0; j < b; ++j) {
    if (case_flags != nullptr) case_flags[out] = bytes[j] >= 'A' && bytes[j] <= 'Z';
    if (bytes[j] >= 0x80) return PUNYCODE_BAD_INPUT;
    output[out++] = bytes[j];
  }
  // Every non-ASCII byte in the digit part is rejected before any decoding begins.
  for (std::size_t j = b > 0 ? b + 1 : 0; j < input_length; ++j)
    if (bytes[j] >= 0x80) return PUNYCODE_BAD_INPUT;
  for (std::size_t in = b > 0 ? b + 1 : 0; in < input_length;) {
    const u32 oldi = i;
    u32 w = 1;
    for (u32 k = 36;; k += 36) {
      if (in >= input_length) return PUNYCODE_BAD_INPUT;
      const u32 digit = byte_digit(bytes[in++]);
      if (digit >= 36) return PUNYCODE_BAD_INPUT;
      // Guards i + digit * w against wrapping; the check after the threshold test does the same
      // for w.
      if (digit > (u32_max - i) / w) return PUNYCODE_OVERFLOW;
      i += digit * w;
      const u32 t = threshold(k, bias);
      if (digit < t) break;
      if (w > u32_max / (36 - t)) return PUNYCODE_OVERFLOW;
      w *= 36 - t;
    }
    // There is one more slot than decoded code points: i / slots advances n, and i % slots is the
    // index where the new code point goes. For "9ca", i = 105 and slots = 1, so n = 233 (0xE9)
    // goes at index 0.
    const std::uint64_t slots = std::uint64_t{out} + 1;
    bias = adapt(i - oldi, slots, oldi == 0);
    if (i / slots > u32_max - n) return PUNYCODE_OVERFLOW;
    n += static_cast<u32>(i / slots);
    if (refused(n)) return PUNYCODE_BAD_INPUT;
    i = static_cast<u32>(i % slots);
    if (out >= max_out) return PUNYCODE_BIG_OUTPUT;
    if (case_flags != nullptr) {
      std::memmove(case_flags + i + 1, case_flags + i, out - i);
      // The case of the last digit of each delta sets the flag of the code point being inserted.
      case_flags[i] = bytes[in - 1] >= 'A' && bytes[in - 1] <= 'Z';
    }
    std::memmove(output + i + 1, output + i, (out - i) * sizeof *output);
    // i moves past the inserted code point, because the next delta counts from there.
    output[i++] = n;
    ++out;
  }
  *output_length = out;
  return PUNYCODE_SUCCESS;
}

}  // namespace reference

#endif  // XNPREP_TESTS_REFERENCE_PUNYCODE_REFERENCE_HPP
