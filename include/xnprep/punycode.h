/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: Punycode (RFC 3492), the Bootstring encoding of IDNA labels.

   Both functions are thread-safe, keep no state between calls and work in the caller's
   arrays; they hand out no memory.  On failure the output array holds unspecified
   values (part of a result may have been written) and *output_length keeps its value.
   An array may be null when its length is 0.  A null input of non-zero length gives
   PUNYCODE_BAD_INPUT, a null output of non-zero capacity for a non-empty input
   PUNYCODE_BIG_OUTPUT; a null output_length is undefined. */
#ifndef XNPREP_PUNYCODE_H
#define XNPREP_PUNYCODE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Result codes of the Punycode functions; punycode_strerror gives each a text. */
typedef enum {
  PUNYCODE_SUCCESS = 0,
  PUNYCODE_BAD_INPUT = 1,  /**< invalid input (see each function) */
  PUNYCODE_BIG_OUTPUT = 2, /**< output would exceed the space provided */
  PUNYCODE_OVERFLOW = 3    /**< a 32-bit quantity would overflow */
} punycode_status;

/** Every punycode_status value as X(code, text), text being what punycode_strerror gives
   it: define X, e.g. as "case code: return #code;", to build a table of one's own. */
#define XNPREP_PUNYCODE_CODES(X)                                          \
  X(PUNYCODE_SUCCESS, "Success")                                          \
  X(PUNYCODE_BAD_INPUT, "Invalid input")                                  \
  X(PUNYCODE_BIG_OUTPUT, "Output would exceed the buffer space provided") \
  X(PUNYCODE_OVERFLOW, "String size limit exceeded")

/** Encodes the input_length code points of input as Punycode into output, whose capacity in
   bytes is *output_length on entry.  case_flags is null (basic code points are copied as
   they are), or holds input_length flags: non-zero asks for upper case, zero for lower
   case, per code point (RFC 3492 appendix A).  On success *output_length is the number of
   bytes written; no terminator is written.  Returns PUNYCODE_SUCCESS, PUNYCODE_BAD_INPUT
   for a code point above U+10FFFF or a high surrogate, PUNYCODE_BIG_OUTPUT when output is
   too small, or PUNYCODE_OVERFLOW when the input is too long for 32-bit arithmetic. */
punycode_status punycode_encode(size_t input_length, const uint32_t input[],
                                const unsigned char case_flags[], size_t *output_length,
                                char output[]);

/** Decodes the input_length bytes of input (Punycode without the ACE prefix) into output,
   whose capacity in code points is *output_length on entry.  case_flags is null, or has
   room for as many flags and receives, per code point, 1 when it was written in upper
   case and 0 otherwise.  On success *output_length is the number of code points written;
   no terminator is written.  Returns PUNYCODE_SUCCESS, PUNYCODE_BAD_INPUT (a byte beyond
   ASCII, a bad digit, a truncated number, or a result above U+10FFFF or a high
   surrogate), PUNYCODE_BIG_OUTPUT when output is too small, or PUNYCODE_OVERFLOW. */
punycode_status punycode_decode(size_t input_length, const char input[], size_t *output_length,
                                uint32_t output[], unsigned char case_flags[]);

/** Constant English text of a punycode_status value; "Unknown error" for other values. */
const char *punycode_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_PUNYCODE_H */
