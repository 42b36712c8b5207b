// Punycode: the Bootstring encoding of RFC 3492 with the parameters of its section 5,
// including the mixed-case annotation of appendix A.  Labels are short, and are coded here
// in the caller's arrays; the encoder hands inputs of more than 64 code points to the
// methods of punycode_methods.hpp, and both directions hand inputs long enough for the
// quadratic steps to matter to the bulk method there, which needs scratch memory.
#include <xnprep/punycode.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_methods.hpp"
#include "punycode/small_division.hpp"

namespace xnprep {
namespace {

using bootstring::base, bootstring::tmin, bootstring::tmax, bootstring::skew, bootstring::damp;
using bootstring::initial_bias, bootstring::initial_n, bootstring::delimiter, bootstring::u32_max;
using bootstring::is_basic, bootstring::is_refused, bootstring::is_upper, bootstring::with_case;
using bootstring::u32;

// Bias adaptation, RFC 3492 section 6.1.  numpoints is wide because the decoder's count
// of code points plus one may not fit 32 bits.
// The last term of the adaptation, (base - tmin + 1) * delta / (delta + skew), for every
// delta the loop before it leaves.
constexpr auto adaptation_tail = [] {
  std::array<std::uint8_t, ((base - tmin) * tmax) / 2 + 1> tail{};
  for (u32 delta = 0; delta < tail.size(); ++delta)
    tail[delta] = static_cast<std::uint8_t>((base - tmin + 1) * delta / (delta + skew));
  return tail;
}();

constexpr u32 adapt(u32 delta, std::uint64_t numpoints, bool first) {
  delta = first ? delta / damp : delta / 2;
  delta += divide_small(delta, numpoints);
  u32 k = 0;
  while (delta > ((base - tmin) * tmax) / 2) {
    delta /= base - tmin;
    k += base;
  }
  return k + adaptation_tail[delta];
}

// k - bias within tmin..tmax; computed without branches, which would follow the data.
constexpr u32 threshold(u32 k, u32 bias) {
  return static_cast<u32>(std::clamp<std::int64_t>(std::int64_t{k} - bias, tmin, tmax));
}

// Digit values 0..25 are letters (upper case on request), 26..35 the decimal digits,
// which have no case and are written alike either way.  Without branches, as above.
constexpr char encode_digit(u32 d, bool upper) {
  const u32 letter = d < 26;
  return static_cast<char>(d + 22 + 75 * letter - 32 * (letter & static_cast<u32>(upper)));
}

// The inverse, and wider: the bytes 0x16 to 0x2F (controls, blank, "!" to "/") are read
// as the digit values 0 to 25, as the digits below "0" fall out of the one range test
// for "0".."9".  Bytes without a value give base.
constexpr u32 decode_digit_by_ranges(unsigned char c) {
  if (c < 0x16) return base;
  if (c <= '9') return c - 22u;
  if (c >= 'A' && c <= 'Z') return c - u32{'A'};
  if (c >= 'a' && c <= 'z') return c - u32{'a'};
  return base;
}

// The same as a table, since the branches would follow the data.
constexpr auto digit_values = [] {
  std::array<std::uint8_t, 256> values{};
  for (u32 c = 0; c < values.size(); ++c)
    values[c] = static_cast<std::uint8_t>(decode_digit_by_ranges(static_cast<unsigned char>(c)));
  return values;
}();

constexpr u32 decode_digit(unsigned char c) {
  return digit_values[c];
}

constexpr size_t max_short_input = 64;

// Number of positions in a set, without the library call that std::popcount becomes on
// processors not known to count bits.
constexpr u32 count_positions(std::uint64_t set) {
  set -= (set >> 1) & 0x5555555555555555;
  set = (set & 0x3333333333333333) + ((set >> 2) & 0x3333333333333333);
  set = (set + (set >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<u32>((set * 0x0101010101010101) >> 56);
}

// Positions 0 to p - 1 of a short input, as bits.
constexpr std::uint64_t positions_below(size_t p) {
  return p >= max_short_input ? ~std::uint64_t{0} : (std::uint64_t{1} << p) - 1;
}

// punycode_encode for inputs of at most 64 code points, without the pass per code point
// of RFC 3492 section 6.3: the non-basic code points are taken in ascending order (by
// position among equals), and the code points below the current one, which a pass would
// count, are counted in a bit set of their positions.  With so few code points of at most
// U+10FFFF, delta stays far below 2^32, so no overflow test could fail.
punycode_status encode_short(size_t input_length, const u32 input[],
                             const unsigned char case_flags[], size_t *output_length,
                             char output[]) {
  const size_t max_out = *output_length;
  size_t out = 0;

  // The positions of the basic code points as bits, and the others as keys of code point
  // and position, which order them by code point, then position (code points have 21
  // bits, positions 6).
  std::uint64_t below = 0;  // positions of the code points below n
  u32 found[max_short_input + 3];
  size_t count = 0;

  // The basic code points first, in order.  Each keeps room for the delimiter behind it,
  // so out never exceeds max_out - 1 here and max_out - out cannot wrap.
  for (size_t j = 0; j < input_length; ++j) {
    const u32 c = input[j];
    if (is_basic(c)) {
      if (max_out - out < 2) return PUNYCODE_BIG_OUTPUT;
      output[out++] =
          case_flags != nullptr ? with_case(c, case_flags[j] != 0) : static_cast<char>(c);
      below |= std::uint64_t{1} << j;
    } else if (is_refused(c)) {
      return PUNYCODE_BAD_INPUT;
    } else {
      found[count++] = c << 6 | static_cast<u32>(j);
    }
  }
  const u32 basic_count = static_cast<u32>(out);
  if (basic_count > 0) output[out++] = delimiter;

  // delta for the code point at `position` as a generalized variable-length integer,
  // RFC 3492 section 3.3, under `bias`.  False when the output is full.
  const auto write_digits = [&](u32 delta, u32 bias, size_t position) {
    u32 q = delta;
    for (u32 k = base;; k += base) {
      if (out >= max_out) return false;
      const u32 t = threshold(k, bias);
      if (q < t) break;
      const u32 quotient = divide_small(q - t, base - t);
      output[out++] = encode_digit(t + (q - t - quotient * (base - t)), false);
      q = quotient;
    }
    output[out++] = encode_digit(q, case_flags != nullptr && case_flags[position] != 0);
    return true;
  };

  u32 n = initial_n, delta = 0;
  u32 order[max_short_input];
  // Each key's place is the number of smaller keys, counted without branches, which
  // would follow the data, four keys at a time (keys of all ones after the last count
  // for none).
  const size_t padded = (count + 3) & ~size_t{3};
  found[count] = found[count + 1] = found[count + 2] = u32_max;
  for (size_t a = 0; a < count; ++a) {
    const u32 key = found[a];
    u32 place = 0;
    for (size_t b = 0; b < padded; b += 4)
      place +=
          (found[b] < key) + (found[b + 1] < key) + (found[b + 2] < key) + (found[b + 3] < key);
    order[place] = key;
  }
  // The deltas, in the order they are written.  A pass for code point n would count the
  // positions below n before each of its occurrences and after the last one: counts of
  // the set `below` before a position, whose total `below_count` is known.
  u32 deltas[max_short_input];
  u32 below_count = basic_count;
  for (size_t i = 0; i < count;) {
    const u32 code_point = order[i] >> 6;
    delta += (code_point - n) * (static_cast<u32>(i) + basic_count + 1);
    n = code_point;
    u32 counted = 0;  // positions of `below` before the last occurrence
    std::uint64_t these = 0;
    const size_t first = i;
    for (; i < count && order[i] >> 6 == code_point; ++i) {
      const size_t position = order[i] & 63;
      const u32 before = count_positions(below & positions_below(position));
      deltas[i] = delta + before - counted;
      delta = 0;
      counted = before;
      these |= std::uint64_t{1} << position;
    }
    delta = below_count - counted + 1;
    below |= these;
    below_count += static_cast<u32>(i - first);
    ++n;
  }
  // Each bias follows from the delta before it alone, so the biases need not wait for
  // the digits.
  u32 biases[max_short_input];
  biases[0] = initial_bias;
  for (size_t i = 1; i < count; ++i)
    biases[i] = adapt(deltas[i - 1], basic_count + static_cast<u32>(i), i == 1);
  for (size_t i = 0; i < count; ++i)
    if (!write_digits(deltas[i], biases[i], order[i] & 63)) return PUNYCODE_BIG_OUTPUT;

  *output_length = out;
  return PUNYCODE_SUCCESS;
}

}  // namespace

}  // namespace xnprep

using namespace xnprep;

extern "C" {

punycode_status punycode_encode(size_t input_length, const uint32_t input[],
                                const unsigned char case_flags[], size_t *output_length,
                                char output[]) {
  if (input_length > max_short_input) {
    const auto method = input_length >= punycode_bulk_threshold ? PunycodeMethod::bulk
                                                                : PunycodeMethod::step_by_step;
    return punycode_encode_by(method, input_length, input, case_flags, output_length, output);
  }
  return encode_short(input_length, input, case_flags, output_length, output);
}

punycode_status punycode_decode(size_t input_length, const char input[], size_t *output_length,
                                uint32_t output[], unsigned char case_flags[]) {
  if (input_length >= punycode_bulk_threshold)
    return punycode_decode_by(PunycodeMethod::bulk, input_length, input, output_length, output,
                              case_flags);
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
      if (std::uint64_t{digit} * w > u32_max - i) return PUNYCODE_OVERFLOW;
      i += digit * w;
      const u32 t = threshold(k, bias);
      if (digit < t) break;
      if (std::uint64_t{w} * (base - t) > u32_max) return PUNYCODE_OVERFLOW;
      w *= base - t;
    }

    // out + 1 is computed wide: with a capacity of 0xFFFFFFFF it may not fit 32 bits.
    const std::uint64_t slots = std::uint64_t{out} + 1;
    bias = adapt(i - oldi, slots, oldi == 0);
    const u32 steps = divide_small(i, slots);
    if (steps > u32_max - n) return PUNYCODE_OVERFLOW;
    n += steps;
    if (is_refused(n)) return PUNYCODE_BAD_INPUT;
    i = static_cast<u32>(i - steps * slots);
    if (out >= max_out) return PUNYCODE_BIG_OUTPUT;

    const size_t tail = out - i;
    if (case_flags != nullptr) {
      std::memmove(case_flags + i + 1, case_flags + i, tail);
      case_flags[i] = is_upper(bytes[in - 1]);
    }
    // Labels are short: moving in place beats calling memmove.
    for (size_t j = out; j > i; --j) output[j] = output[j - 1];
    output[i++] = n;
    ++out;
  }

  *output_length = out;
  return PUNYCODE_SUCCESS;
}

}  // extern "C"
