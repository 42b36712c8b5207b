// The Punycode encoder's general loop, which punycode_encode uses for long inputs and
// replaces for short ones by one that needs no pass per code point.
#ifndef XNPREP_LIB_PUNYCODE_ENCODER_HPP
#define XNPREP_LIB_PUNYCODE_ENCODER_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/punycode.h>

namespace xnprep {

// punycode_encode by RFC 3492 section 6.3 as written: one pass over the input for each
// distinct non-basic code point.  Same arguments and results.
punycode_status punycode_encode_by_scanning(std::size_t input_length, const std::uint32_t input[],
                                            const unsigned char case_flags[],
                                            std::size_t *output_length, char output[]);

}  // namespace xnprep

#endif  // XNPREP_LIB_PUNYCODE_ENCODER_HPP
