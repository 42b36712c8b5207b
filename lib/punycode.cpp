// Punycode: the Bootstring encoding of RFC 3492 with the parameters of its section 5,
// including the mixed-case annotation of appendix A.  Works only in the caller's arrays.
#include <xnprep/punycode.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "punycode_encoder.hpp"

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

// The state of one encoding: the output written so far and the bias.
class Encoder {
 public:
  Encoder(const unsigned char *case_flags, size_t max_out, char *output)
      : case_flags_(case_flags), max_out_(max_out), output_(output) {}

  // The basic code points, in order, then the delimiter if there were any; finds the
  // smallest other code point.  Each basic code point keeps room for the delimiter
  // behind it, so out never exceeds max_out - 1 here and max_out - out cannot wrap.
  punycode_status write_basic(const u32 *input, size_t length, u32 &smallest) {
    smallest = u32_max;
    for (size_t j = 0; j < length; ++j) {
      const u32 c = input[j];
      if (is_basic(c)) {
        if (max_out_ - out_ < 2) return PUNYCODE_BIG_OUTPUT;
        output_[out_++] =
            case_flags_ != nullptr ? with_case(c, case_flags_[j] != 0) : static_cast<char>(c);
      } else if (is_refused(c)) {
        return PUNYCODE_BAD_INPUT;
      } else if (c < smallest) {
        smallest = c;
      }
    }
    basic_count_ = static_cast<u32>(out_);
    if (basic_count_ > 0) output_[out_++] = delimiter;
    return PUNYCODE_SUCCESS;
  }

  u32 basic_count() const { return basic_count_; }
  size_t written() const { return out_; }

  // Writes delta for the code point at `position` as a generalized variable-length
  // integer (RFC 3492 section 3.3), `handled` code points being handled before it, and
  // adapts the bias.
  punycode_status write_delta(u32 delta, size_t position, u32 handled) {
    u32 q = delta;
    for (u32 k = base;; k += base) {
      if (out_ >= max_out_) return PUNYCODE_BIG_OUTPUT;
      const u32 t = threshold(k, bias_);
      if (q < t) break;
      output_[out_++] = encode_digit(t + (q - t) % (base - t), false);
      q = (q - t) / (base - t);
    }
    output_[out_++] = encode_digit(q, case_flags_ != nullptr && case_flags_[position] != 0);
    bias_ = adapt(delta, handled + 1, handled == basic_count_);
    return PUNYCODE_SUCCESS;
  }

 private:
  const unsigned char *case_flags_;
  size_t max_out_;
  char *output_;
  size_t out_ = 0;
  u32 basic_count_ = 0;
  u32 bias_ = initial_bias;
};

// The encoding loop of RFC 3492 section 6.3: one pass over the input for each distinct
// non-basic code point, in ascending order.
punycode_status encode_by_scanning(const u32 *input, size_t input_length, u32 m, Encoder &encoder) {
  const u32 length = static_cast<u32>(input_length);
  u32 handled = encoder.basic_count();
  u32 n = initial_n, delta = 0;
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
        if (const punycode_status status = encoder.write_delta(delta, j, handled);
            status != PUNYCODE_SUCCESS)
          return status;
        delta = 0;
        ++handled;
      }
    }
    ++delta;
    ++n;
    m = next;
  }
  return PUNYCODE_SUCCESS;
}

constexpr size_t max_short_input = 64;

// Positions 0 to p - 1 of a short input, as bits.
constexpr std::uint64_t positions_below(size_t p) {
  return p >= max_short_input ? ~std::uint64_t{0} : (std::uint64_t{1} << p) - 1;
}

// The same loop for inputs of at most 64 code points, without a pass per code point: the
// non-basic code points are taken in ascending order (by position among equals), and the
// code points below the current one that a pass would count are counted in a bit set of
// their positions.  With so few code points of at most U+10FFFF, delta stays far below
// 2^32, so no overflow test can fail.
punycode_status encode_short(const u32 *input, size_t input_length, Encoder &encoder) {
  struct Occurrence {
    u32 code_point;
    u32 position;
  };
  Occurrence order[max_short_input];
  size_t count = 0;
  std::uint64_t below = 0;  // positions of the code points below n
  for (size_t j = 0; j < input_length; ++j) {
    if (is_basic(input[j])) {
      below |= std::uint64_t{1} << j;
      continue;
    }
    size_t i = count++;
    for (; i > 0 && order[i - 1].code_point > input[j]; --i) order[i] = order[i - 1];
    order[i] = {input[j], static_cast<u32>(j)};
  }

  u32 handled = encoder.basic_count();
  u32 n = initial_n, delta = 0;
  for (size_t i = 0; i < count;) {
    const u32 m = order[i].code_point;
    delta += (m - n) * (handled + 1);
    n = m;
    size_t scanned = 0;  // the positions before this one are counted
    std::uint64_t these = 0;
    for (; i < count && order[i].code_point == m; ++i) {
      const size_t position = order[i].position;
      delta += static_cast<u32>(
          std::popcount(below & positions_below(position) & ~positions_below(scanned)));
      if (const punycode_status status = encoder.write_delta(delta, position, handled);
          status != PUNYCODE_SUCCESS)
        return status;
      delta = 0;
      ++handled;
      scanned = position + 1;
      these |= std::uint64_t{1} << position;
    }
    delta += static_cast<u32>(std::popcount(below & ~positions_below(scanned)));
    below |= these;
    ++delta;
    ++n;
  }
  return PUNYCODE_SUCCESS;
}

}  // namespace

punycode_status punycode_encode_by_scanning(size_t input_length, const uint32_t input[],
                                            const unsigned char case_flags[], size_t *output_length,
                                            char output[]) {
  if (input_length > u32_max) return PUNYCODE_OVERFLOW;
  Encoder encoder(case_flags, *output_length, output);
  u32 smallest;
  punycode_status status = encoder.write_basic(input, input_length, smallest);
  if (status == PUNYCODE_SUCCESS)
    status = encode_by_scanning(input, input_length, smallest, encoder);
  if (status == PUNYCODE_SUCCESS) *output_length = encoder.written();
  return status;
}

}  // namespace xnprep

using namespace xnprep;

extern "C" {

punycode_status punycode_encode(size_t input_length, const uint32_t input[],
                                const unsigned char case_flags[], size_t *output_length,
                                char output[]) {
  if (input_length > max_short_input)
    return punycode_encode_by_scanning(input_length, input, case_flags, output_length, output);
  Encoder encoder(case_flags, *output_length, output);
  u32 smallest;
  punycode_status status = encoder.write_basic(input, input_length, smallest);
  if (status == PUNYCODE_SUCCESS) status = encode_short(input, input_length, encoder);
  if (status == PUNYCODE_SUCCESS) *output_length = encoder.written();
  return status;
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
