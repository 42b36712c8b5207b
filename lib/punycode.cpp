// Punycode: the Bootstring encoding of RFC 3492 with the parameters of its section 5,
// including the mixed-case annotation of appendix A.  Works only in the caller's arrays.
#include <xnprep/punycode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace xnprep {
namespace {

using u32 = std::uint32_t;

constexpr u32 base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
constexpr u32 initial_bias = 72, initial_n = 0x80;
constexpr char delimiter = '-';
constexpr u32 u32_max = 0xFFFFFFFF;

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

// Bias adaptation, RFC 3492 section 6.1.  numpoints is wide because the decoder's count
// of code points plus one may not fit 32 bits.
constexpr u32 adapt(u32 delta, std::uint64_t numpoints, bool first) {
  delta = first ? delta / damp : delta / 2;
  delta += static_cast<u32>(delta / numpoints);
  u32 k = 0;
  while (delta > ((base - tmin) * tmax) / 2) {
    delta /= base - tmin;
    k += base;
  }
  return k + (base - tmin + 1) * delta / (delta + skew);
}

constexpr u32 threshold(u32 k, u32 bias) {
  if (k <= bias) return tmin;
  if (k >= bias + tmax) return tmax;
  return k - bias;
}

// Digit values 0..25 are letters (upper case on request), 26..35 the decimal digits,
// which have no case and are written alike either way.
constexpr char encode_digit(u32 d, bool upper) {
  if (d < 26) return static_cast<char>((upper ? 'A' : 'a') + d);
  return static_cast<char>('0' + (d - 26));
}

// The inverse, and wider: the bytes 0x16 to 0x2F (controls, blank, "!" to "/") are read
// as the digit values 0 to 25, as the digits below "0" fall out of the one range test
// for "0".."9".  Bytes without a value give base.
constexpr u32 decode_digit(unsigned char c) {
  if (c < 0x16) return base;
  if (c <= '9') return c - 22u;
  if (c >= 'A' && c <= 'Z') return c - u32{'A'};
  if (c >= 'a' && c <= 'z') return c - u32{'a'};
  return base;
}

// A basic code point in the case its flag asks for: upper when set, lower when clear;
// anything but a letter is unchanged.
constexpr char with_case(u32 cp, bool upper) {
  if (cp >= 'a' && cp <= 'z') cp -= 'a' - 'A';
  if (!upper && cp >= 'A' && cp <= 'Z') cp += 'a' - 'A';
  return static_cast<char>(cp);
}

}  // namespace
}  // namespace xnprep

using namespace xnprep;

