/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: IDNA2003 (RFC 3490) ToASCII and ToUnicode of labels and whole domain names.

   Every function here is thread-safe and keeps no state between calls; the l variants
   read the environment variable CHARSET on every call (see stringprep_locale_charset), so
   they must not run while another thread changes the environment.

   Ownership: a result handed out through a char ** or uint32_t ** parameter is a new
   zero-terminated block allocated with malloc; the caller releases it with idna_free (or
   free).  On any failure such a parameter is set to null, so nothing is to be released.
   The output parameter itself must not be null, nor may an input string be null (except
   where a function says so): those are caller errors.  Only a null input of the functions
   that take UTF-8 or locale text is checked (IDNA_ICONV_ERROR, as for text that does not
   convert); a null output parameter, a null input of the functions that take code points
   and a null out of the label functions are undefined. */
#ifndef XNPREP_IDNA_H
#define XNPREP_IDNA_H

#include <stddef.h>
#include <stdint.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

/** The prefix that marks a label in ASCII Compatible Encoding, "xn--". */
#define IDNA_ACE_PREFIX "xn--"

/** Result codes of the IDNA functions; idna_strerror gives each a text.
   IDNA_STRINGPREP_ERROR: Nameprep refused a label (a prohibited code point, an unassigned
   one without IDNA_ALLOW_UNASSIGNED, a bidi violation, or a surrogate or a value above
   U+10FFFF).  IDNA_PUNYCODE_ERROR: a label's Punycode does not fit 63 bytes, or an ACE
   label does not decode.  IDNA_CONTAINS_NON_LDH and IDNA_CONTAINS_MINUS: the STD3 rules
   refused a label.  IDNA_INVALID_LENGTH: a label is empty or longer than 63 bytes.
   IDNA_NO_ACE_PREFIX: ToUnicode of a label without "xn--".  IDNA_ROUNDTRIP_VERIFY_ERROR:
   an ACE label that ToASCII does not give back.  IDNA_CONTAINS_ACE_PREFIX: a label beyond
   ASCII that starts with "xn--".  IDNA_ICONV_ERROR: the input is not well-formed UTF-8, or
   a conversion from or to the locale's charset failed.  IDNA_MALLOC_ERROR: memory ran out.
   IDNA_DLOPEN_ERROR is never returned: this library loads nothing at run time, and the
   code stays in the list only so that programs that name it still compile. */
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

/** Every idna_rc value as X(code, text), text being what idna_strerror gives it: define X,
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

/** Flag bits for the flags parameters (an int; other bits are ignored).
   IDNA_ALLOW_UNASSIGNED accepts code points unassigned in Unicode 3.2; without it they
   are refused.  Use it only for lookups, never for names that are stored or registered
   (RFC 3454 section 7).  IDNA_USE_STD3_ASCII_RULES applies the host-name rules: ASCII in
   a label only as letters, digits and "-", and no "-" at either end of a label. */
typedef enum {
  IDNA_ALLOW_UNASSIGNED = 0x0001,    /**< accept unassigned code points (lookups only) */
  IDNA_USE_STD3_ASCII_RULES = 0x0002 /**< the STD3 host-name rules */
} idna_flags;

/* ---- One label ---------------------------------------------------------------------- */

/** ToASCII of one label: the inlen code points at in (in may be null when inlen is 0; a
   zero code point ends the label).  out must have room for 64 bytes.  On success out holds
   the zero-terminated ASCII form, 1 to 63 bytes.  On failure the contents of out are
   unspecified.  Returns IDNA_SUCCESS, IDNA_STRINGPREP_ERROR, IDNA_CONTAINS_NON_LDH,
   IDNA_CONTAINS_MINUS, IDNA_INVALID_LENGTH, IDNA_CONTAINS_ACE_PREFIX, IDNA_PUNYCODE_ERROR
   or IDNA_MALLOC_ERROR (also for a code point of 0x80000000 or above). */
idna_rc idna_to_ascii_4i(const uint32_t *in, size_t inlen, char *out, int flags);

/** ToUnicode of one label: the inlen code points at in (null when inlen is 0) into out,
   whose capacity in code points is *outlen on entry.  On success out holds the decoded
   label and a zero code point, and *outlen its length without the zero (so the capacity
   must exceed the length).  On failure, as RFC 3490 section 4.2 has ToUnicode hand back
   its input, out holds a copy of the input (as much as fits, without a zero) and *outlen
   is inlen.  Returns IDNA_SUCCESS, IDNA_NO_ACE_PREFIX (the label is not an ACE label, the
   usual failure of ASCII labels), IDNA_STRINGPREP_ERROR, IDNA_PUNYCODE_ERROR (also when
   out is too small), IDNA_ROUNDTRIP_VERIFY_ERROR, a ToASCII code of the round trip, or
   IDNA_MALLOC_ERROR. */
idna_rc idna_to_unicode_44i(const uint32_t *in, size_t inlen, uint32_t *out, size_t *outlen,
                            int flags);

/* ---- Whole domain names ---------------------------------------------------------------
   Names are zero-terminated: 4z a string of code points, 8z UTF-8, lz the locale's charset
   (named by CHARSET).  Labels are separated by U+002E, U+3002, U+FF0E or U+FF61; results
   separate them by U+002E.  The empty name and "." (the root) are their own forms, and a
   final separator is kept.  *output receives the result as described at the top. */

/** ToASCII of every label: the ASCII form of a name, in bytes.  Fails on the first label
   that fails, with its code; an empty label other than a final one is IDNA_INVALID_LENGTH.
   The 8z and lz forms return IDNA_ICONV_ERROR when the input is not well-formed UTF-8 or
   does not convert from the locale's charset. */
idna_rc idna_to_ascii_4z(const uint32_t *input, char **output, int flags);

/** As idna_to_ascii_4z for UTF-8 input. */
idna_rc idna_to_ascii_8z(const char *input, char **output, int flags);

/** As idna_to_ascii_4z for input in the locale's charset. */
idna_rc idna_to_ascii_lz(const char *input, char **output, int flags);

/** ToUnicode of every label, as code points.  A label that ToUnicode cannot convert stays
   as it is, so a name fails only when memory runs out (IDNA_MALLOC_ERROR). */
idna_rc idna_to_unicode_4z4z(const uint32_t *input, uint32_t **output, int flags);

/** As idna_to_unicode_4z4z for UTF-8 input; IDNA_ICONV_ERROR when it is not well-formed
   (or memory for its conversion runs out). */
idna_rc idna_to_unicode_8z4z(const char *input, uint32_t **output, int flags);

/** As idna_to_unicode_4z4z from UTF-8 to UTF-8; IDNA_ICONV_ERROR when the input is not
   well-formed UTF-8 (or memory for the result runs out). */
idna_rc idna_to_unicode_8z8z(const char *input, char **output, int flags);

/** As idna_to_unicode_8z8z with the result in the locale's charset; IDNA_ICONV_ERROR also
   when the charset cannot represent the result. */
idna_rc idna_to_unicode_8zlz(const char *input, char **output, int flags);

/** As idna_to_unicode_8zlz with the input in the locale's charset. */
idna_rc idna_to_unicode_lzlz(const char *input, char **output, int flags);

/** Constant English text of an idna_rc value; "Unknown error" for other values. */
const char *idna_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_IDNA_H */
