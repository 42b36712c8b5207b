// SPDX-License-Identifier: MIT
// The parameters and steps of Bootstring with the Punycode parameters (RFC 3492 sections 5
// and 6), shared by every way the codec finds its deltas and places its insertions.  Each
// is written once, in the form that codes the short labels of IDNA fastest: tables and
// arithmetic rather than branches, which would follow the data, and divisions through
// multiplications.
#ifndef XNPREP_LIB_BOOTSTRING_HPP
#define XNPREP_LIB_BOOTSTRING_HPP

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include <xnprep/punycode.h>

#include "punycode/small_division.hpp"

namespace xnprep::bootstring {

using u32 = std::uint32_t;

inline constexpr u32 base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
inline constexpr u32 initial_bias = 72, initial_n = 0x80;
inline constexpr char delimiter = '-';
inline constexpr u32 u32_max = 0xFFFFFFFF;

constexpr bool is_basic(u32 cp) {
  return cp < 0x80;
}

// Code points the codec never encodes or produces: those beyond Unicode and the high
// surrogates (the low surrogates pass, in both directions alike).
constexpr bool is_refused(u32 cp) {
  return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDBFF);
}

constexpr bool is_upper(unsigned char c) {
  return c >= 'A' && c <= 'Z';
}

// A basic code point in the case its flag asks for: upper when set, lower when clear;
// anything but a letter is unchanged.
constexpr char with_case(u32 cp, bool upper) {
  if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
  if (!upper && cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
  return static_cast<char>(cp);
}

// The largest delta the loop of the bias adaptation leaves.
inline constexpr u32 adaptation_loop_limit = ((base - tmin) * tmax) / 2;

// The last term of the bias adaptation, (base - tmin + 1) * delta / (delta + skew), for
// every delta the loop before it leaves.
inline constexpr auto adaptation_tail = [] {
  std::array<std::uint8_t, adaptation_loop_limit + 1> tail{};
  for (u32 delta = 0; delta < tail.size(); ++delta)
    tail[delta] = static_cast<std::uint8_t>((base - tmin + 1) * delta / (delta + skew));
  return tail;
}();

// Bias adaptation, RFC 3492 section 6.1.  numpoints is wide because the decoder's count
// of code points plus one may not fit 32 bits.
constexpr u32 adapt(u32 delta, std::uint64_t numpoints, bool first) {
  delta = first ? delta / damp : delta / 2;
  delta += divide_small(delta, numpoints);
  u32 k = 0;
  while (delta > adaptation_loop_limit) {
    delta /= base - tmin;
    k += base;
  }
  return k + adaptation_tail[delta];
}

// k - bias within tmin..tmax.
constexpr u32 threshold(u32 k, u32 bias) {
  return static_cast<u32>(std::clamp<std::int64_t>(std::int64_t{k} - bias, tmin, tmax));
}

// Digit values 0..25 are letters (upper case on request), 26..35 the decimal digits,
// which have no case and are written alike either way.
constexpr char encode_digit(u32 d, bool upper) {
  const u32 letter = d < 26;
  return static_cast<char>(d + 22 + 75 * letter - 32 * (letter & static_cast<u32>(upper)));
}

// What a decoder reads: the value of each byte as a digit (base for bytes that are
// none), and the code points it refuses.
using DigitValues = std::array<std::uint8_t, 256>;

// The library's Punycode: digits wider than the inverse of encode_digit, as the bytes
// 0x16 to 0x2F (controls, blank, "!" to "/") are read as the digit values 0 to 25, the
// digits below "0" falling out of the one range test for "0".."9"; and code points refused
// as the encoder refuses them.
struct LenientDigits {
  static constexpr DigitValues values = [] {
    DigitValues values{};
    values.fill(static_cast<std::uint8_t>(base));
    for (u32 c = 0x16; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - 0x16);
    for (u32 d = 0; d < 26; ++d) values['A' + d] = values['a' + d] = static_cast<std::uint8_t>(d);
    return values;
  }();
  static constexpr bool refused(u32 cp) { return is_refused(cp); }
};

// Punycode as an A-label holds it: the digits of RFC 3492 section 5 and nothing else
// (a-z, A-Z and 0-9), and only Unicode scalar values.
struct StrictDigits {
  static constexpr DigitValues values = [] {
    DigitValues values{};
    values.fill(static_cast<std::uint8_t>(base));
    for (u32 d = 0; d < 10; ++d) values['0' + d] = static_cast<std::uint8_t>(26 + d);
    for (u32 d = 0; d < 26; ++d) values['A' + d] = values['a' + d] = static_cast<std::uint8_t>(d);
    return values;
  }();
  static constexpr bool refused(u32 cp) { return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF); }
};

