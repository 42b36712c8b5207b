// SPDX-License-Identifier: MIT
// The two ways the Punycode codec works.  Step by step, as RFC 3492 section 6 writes it:
// the encoder scans the whole input once per code point value and the decoder inserts
// by moving the tail of its output, which is quadratic but needs no memory of its own.
// In bulk: the encoder sorts its code points once and counts with a Fenwick tree over
// input positions, and the decoder places every code point at its final position at the
// end, in O(n log n) with scratch memory.  Both give exactly the same status, output and
// case flags; the public functions use the bulk method for long inputs only.
#ifndef XNPREP_LIB_PUNYCODE_METHODS_HPP
#define XNPREP_LIB_PUNYCODE_METHODS_HPP

#include <cstddef>
#include <cstdint>
#include <optional>

#include <xnprep/punycode.h>

namespace xnprep {

enum class PunycodeMethod { step_by_step, bulk };

// From this many input code points (or bytes, when decoding) on, the public functions take
// the bulk method; below it the step-by-step work takes well under a millisecond.
inline constexpr std::size_t punycode_bulk_threshold = 1024;

// punycode_encode and punycode_decode by the given method.  The bulk method falls back to
// the step-by-step one when its scratch memory cannot be allocated.
punycode_status punycode_encode_by(PunycodeMethod method, std::size_t input_length,
                                   const std::uint32_t input[], const unsigned char case_flags[],
                                   std::size_t *output_length, char output[]) noexcept;
punycode_status punycode_decode_by(PunycodeMethod method, std::size_t input_length,
                                   const char input[], std::size_t *output_length,
                                   std::uint32_t output[], unsigned char case_flags[]) noexcept;

namespace bootstring {
class Encoder;
}

// The encoder's main loop in bulk, once the encoder has written the basic code points and
// the delimiter of the input: the status, or nothing, with the encoder untouched, when the
// scratch memory cannot be allocated.
std::optional<punycode_status> encode_in_bulk(const std::uint32_t *input, std::uint32_t length,
                                              bootstring::Encoder &encoder) noexcept;

// The decoder's main loop in bulk over the digits bytes[start, length), after the
// basic_count basic code points bytes[0, basic_count): on success every code point is at
// its final place in the output (and the case flags, if given) and `out` is the length;
// on failure the status, or nothing when the scratch memory cannot be allocated.
std::optional<punycode_status> decode_in_bulk(const unsigned char *bytes, std::size_t start,
                                              std::size_t length, std::uint32_t basic_count,
                                              std::uint32_t &out, std::size_t max_out,
                                              std::uint32_t *output,
                                              unsigned char *case_flags) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_PUNYCODE_METHODS_HPP
