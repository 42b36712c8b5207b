// SPDX-License-Identifier: MIT
// The Punycode codec by either method of punycode_methods.hpp.  The public functions use
// the bulk method for inputs long enough for the quadratic steps to matter.
#include <xnprep/punycode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_decoder.hpp"
#include "punycode/punycode_encoder.hpp"
#include "punycode/punycode_methods.hpp"

namespace xnprep {
namespace {

using namespace bootstring;

// The encoder's main loop step by step: each pass scans the whole input for the code
// point value m, counting the smaller code points, and finds the next value.
punycode_status encode_by_scans(const u32 *input, u32 length, u32 m, Encoder &encoder) {
  while (encoder.handled() < length) {
    // Fewer than all code points are handled, so m is one of the input's, at least n.
    if (!encoder.skip_to(m)) return PUNYCODE_OVERFLOW;
    u32 next = u32_max;
    for (u32 j = 0; j < length; ++j) {
      const u32 c = input[j];
      if (c < m) {
        if (!encoder.count(1)) return PUNYCODE_OVERFLOW;
      } else if (c > m) {
        if (c < next) next = c;
      } else if (!encoder.write_delta(j)) {
        return PUNYCODE_BIG_OUTPUT;
      }
    }
    encoder.next_value();
    m = next;
  }
  return PUNYCODE_SUCCESS;
}

}  // namespace

punycode_status punycode_encode_by(PunycodeMethod method, std::size_t input_length,
                                   const std::uint32_t input[], const unsigned char case_flags[],
                                   std::size_t *output_length, char output[]) noexcept {
  if (input_length > u32_max) return PUNYCODE_OVERFLOW;
  const u32 length = static_cast<u32>(input_length);
  Encoder encoder(case_flags, output, *output_length);
  u32 smallest = u32_max;  // the smallest non-basic code point, where the main loop starts
  const punycode_status basic_status = encoder.write_basic(input, length, [&](u32 c, u32) {
    if (!is_basic(c)) smallest = std::min(smallest, c);
  });
  if (basic_status != PUNYCODE_SUCCESS) return basic_status;

  std::optional<punycode_status> status;
  if (method == PunycodeMethod::bulk && encoder.handled() < length)
    status = encode_in_bulk(input, length, encoder);
  if (!status) status = encode_by_scans(input, length, smallest, encoder);
  if (*status == PUNYCODE_SUCCESS) *output_length = encoder.length();
  return *status;
}

punycode_status punycode_decode_by(PunycodeMethod method, std::size_t input_length,
                                   const char input[], std::size_t *output_length,
                                   std::uint32_t output[], unsigned char case_flags[]) noexcept {
  // No caller in the library asks for this method (punycode_decode calls the step-by-step
  // decoder itself); the tests compare the two methods on long inputs through it.
  if (method == PunycodeMethod::step_by_step)
    return decode_step_by_step(input_length, input, output_length, output, case_flags);
  const auto bytes = reinterpret_cast<const unsigned char *>(input);
  const std::size_t max_out = std::min<std::size_t>(*output_length, u32_max);
  u32 basic_count = 0, out = 0;
  std::size_t digits_start = 0;
  const punycode_status checked =
      decode_basic(bytes, input_length, max_out, output, case_flags, basic_count, digits_start);
  if (checked != PUNYCODE_SUCCESS) return checked;

  std::optional<punycode_status> status = decode_in_bulk(
      bytes, digits_start, input_length, basic_count, out, max_out, output, case_flags);
  if (!status)
    status = decode_by_insertions(bytes, digits_start, input_length, basic_count, max_out, output,
                                  case_flags, out);
  if (*status == PUNYCODE_SUCCESS) *output_length = out;
  return *status;
}

}  // namespace xnprep
