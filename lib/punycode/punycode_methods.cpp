// The Punycode codec by either method of punycode_methods.hpp.  The public functions use
// the bulk method for inputs long enough for the quadratic steps to matter.
#include <xnprep/punycode.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_methods.hpp"

namespace xnprep {
namespace {

using namespace bootstring;

// The encoder's main loop step by step: each pass finds the next code point value and
// scans the whole input for it, counting the smaller code points in delta.
punycode_status encode_deltas_by_scans(const u32 *input, u32 length,
                                       const unsigned char *case_flags, u32 basic_count, u32 m,
                                       char *output, std::size_t &out, std::size_t max_out) {
  u32 handled = basic_count;
  u32 n = initial_n, delta = 0, bias = initial_bias;
  while (handled < length) {
    // Fewer than all code points are handled, so m is one of the input's, at least n.
    if (m - n > (u32_max - delta) / (handled + 1)) return PUNYCODE_OVERFLOW;
    delta += (m - n) * (handled + 1);
    n = m;

    u32 next = u32_max;
    for (u32 j = 0; j < length; ++j) {
      const u32 c = input[j];
      if (c < n) {
        if (++delta == 0) return PUNYCODE_OVERFLOW;
      } else if (c > n) {
        if (c < next) next = c;
      } else {
        const bool upper = case_flags != nullptr && case_flags[j] != 0;
        if (!write_integer(delta, bias, upper, output, out, max_out)) return PUNYCODE_BIG_OUTPUT;
        bias = adapt(delta, handled + 1, handled == basic_count);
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

}  // namespace

punycode_status punycode_encode_by(PunycodeMethod method, std::size_t input_length,
                                   const std::uint32_t input[], const unsigned char case_flags[],
                                   std::size_t *output_length, char output[]) noexcept {
  if (input_length > u32_max) return PUNYCODE_OVERFLOW;
  const u32 length = static_cast<u32>(input_length);
  const std::size_t max_out = *output_length;
  std::size_t out = 0;
  // The smallest non-basic code point, where the main loop starts.
  u32 m = u32_max;

  // The basic code points first, in order.  Each keeps room for the delimiter behind it,
  // so out never exceeds max_out - 1 here and max_out - out cannot wrap.
  for (u32 j = 0; j < length; ++j) {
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
  if (basic_count > 0) output[out++] = delimiter;

  std::optional<punycode_status> status;
  if (method == PunycodeMethod::bulk && basic_count < length)
    status = encode_deltas_in_bulk(input, length, case_flags, basic_count, output, out, max_out);
  if (!status)
    status =
        encode_deltas_by_scans(input, length, case_flags, basic_count, m, output, out, max_out);
  if (*status == PUNYCODE_SUCCESS) *output_length = out;
  return *status;
}

punycode_status punycode_decode_by(PunycodeMethod method, std::size_t input_length,
                                   const char input[], std::size_t *output_length,
                                   std::uint32_t output[], unsigned char case_flags[]) noexcept {
  const auto bytes = reinterpret_cast<const unsigned char *>(input);
  const std::size_t max_out = std::min<std::size_t>(*output_length, u32_max);

  // The basic code points run up to the last delimiter.  A delimiter at position 0 leaves
  // nothing before it and is then read as a digit like the rest.
  std::size_t basic_end = 0;
  for (std::size_t j = 0; j < input_length; ++j)
    if (bytes[j] == delimiter) basic_end = j;
  if (basic_end > max_out) return PUNYCODE_BIG_OUTPUT;
  for (std::size_t j = 0; j < input_length; ++j)
    if (!is_basic(bytes[j])) return PUNYCODE_BAD_INPUT;
  const std::size_t digits_start = basic_end > 0 ? basic_end + 1 : 0;
  const auto basic_count = static_cast<u32>(basic_end);

  u32 out = 0;
  std::optional<punycode_status> status;
  if (method == PunycodeMethod::bulk)
    status = decode_in_bulk(bytes, digits_start, input_length, basic_count, out, max_out, output,
                            case_flags);
  if (!status) {
    for (out = 0; out < basic_count; ++out) {
      if (case_flags != nullptr) case_flags[out] = is_upper(bytes[out]);
      output[out] = bytes[out];
    }
    status = decode_insertions(bytes, digits_start, input_length, out, max_out,
                               [&](u32 n, u32 i, bool upper) {
                                 const std::size_t tail = out - i;
                                 if (case_flags != nullptr) {
                                   std::memmove(case_flags + i + 1, case_flags + i, tail);
                                   case_flags[i] = upper;
                                 }
                                 std::memmove(output + i + 1, output + i, tail * sizeof *output);
                                 output[i] = n;
                               });
  }
  if (*status == PUNYCODE_SUCCESS) *output_length = out;
  return *status;
}

}  // namespace xnprep
