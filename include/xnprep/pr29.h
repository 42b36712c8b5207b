/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: detection of the sequences of Unicode PR#29 (a starter, combining marks, then
   a character that composes with the starter), whose Unicode 3.2 NFKC is not stable.

   The functions are thread-safe, keep no state, have no output besides their code and
   hand out no memory.  Inputs must not be null, except in pr29_4 when len is 0; only
   pr29_8z checks (a null input is PR29_STRINGPREP_ERROR), elsewhere it is undefined. */
#ifndef XNPREP_PR29_H
#define XNPREP_PR29_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/** Result codes of the PR#29 check; pr29_strerror gives each a text. */
typedef enum {
  PR29_SUCCESS = 0,
  PR29_PROBLEM = 1,         /**< the string holds such a sequence */
  PR29_STRINGPREP_ERROR = 2 /**< the UTF-8 input could not be decoded */
} pr29_rc;

/** Every pr29_rc value as X(code, text), text being what pr29_strerror gives it: define X,
   e.g. as "case code: return #code;", to build a table of one's own. */
#define XNPREP_PR29_CODES(X)                                                \
  X(PR29_SUCCESS, "Success")                                                \
  X(PR29_PROBLEM, "String not idempotent under Unicode NFKC normalization") \
  X(PR29_STRINGPREP_ERROR, "String preparation failed")

/** Checks the len code points at in: PR29_PROBLEM when they hold such a sequence, else
   PR29_SUCCESS. */
pr29_rc pr29_4(const uint32_t *in, size_t len);

/** As pr29_4 for a zero-terminated string of code points. */
pr29_rc pr29_4z(const uint32_t *in);

/** As pr29_4 for zero-terminated UTF-8; PR29_STRINGPREP_ERROR when it is not well-formed
   (or memory for its conversion runs out). */
pr29_rc pr29_8z(const char *in);

/** Constant English text of a pr29_rc value; "Unknown error" for other values. */
const char *pr29_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_PR29_H */
