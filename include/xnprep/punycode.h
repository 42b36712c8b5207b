/* SPDX-License-Identifier: MIT */
/* xnprep: Punycode (RFC 3492), the Bootstring encoding of IDNA labels. */
#ifndef XNPREP_PUNYCODE_H
#define XNPREP_PUNYCODE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  PUNYCODE_SUCCESS = 0,
  PUNYCODE_BAD_INPUT = 1,  /* input is invalid */
  PUNYCODE_BIG_OUTPUT = 2, /* output would exceed the space provided */
  PUNYCODE_OVERFLOW = 3    /* a 32-bit quantity would overflow */
} punycode_status;

/* Every punycode_status value as X(code, text), text being what punycode_strerror gives
   it: define X, e.g. as "case code: return #code;", to build a table of one's own. */
#define XNPREP_PUNYCODE_CODES(X)                                          \
  X(PUNYCODE_SUCCESS, "Success")                                          \
  X(PUNYCODE_BAD_INPUT, "Invalid input")                                  \
  X(PUNYCODE_BIG_OUTPUT, "Output would exceed the buffer space provided") \
  X(PUNYCODE_OVERFLOW, "String size limit exceeded")

/* Encodes input_length code points into at most *output_length bytes of output.  On
   success *output_length is the number of bytes written; on failure it is unchanged.
   case_flags (or null) asks for upper case per code point.  No terminator is written. */
punycode_status punycode_encode(size_t input_length, const uint32_t input[],
                                const unsigned char case_flags[], size_t *output_length,
                                char output[]);

/* Decodes input_length bytes into at most *output_length code points.  On success
   *output_length is the number of code points written; on failure it is unchanged.
   case_flags (or null) receives 1 for each code point written in upper case. */
punycode_status punycode_decode(size_t input_length, const char input[], size_t *output_length,
                                uint32_t output[], unsigned char case_flags[]);

/* Constant English text of a punycode_status value; "Unknown error" for other values. */
const char *punycode_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_PUNYCODE_H */
