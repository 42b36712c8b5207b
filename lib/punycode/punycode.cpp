// SPDX-License-Identifier: MIT
// Punycode: the Bootstring encoding of RFC 3492 with the parameters of its section 5,
// including the mixed-case annotation of appendix A.  Labels are short, and are coded here
// in the caller's arrays; the encoder hands inputs of more than 64 code points to the
// methods of punycode_methods.hpp, and both directions hand inputs long enough for the
// quadratic steps to matter to the bulk method there, which needs scratch memory.
#include <xnprep/punycode.h>

#include <cstdint>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_decoder.hpp"
#include "punycode/punycode_encoder.hpp"
#include "punycode/punycode_methods.hpp"

namespace xnprep {
namespace {

using bootstring::u32, bootstring::u32_max, bootstring::write_integer;

constexpr size_t max_short_input = 64;

// The keys of the non-basic code points of a short input: the code point over the
// position, which orders them by code point, then position (code points have 21 bits).
constexpr int position_bits = 6;
constexpr u32 position_mask = (u32{1} << position_bits) - 1;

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

// Sorts the keys[0, count) into sorted[].  Each key's place is the number of smaller
// keys, counted without branches, which would follow the data, four keys at a time; the
// three places after the keys are set to all ones, which count for none.
void sort_keys(u32 keys[], size_t count, u32 sorted[]) {
  const size_t padded = (count + 3) & ~size_t{3};
  keys[count] = keys[count + 1] = keys[count + 2] = u32_max;
  for (size_t a = 0; a < count; ++a) {
    const u32 key = keys[a];
    u32 place = 0;
    for (size_t b = 0; b < padded; b += 4)
      place += (keys[b] < key) + (keys[b + 1] < key) + (keys[b + 2] < key) + (keys[b + 3] < key);
    sorted[place] = key;
  }
}

// The deltas of the non-basic code points of a short input, from their keys in order,
// where `below` holds the positions of the basic code points.  A pass for code point n
// would count the positions below n before each of its occurrences and after the last
// one: counts of the set `below` before a position, whose total `below_count` is known.
// With so few code points of at most U+10FFFF, delta stays far below 2^32, so no
// overflow test could fail.
void find_short_deltas(const u32 sorted[], size_t count, std::uint64_t below, u32 basic_count,
                       u32 deltas[]) {
  u32 n = bootstring::initial_n, delta = 0;
  u32 below_count = basic_count;
  for (size_t i = 0; i < count;) {
    const u32 code_point = sorted[i] >> position_bits;
    delta += (code_point - n) * (static_cast<u32>(i) + basic_count + 1);
    n = code_point;
    u32 counted = 0;  // positions of `below` before the last occurrence
    std::uint64_t these = 0;
    const size_t first = i;
    for (; i < count && sorted[i] >> position_bits == code_point; ++i) {
      const u32 position = sorted[i] & position_mask;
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
}

// Writes the deltas[0, count) of the code points of the keys sorted[0, count) at
// output[out], after basic_count basic code points; false when the output is full.  Each
// bias follows from the delta before it alone, so the biases are found first and need
// not wait for the branches of the digits.
bool write_short_deltas(const u32 deltas[], const u32 sorted[], size_t count, u32 basic_count,
                        const unsigned char case_flags[], char output[], size_t &out,
                        size_t max_out) {
  u32 biases[max_short_input];
  biases[0] = bootstring::initial_bias;
  for (size_t i = 1; i < count; ++i)
    biases[i] = bootstring::adapt(deltas[i - 1], basic_count + static_cast<u32>(i), i == 1);
  for (size_t i = 0; i < count; ++i) {
    const bool upper = case_flags != nullptr && case_flags[sorted[i] & position_mask] != 0;
    if (!write_integer(deltas[i], biases[i], upper, output, out, max_out)) return false;
  }
  return true;
}

// punycode_encode for inputs of at most 64 code points, without the pass per code point
// of RFC 3492 section 6.3: the non-basic code points are taken in ascending order (by
// position among equals) as keys of code point and position, and the code points below
// the current one, which a pass would count, are counted in a bit set of their positions.
punycode_status encode_short(size_t input_length, const u32 input[],
                             const unsigned char case_flags[], size_t *output_length,
                             char output[]) {
  const auto length = static_cast<u32>(input_length);
  const size_t max_out = *output_length;
  size_t out = 0;
  u32 basic_count = 0;
  u32 sorted[max_short_input];
  u32 keys[max_short_input + 3];  // room for the padding of sort_keys
  size_t count = 0;
  std::uint64_t below = 0;  // the positions of the basic code points
  const punycode_status status = bootstring::write_basic(input, length, case_flags, output, out,
                                                         max_out, basic_count, [&](u32 c, u32 j) {
                                                           if (bootstring::is_basic(c))
                                                             below |= std::uint64_t{1} << j;
                                                           else
                                                             keys[count++] = c << position_bits | j;
                                                         });
  if (status != PUNYCODE_SUCCESS) return status;

  u32 deltas[max_short_input];
  sort_keys(keys, count, sorted);
  find_short_deltas(sorted, count, below, basic_count, deltas);
  if (!write_short_deltas(deltas, sorted, count, basic_count, case_flags, output, out, max_out))
    return PUNYCODE_BIG_OUTPUT;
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
  if (input == nullptr && input_length != 0) return PUNYCODE_BAD_INPUT;
  if (output == nullptr && input_length != 0 && *output_length != 0) return PUNYCODE_BIG_OUTPUT;
  if (input_length > max_short_input) {
    const auto method = input_length >= punycode_bulk_threshold ? PunycodeMethod::bulk
                                                                : PunycodeMethod::step_by_step;
    return punycode_encode_by(method, input_length, input, case_flags, output_length, output);
  }
  return encode_short(input_length, input, case_flags, output_length, output);
}

punycode_status punycode_decode(size_t input_length, const char input[], size_t *output_length,
                                uint32_t output[], unsigned char case_flags[]) {
  if (input == nullptr && input_length != 0) return PUNYCODE_BAD_INPUT;
  if (output == nullptr && input_length != 0 && *output_length != 0) return PUNYCODE_BIG_OUTPUT;
  if (input_length >= punycode_bulk_threshold)
    return punycode_decode_by(PunycodeMethod::bulk, input_length, input, output_length, output,
                              case_flags);
  return bootstring::decode_step_by_step(input_length, input, output_length, output, case_flags);
}

}  // extern "C"
