/* SPDX-License-Identifier: MIT */
/* xnprep: checking domain names against per-top-level-domain tables of permitted code
   points (built-in tables for "fr" and "no"). */
#ifndef XNPREP_TLD_H
#define XNPREP_TLD_H

#include <stddef.h>
#include <stdint.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The code points first..last (inclusive). */
typedef struct tld_range {
  uint32_t first;
  uint32_t last;
} tld_range;

/* The code points permitted under one TLD, beyond the always-permitted ASCII small
   letters, digits, hyphen-minus and the four full stops.  Rows are sorted and disjoint. */
typedef struct tld_table {
  const char *name;    /* lower-case TLD without a dot, e.g. "fr" */
  const char *version; /* informational */
  size_t range_count;
  const tld_range *ranges; /* may be null when range_count is 0 */
} tld_table;

typedef enum {
  TLD_SUCCESS = 0,
  TLD_INVALID = 1, /* a code point is prohibited by the TLD's table */
  TLD_NODATA = 2,  /* missing input */
  TLD_MALLOC_ERROR = 3,
  TLD_ICONV_ERROR = 4,
  TLD_NO_TLD = 5,
  TLD_OK = TLD_SUCCESS
} tld_rc;

/* Every tld_rc value (TLD_OK under its first name) as X(code, text), text being what
   tld_strerror gives it: define X, e.g. as "case code: return #code;", to build a table
   of one's own. */
#define XNPREP_TLD_CODES(X)                                    \
  X(TLD_SUCCESS, "Success")                                    \
  X(TLD_INVALID, "Code points prohibited by top-level domain") \
  X(TLD_NODATA, "Missing input")                               \
  X(TLD_MALLOC_ERROR, "Cannot allocate memory")                \
  X(TLD_ICONV_ERROR, "Character encoding conversion error")    \
  X(TLD_NO_TLD, "No top-level domain found in input")

/* Table lists are arrays of table pointers ended by a null pointer.  A caller's list
   (overrides, may be null) takes precedence over the built-in list. */
const tld_table *tld_get_table(const char *tld, const tld_table **tables);
const tld_table *tld_default_table(const char *tld, const tld_table **overrides);

/* Extract the lower-cased TLD (the trailing run of ASCII letters after a separator) into
   a new block stored in *out; *out is null on failure. */
tld_rc tld_get_4(const uint32_t *in, size_t inlen, char **out);
tld_rc tld_get_4z(const uint32_t *in, char **out);
tld_rc tld_get_z(const char *in, char **out);

/* Check every code point against one table (null: everything passes).  On TLD_INVALID,
 *errpos (if errpos is not null) is the index of the first prohibited code point. */
tld_rc tld_check_4t(const uint32_t *in, size_t inlen, size_t *errpos, const tld_table *tld);
tld_rc tld_check_4tz(const uint32_t *in, size_t *errpos, const tld_table *tld);

/* Check a whole name against the table of its TLD; a name without a TLD, or whose TLD
   has no table, passes.  Error positions count code points. */
tld_rc tld_check_4(const uint32_t *in, size_t inlen, size_t *errpos, const tld_table **overrides);
tld_rc tld_check_4z(const uint32_t *in, size_t *errpos, const tld_table **overrides);
tld_rc tld_check_8z(const char *in, size_t *errpos, const tld_table **overrides);
tld_rc tld_check_lz(const char *in, size_t *errpos, const tld_table **overrides);

/* Constant English text of a tld_rc value; "Unknown error" for other values. */
const char *tld_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_TLD_H */
