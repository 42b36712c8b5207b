// SPDX-License-Identifier: MIT
// Punycode: the Bootstring encoding of RFC 3492 with the parameters of its section 5,
// including the mixed-case annotation of appendix A.  Labels are short, and are coded here
// in the caller's arrays; the encoder hands inputs of more than 64 code points to the
// methods of punycode_methods.hpp, and both directions hand inputs long enough for the
// quadratic steps to matter to the bulk method there, which needs scratch memory.
#include <xnprep/punycode.h>

#include <cstdint>
#include <cstring>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_decoder.hpp"
#include "punycode/punycode_encoder.hpp"
#include "punycode/punycode_methods.hpp"

namespace xnprep {
namespace {

using bootstring::u32, bootstring::write_integer;

constexpr size_t max_short_input = 64;

// Four code points or counts at once, in the processor's vector unit: comparisons give
// all ones for true.
typedef std::int32_t Lanes __attribute__((vector_size(16)));

Lanes lanes_of(std::int32_t value) {
  return Lanes{value, value, value, value};
}

// The non-basic code points of a short input, in input order, and their positions.  The
// code points are kept signed, since all fit 21 bits, and taken four at a time (the last
// four filled up with copies of the first, whose results are dropped).
struct NonBasic {
  std::int32_t code_points[max_short_input];
  u32 positions[max_short_input];
  std::int32_t count = 0;
};

// Where the main loop of RFC 3492 section 6.3 stands when it writes each non-basic code
// point c at position p: the passes for the values 0x80 to c - 1 count one step for every
// code point below the value and one for the delimiter's place, and the pass for c one
// step for every code point below c before p.  Writes these states in the order in which
// the loop meets the code points (by value, then position) to states[], and the positions
// to ordered_positions[]; each delta is then the difference of two states in a row, the
// first the first state.  A code point's place in that order is the number of those
// that come before it.  States and places are counted for four code points at a time,
// without a branch on the data.  With so few code points of at most U+10FFFF, no state
// reaches 2^31.
void order_states(NonBasic &in, u32 basic_count, u32 states[], u32 ordered_positions[]) {
  const std::int32_t padded = (in.count + 3) & ~3;
  for (std::int32_t a = in.count; a < padded; ++a) {
    in.code_points[a] = in.code_points[0];
    in.positions[a] = in.positions[0];
  }
  const Lanes steps_per_pass = lanes_of(static_cast<std::int32_t>(basic_count + 1));
  for (std::int32_t a = 0; a < padded; a += 4) {
    Lanes cs, positions;
    std::memcpy(&cs, in.code_points + a, sizeof cs);
    std::memcpy(&positions, in.positions + a, sizeof positions);
    const Lanes as = lanes_of(a) + Lanes{0, 1, 2, 3};
    // Over the code points below c: how many, the sum of their values, and how many come
    // earlier; and how many equal to c come earlier.  Those before the four all come
    // earlier, and those after none; only the four themselves need the comparison.
    Lanes below_count = {}, below_sum = {}, below_earlier = {}, equal_earlier = {};
    const auto count_below = [&](std::int32_t q) {
      const Lanes other = lanes_of(in.code_points[q]);
      const Lanes below = other < cs;
      below_count -= below;
      below_sum += other & below;
      return other;
    };
    for (std::int32_t q = 0; q < a; ++q) equal_earlier -= count_below(q) == cs;
    below_earlier = below_count;
    for (std::int32_t q = a; q < a + 4 && q < in.count; ++q) {
      const Lanes other = count_below(q);
      const Lanes earlier = lanes_of(q) < as;
      below_earlier -= (other < cs) & earlier;
      equal_earlier -= (other == cs) & earlier;
    }
    for (std::int32_t q = a + 4; q < in.count; ++q) count_below(q);
    // A code point below c counts in each pass from its value + 1 to c - 1, and in the
    // pass for c when it comes earlier; the basic code points before it count there too,
    // and in every pass below c all of them count, and the delimiter's place.
    const Lanes state = below_count * (cs - 1) - below_sum + below_earlier + positions - as +
                        (cs - static_cast<std::int32_t>(bootstring::initial_n)) * steps_per_pass;
    const Lanes place = below_count + equal_earlier;
    for (std::int32_t k = 0; k < 4 && a + k < in.count; ++k) {
      states[place[k]] = static_cast<u32>(state[k]);
      ordered_positions[place[k]] = in.positions[a + k];
    }
  }
}

// Writes the deltas between the states[0, count) at output[out], after basic_count basic
// code points, the case of each taken from case_flags at its position; false when the
// output is full.  Each bias follows from the delta before it alone, so the biases are
// found first and need not wait for the branches of the digits.
bool write_short_deltas(const u32 states[], const u32 positions[], size_t count, u32 basic_count,
                        const unsigned char case_flags[], char output[], size_t &out,
                        size_t max_out) {
  u32 biases[max_short_input];
  biases[0] = bootstring::initial_bias;
  for (size_t i = 1; i < count; ++i)
    biases[i] = bootstring::adapt(states[i - 1] - (i > 1 ? states[i - 2] : 0),
                                  basic_count + static_cast<u32>(i), i == 1);
  for (size_t i = 0; i < count; ++i) {
    const bool upper = case_flags != nullptr && case_flags[positions[i]] != 0;
    const u32 delta = states[i] - (i > 0 ? states[i - 1] : 0);
    if (!write_integer(delta, biases[i], upper, output, out, max_out)) return false;
  }
  return true;
}

// punycode_encode for inputs of at most 64 code points, without the pass per code point
// of RFC 3492 section 6.3: the state of the main loop at each non-basic code point is
// counted directly (order_states), and the deltas are the steps between them.
punycode_status encode_short(size_t input_length, const u32 input[],
                             const unsigned char case_flags[], size_t *output_length,
                             char output[]) {
  const auto length = static_cast<u32>(input_length);
  const size_t max_out = *output_length;
  size_t out = 0;
  u32 basic_count = 0;
  NonBasic non_basic;
  const punycode_status status = bootstring::write_basic(
      input, length, case_flags, output, out, max_out, basic_count, [&](u32 c, u32 j) {
        if (!bootstring::is_basic(c)) {
          non_basic.code_points[non_basic.count] = static_cast<std::int32_t>(c);
          non_basic.positions[non_basic.count++] = j;
        }
      });
  if (status != PUNYCODE_SUCCESS) return status;

  u32 states[max_short_input], positions[max_short_input];
  order_states(non_basic, basic_count, states, positions);
  if (!write_short_deltas(states, positions, non_basic.count, basic_count, case_flags, output, out,
                          max_out))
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
