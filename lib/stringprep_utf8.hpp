// Preparation of UTF-8 by a step list into a new block, for the UTF-8 entry points.
#ifndef XNPREP_LIB_STRINGPREP_UTF8_HPP
#define XNPREP_LIB_STRINGPREP_UTF8_HPP

#include <cstddef>

#include <xnprep/stringprep.h>

#include "support.hpp"

namespace xnprep {

// Prepares the zero-terminated UTF-8 `in` by the step list and stores the result, a new
// zero-terminated UTF-8 block, in `out` (and its length in bytes in `length`).  The result
// and the code are those that stringprep_4i gives with as much room as it needs: the
// buffer is grown before each step that may lengthen the string, so that no step runs out
// of room and nothing is prepared twice.  Invalid UTF-8, and memory running out in a
// conversion, give STRINGPREP_ICONV_ERROR; memory running out in the growth,
// STRINGPREP_MALLOC_ERROR.
stringprep_rc prepare_utf8(const char *in, int flags, const stringprep_profile_step *profile,
                           MallocPtr<char> &out, std::size_t &length) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_STRINGPREP_UTF8_HPP
