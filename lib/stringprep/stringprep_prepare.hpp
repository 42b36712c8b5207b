// SPDX-License-Identifier: MIT
// Preparation with unlimited room, as the UTF-8 entry point and IDNA need it: the engine's
// result once the output fits, in buffers of the caller's that need no allocation for
// short strings.  The library's own profiles run in one pass; other step lists run step
// by step.
#ifndef XNPREP_LIB_STRINGPREP_PREPARE_HPP
#define XNPREP_LIB_STRINGPREP_PREPARE_HPP

#include <cstdint>
#include <span>
#include <string_view>

#include <xnprep/stringprep.h>

#include "support/small_buffer.hpp"

namespace xnprep {

// Prepares code points that are all Unicode scalar values other than U+0000 (so that no
// conversion of the engine could refuse them) by the step list; on STRINGPREP_OK `out`
// holds the result.  Failure codes are the engine's, never STRINGPREP_TOO_SMALL_BUFFER.
// `unchanged` tells on success whether the result is known to equal the input (no
// mapping applied and NFKC had nothing to do); `out` then need not hold it.
stringprep_rc prepare_code_points(std::span<const std::uint32_t> input, int flags,
                                  const stringprep_profile_step *profile, CodePointBuffer &out,
                                  bool &unchanged) noexcept;

// Prepares UTF-8 text without zero bytes; STRINGPREP_ICONV_ERROR when it is not
// well-formed.  On STRINGPREP_OK `out` holds the result as UTF-8, without terminator;
// when `same` is given and set, the result is the input and `out` holds nothing.
stringprep_rc prepare_utf8(std::string_view input, int flags,
                           const stringprep_profile_step *profile, ByteBuffer &out,
                           bool *same = nullptr) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_PREPARE_HPP