// Writes delta as a generalized variable-length integer (RFC 3492 section 3.3) at
// output[out], the last digit in upper case when `upper`; false when the capacity runs out.
inline bool write_integer(u32 delta, u32 bias, bool upper, char *output, std::size_t &out,
                          std::size_t max_out) {
  u32 q = delta;
  for (u32 k = base;; k += base) {
    if (out >= max_out) return false;
    const u32 t = threshold(k, bias);
    if (q < t) break;
    const u32 quotient = divide_small(q - t, base - t);
    output[out++] = encode_digit(t + (q - t - quotient * (base - t)), false);
    q = quotient;
  }
  output[out++] = encode_digit(q, upper);
  return true;
}

// The decoder's main loop (RFC 3492 section 6.2) over the digits bytes[start, length),
// which hold no byte of 0x80 or above (bytes, or code points below 0x80), read as
// `Reading` says (LenientDigits or StrictDigits).  `out` code points are already in place; each
// decoded code point n goes to index i among them through insert(n, i, upper, out), upper telling
// whether its last digit was an upper-case letter, and `out` grows by one.  Stops at the first
// failure and returns its status.  Always inlined, so that `out`, when a local of the caller, stays
// out of memory.
template <typename Reading = LenientDigits, typename Digit, typename Insert>
[[gnu::always_inline]] inline punycode_status decode_insertions(const Digit *bytes,
                                                                std::size_t start,
                                                                std::size_t length, u32 &out,
                                                                std::size_t max_out,
                                                                Insert insert) {
  u32 n = initial_n, i = 0, bias = initial_bias;
  // Each code point takes a byte at least: with room for as many as there are bytes, the
  // output cannot run out.
  const bool room_for_all = out <= max_out && max_out - out >= length - start;
  for (std::size_t in = start; in < length;) {
    // The next insertion offset, a generalized variable-length integer added to i.
    const u32 oldi = i;
    u32 w = 1, k = base;
    bool read = false;
    // From an i below 2^24, the first six digits overflow neither i nor w: a digit is
    // worth at most 35 times w, which each digit multiplies by at most 35, and
    // 2^24 + 35 * (35^6 - 1) / 34 < 2^32.  Those that follow are checked.
    for (const u32 unchecked = i < u32{1} << 24 ? 6 * base : 0; k <= unchecked; k += base) {
      if (in >= length) return PUNYCODE_BAD_INPUT;
      const u32 digit = Reading::values[static_cast<unsigned char>(bytes[in++])];
      if (digit >= base) return PUNYCODE_BAD_INPUT;
      i += digit * w;
      const u32 t = threshold(k, bias);
      read = digit < t;
      if (read) break;
      w *= base - t;
    }
    for (; !read; k += base) {
      if (in >= length) return PUNYCODE_BAD_INPUT;
      const u32 digit = Reading::values[static_cast<unsigned char>(bytes[in++])];
      if (digit >= base) return PUNYCODE_BAD_INPUT;
      if (std::uint64_t{digit} * w > u32_max - i) return PUNYCODE_OVERFLOW;
      i += digit * w;
      const u32 t = threshold(k, bias);
      read = digit < t;
      if (read) break;
      if (std::uint64_t{w} * (base - t) > u32_max) return PUNYCODE_OVERFLOW;
      w *= base - t;
    }

    // out + 1 is computed wide: with a capacity of 0xFFFFFFFF it may not fit 32 bits.
    const std::uint64_t slots = std::uint64_t{out} + 1;
    bias = adapt(i - oldi, slots, oldi == 0);
    const u32 steps = divide_small(i, slots);
    if (steps > u32_max - n) return PUNYCODE_OVERFLOW;
    n += steps;
    if (Reading::refused(n)) return PUNYCODE_BAD_INPUT;
    i = static_cast<u32>(i - steps * slots);
    if (!room_for_all && out >= max_out) return PUNYCODE_BIG_OUTPUT;
    insert(n, i, is_upper(static_cast<unsigned char>(bytes[in - 1])), out);
    ++i;
    ++out;
  }
  return PUNYCODE_SUCCESS;
}

}  // namespace xnprep::bootstring

#endif  // XNPREP_LIB_BOOTSTRING_HPP
