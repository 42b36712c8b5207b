/* SPDX-License-Identifier: MIT */
/* xnprep: detection of the sequences of Unicode PR#29 (a starter, combining marks, then
   a character that composes with the starter), whose Unicode 3.2 NFKC is not stable. */
#ifndef XNPREP_PR29_H
#define XNPREP_PR29_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  PR29_SUCCESS = 0,
  PR29_PROBLEM = 1,         /* the string holds such a sequence */
  PR29_STRINGPREP_ERROR = 2 /* the UTF-8 input could not be decoded */
} pr29_rc;

/* Every pr29_rc value as X(code, text), text being what pr29_strerror gives it: define X,
   e.g. as "case code: return #code;", to build a table of one's own. */
#define XNPREP_PR29_CODES(X)                                                \
  X(PR29_SUCCESS, "Success")                                                \
  X(PR29_PROBLEM, "String not idempotent under Unicode NFKC normalization") \
  X(PR29_STRINGPREP_ERROR, "String preparation failed")

pr29_rc pr29_4(const uint32_t *in, size_t len);
pr29_rc pr29_4z(const uint32_t *in);
pr29_rc pr29_8z(const char *in);

/* Constant English text of a pr29_rc value; "Unknown error" for other values. */
const char *pr29_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_PR29_H */