extern "C" {

punycode_status punycode_encode(size_t input_length, const uint32_t input[],
                                const unsigned char case_flags[], size_t *output_length,
                                char output[]) {
  if (input_length > u32_max) return PUNYCODE_OVERFLOW;
  const size_t max_out = *output_length;
  size_t out = 0;
  // The smallest code point not handled yet; each pass below finds the next one.
  u32 m = u32_max;

  // The basic code points first, in order.  Each keeps room for the delimiter behind it,
  // so out never exceeds max_out - 1 here and max_out - out cannot wrap.
  for (size_t j = 0; j < input_length; ++j) {
    const u32 c = input[j];
    if (is_basic(c)) {
      if (max_out - out < 2) return PUNYCODE_BIG_OUTPUT;
      output[out++] =
          case_flags != nullptr ? with_case(c, case_flags[j] != 0) : static_cast<char>(c);
    } else if (is_refused(c)) {
      return PUNYCODE_BAD_INPUT;
    } else if (c < m) {
      m = c;
    }
  }

  const u32 basic_count = static_cast<u32>(out);
  u32 handled = basic_count;
  if (basic_count > 0) output[out++] = delimiter;

  const u32 length = static_cast<u32>(input_length);
  u32 n = initial_n, delta = 0, bias = initial_bias;
  while (handled < length) {
    // Fewer than all code points are handled, so m is one of the input's, at least n.
    if (m - n > (u32_max - delta) / (handled + 1)) return PUNYCODE_OVERFLOW;
    delta += (m - n) * (handled + 1);
    n = m;

    u32 next = u32_max;
    for (size_t j = 0; j < input_length; ++j) {
      const u32 c = input[j];
      if (c < n) {
        if (++delta == 0) return PUNYCODE_OVERFLOW;
      } else if (c > n) {
        if (c < next) next = c;
      } else {
        // delta as a generalized variable-length integer, RFC 3492 section 3.3.
        u32 q = delta;
        for (u32 k = base;; k += base) {
          if (out >= max_out) return PUNYCODE_BIG_OUTPUT;
          const u32 t = threshold(k, bias);
          if (q < t) break;
          output[out++] = encode_digit(t + (q - t) % (base - t), false);
          q = (q - t) / (base - t);
        }
        output[out++] = encode_digit(q, case_flags != nullptr && case_flags[j] != 0);
        bias = adapt(delta, handled + 1, handled == basic_count);
        delta = 0;
        ++handled;
      }
    }
    ++delta;
    ++n;
    m = next;
  }

  *output_length = out;
  return PUNYCODE_SUCCESS;
}

punycode_status punycode_decode(size_t input_length, const char input[], size_t *output_length,
                                uint32_t output[], unsigned char case_flags[]) {
  const auto bytes = reinterpret_cast<const unsigned char *>(input);
  const size_t max_out = std::min<size_t>(*output_length, u32_max);

  // The basic code points run up to the last delimiter.  A delimiter at position 0 leaves
  // nothing before it and is then read as a digit like the rest.
  size_t basic_end = 0;
  for (size_t j = 0; j < input_length; ++j)
    if (bytes[j] == delimiter) basic_end = j;
  if (basic_end > max_out) return PUNYCODE_BIG_OUTPUT;

  u32 out = 0;
  for (size_t j = 0; j < basic_end; ++j) {
    if (case_flags != nullptr) case_flags[out] = is_upper(bytes[j]);
    if (!is_basic(bytes[j])) return PUNYCODE_BAD_INPUT;
    output[out++] = bytes[j];
  }

  const size_t digits_start = basic_end > 0 ? basic_end + 1 : 0;
  for (size_t j = digits_start; j < input_length; ++j)
    if (!is_basic(bytes[j])) return PUNYCODE_BAD_INPUT;

  u32 n = initial_n, i = 0, bias = initial_bias;
  for (size_t in = digits_start; in < input_length;) {
    // The next insertion offset, a generalized variable-length integer added to i.
    const u32 oldi = i;
    u32 w = 1;
    for (u32 k = base;; k += base) {
      if (in >= input_length) return PUNYCODE_BAD_INPUT;
      const u32 digit = decode_digit(bytes[in++]);
      if (digit >= base) return PUNYCODE_BAD_INPUT;
      if (digit > (u32_max - i) / w) return PUNYCODE_OVERFLOW;
      i += digit * w;
      const u32 t = threshold(k, bias);
      if (digit < t) break;
      if (w > u32_max / (base - t)) return PUNYCODE_OVERFLOW;
      w *= base - t;
    }

    // out + 1 is computed wide: with a capacity of 0xFFFFFFFF it may not fit 32 bits.
    const std::uint64_t slots = std::uint64_t{out} + 1;
    bias = adapt(i - oldi, slots, oldi == 0);
    if (i / slots > u32_max - n) return PUNYCODE_OVERFLOW;
    n += static_cast<u32>(i / slots);
    if (is_refused(n)) return PUNYCODE_BAD_INPUT;
    i = static_cast<u32>(i % slots);
    if (out >= max_out) return PUNYCODE_BIG_OUTPUT;

    const size_t tail = out - i;
    if (case_flags != nullptr) {
      std::memmove(case_flags + i + 1, case_flags + i, tail);
      case_flags[i] = is_upper(bytes[in - 1]);
    }
    std::memmove(output + i + 1, output + i, tail * sizeof output[0]);
    output[i++] = n;
    ++out;
  }

  *output_length = out;
  return PUNYCODE_SUCCESS;
}

const char *punycode_strerror(int rc) {
  switch (rc) {
    case PUNYCODE_SUCCESS:
      return "Success";
    case PUNYCODE_BAD_INPUT:
      return "Invalid input";
    case PUNYCODE_BIG_OUTPUT:
      return "Output would exceed the buffer space provided";
    case PUNYCODE_OVERFLOW:
      return "String size limit exceeded";
    default:
      return "Unknown error";
  }
}

}  // extern "C"
