// SPDX-License-Identifier: MIT
// The Punycode decoder step by step (RFC 3492 section 6.2), and its first step, which
// every method takes.  Inline, so that the public function for labels pays no
// call for it.
#ifndef XNPREP_LIB_PUNYCODE_DECODER_HPP
#define XNPREP_LIB_PUNYCODE_DECODER_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <xnprep/punycode.h>

#include "punycode/bootstring.hpp"
#include "support/byte_words.hpp"

namespace xnprep::bootstring {

// The decoder's first step: the basic code points run up to the last delimiter (one at
// position 0 leaves nothing before it and is then read as a digit like the rest), and
// are copied to the output, their case to the case flags, if given.  They must fit in
// max_out, and no byte may be 0x80 or above.  Sets the number of basic code points and
// where the digits start.
[[gnu::always_inline]] inline punycode_status decode_basic(
    const unsigned char *bytes, std::size_t length, std::size_t max_out, std::uint32_t *output,
    unsigned char *case_flags, u32 &basic_count, std::size_t &digits_start) {
  const auto text = reinterpret_cast<const char *>(bytes);
  const std::size_t after_delimiter = byte_words::after_last_byte_equal(text, length, delimiter);
  const std::size_t basic_end = after_delimiter > 0 ? after_delimiter - 1 : 0;
  if (basic_end > max_out) return PUNYCODE_BIG_OUTPUT;
  if (!byte_words::all_below_0x80(text, length)) return PUNYCODE_BAD_INPUT;
  for (std::size_t j = 0; j < basic_end; ++j) {
    if (case_flags != nullptr) case_flags[j] = is_upper(bytes[j]);
    output[j] = bytes[j];
  }
  digits_start = basic_end > 0 ? basic_end + 1 : 0;
  basic_count = static_cast<u32>(basic_end);
  return PUNYCODE_SUCCESS;
}

// The decoder's main loop step by step, after decode_basic: inserts each decoded code
// point by moving the tail of the output.  Sets `out` to the number of code points, on
// success.
[[gnu::always_inline]] inline punycode_status decode_by_insertions(
    const unsigned char *bytes, std::size_t digits_start, std::size_t length, u32 basic_count,
    std::size_t max_out, std::uint32_t *output, unsigned char *case_flags, u32 &out) {
  // A count of its own rather than `out`, which writes to the output could change.
  u32 count = basic_count;
  const punycode_status status =
      decode_insertions(bytes, digits_start, length, count, max_out,
                        [output, case_flags](u32 n, u32 i, bool upper, u32 in_place) {
                          if (case_flags != nullptr) {
                            std::memmove(case_flags + i + 1, case_flags + i, in_place - i);
                            case_flags[i] = upper;
                          }
                          for (std::size_t j = in_place; j > i; --j) output[j] = output[j - 1];
                          output[i] = n;
                        });
  out = count;
  return status;
}

// Inputs of at most this many bytes take decode_by_placing.
inline constexpr std::size_t max_placed_input = 64;

// The decoder's main loop step by step, after decode_basic, for an input of at most
// max_placed_input bytes: keeps the place of every code point as the insertions come, all
// places at once in one loop of a fixed length (the processor's vector unit moves on those
// at or after each insertion's index, and no loop runs as long as the data says, whose end
// a processor cannot foresee, as moving the tail would), and puts every code point (and
// case flag) at its place at the end.  Sets `out` to the number of code points, on
// success.
template <typename Reading = LenientDigits, typename Digit>
[[gnu::always_inline]] inline punycode_status decode_by_placing(
    const Digit *bytes, std::size_t digits_start, std::size_t length, u32 basic_count,
    std::size_t max_out, std::uint32_t *output, unsigned char *case_flags, u32 &out) {
  // A place starts below max_placed_input and moves on at most once per insertion.
  static_assert(2 * max_placed_input - 1 <= INT8_MAX, "places are kept in signed bytes");
  // Places of the basic code points first, then of the inserted ones in order.
  std::int8_t places[max_placed_input];
  for (u32 p = 0; p < max_placed_input; ++p) places[p] = static_cast<std::int8_t>(p);
  u32 count = basic_count, inserted = 0;
  u32 code_points[max_placed_input];
  bool upper[max_placed_input];
  const punycode_status status = decode_insertions<Reading>(
      bytes, digits_start, length, count, max_out, [&](u32 n, u32 i, bool upper_digit, u32) {
        const auto index = static_cast<std::int8_t>(i);
        for (std::int8_t &place : places)
          place = static_cast<std::int8_t>(place + (place >= index));
        places[basic_count + inserted] = index;
        code_points[inserted] = n;
        upper[inserted++] = upper_digit;
      });
  if (status != PUNYCODE_SUCCESS) return status;
  // The basic code points only move on, and keep their order: the last moves first.
  for (u32 b = basic_count; b-- > 0;) {
    const auto to = static_cast<u32>(places[b]);
    output[to] = output[b];
    if (case_flags != nullptr) case_flags[to] = case_flags[b];
  }
  for (u32 k = 0; k < inserted; ++k) {
    const auto to = static_cast<u32>(places[basic_count + k]);
    output[to] = code_points[k];
    if (case_flags != nullptr) case_flags[to] = upper[k];
  }
  out = count;
  return PUNYCODE_SUCCESS;
}

// punycode_decode step by step.
inline punycode_status decode_step_by_step(std::size_t input_length, const char input[],
                                           std::size_t *output_length, std::uint32_t output[],
                                           unsigned char case_flags[]) {
  const auto bytes = reinterpret_cast<const unsigned char *>(input);
  const std::size_t max_out = std::min<std::size_t>(*output_length, u32_max);
  u32 basic_count = 0, out = 0;
  std::size_t digits_start = 0;
  punycode_status status =
      decode_basic(bytes, input_length, max_out, output, case_flags, basic_count, digits_start);
  if (status == PUNYCODE_SUCCESS)
    status = input_length <= max_placed_input
                 ? decode_by_placing(bytes, digits_start, input_length, basic_count, max_out,
                                     output, case_flags, out)
                 : decode_by_insertions(bytes, digits_start, input_length, basic_count, max_out,
                                        output, case_flags, out);
  if (status == PUNYCODE_SUCCESS) *output_length = out;
  return status;
}

}  // namespace xnprep::bootstring

#endif  // XNPREP_LIB_PUNYCODE_DECODER_HPP
