/* SPDX-License-Identifier: MIT */
/* xnprep: IDNA2003 (RFC 3490) ToASCII and ToUnicode of labels and whole domain names. */
#ifndef XNPREP_IDNA_H
#define XNPREP_IDNA_H

#include <stddef.h>
#include <stdint.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IDNA_ACE_PREFIX "xn--"

typedef enum {
  IDNA_SUCCESS = 0,
  IDNA_STRINGPREP_ERROR = 1,
  IDNA_PUNYCODE_ERROR = 2,
  IDNA_CONTAINS_NON_LDH = 3,
  IDNA_CONTAINS_MINUS = 4,
  IDNA_INVALID_LENGTH = 5,
  IDNA_NO_ACE_PREFIX = 6,
  IDNA_ROUNDTRIP_VERIFY_ERROR = 7,
  IDNA_CONTAINS_ACE_PREFIX = 8,
  IDNA_ICONV_ERROR = 9,
  IDNA_MALLOC_ERROR = 201,
  IDNA_DLOPEN_ERROR = 202
} idna_rc;

/* Every idna_rc value as X(code, text), text being what idna_strerror gives it: define X,
   e.g. as "case code: return #code;", to build a table of one's own. */
#define XNPREP_IDNA_CODES(X)                                               \
  X(IDNA_SUCCESS, "Success")                                               \
  X(IDNA_STRINGPREP_ERROR, "String preparation failed")                    \
  X(IDNA_PUNYCODE_ERROR, "Punycode failed")                                \
  X(IDNA_CONTAINS_NON_LDH, "Non-digit/letter/hyphen in input")             \
  X(IDNA_CONTAINS_MINUS, "Forbidden leading or trailing minus sign ('-')") \
  X(IDNA_INVALID_LENGTH, "Output would be too large or too small")         \
  X(IDNA_NO_ACE_PREFIX, "Input does not start with ACE prefix ('xn--')")   \
  X(IDNA_ROUNDTRIP_VERIFY_ERROR, "String not idempotent under ToASCII")    \
  X(IDNA_CONTAINS_ACE_PREFIX, "Input already contain ACE prefix ('xn--')") \
  X(IDNA_ICONV_ERROR, "Character encoding conversion error")               \
  X(IDNA_MALLOC_ERROR, "Cannot allocate memory")                           \
  X(IDNA_DLOPEN_ERROR, "System dlopen failed")

/* Flag bits; other bits are ignored.  Flag parameters take them as an int. */
typedef enum {
  IDNA_ALLOW_UNASSIGNED = 0x0001,    /* accept code points unassigned in Unicode 3.2 */
  IDNA_USE_STD3_ASCII_RULES = 0x0002 /* apply the STD3 host-name rules */
} idna_flags;

/* ToASCII of one label of inlen code points into out (at least 64 bytes); on success out
   holds a zero-terminated label of 1 to 63 bytes. */
idna_rc idna_to_ascii_4i(const uint32_t *in, size_t inlen, char *out, int flags);

/* ToUnicode of one label into out, whose capacity in code points is *outlen on entry.
   On success out holds the decoded label and a zero, and *outlen its length.  On failure
   out holds a copy of the input (as much as fits, no zero) and *outlen the input length. */
idna_rc idna_to_unicode_44i(const uint32_t *in, size_t inlen, uint32_t *out, size_t *outlen,
                            int flags);

/* Whole domain names.  Labels are separated by U+002E, U+3002, U+FF0E or U+FF61; results
   use U+002E.  *output receives a new block owned by the caller (release with idna_free).
   z: zero-terminated; 4: UCS-4; 8: UTF-8; l: the locale's charset (CHARSET). */
idna_rc idna_to_ascii_4z(const uint32_t *input, char **output, int flags);
idna_rc idna_to_ascii_8z(const char *input, char **output, int flags);
idna_rc idna_to_ascii_lz(const char *input, char **output, int flags);
idna_rc idna_to_unicode_4z4z(const uint32_t *input, uint32_t **output, int flags);
idna_rc idna_to_unicode_8z4z(const char *input, uint32_t **output, int flags);
idna_rc idna_to_unicode_8z8z(const char *input, char **output, int flags);
idna_rc idna_to_unicode_8zlz(const char *input, char **output, int flags);
idna_rc idna_to_unicode_lzlz(const char *input, char **output, int flags);

/* Constant English text of an idna_rc value; "Unknown error" for other values. */
const char *idna_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_IDNA_H */
