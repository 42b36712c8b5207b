/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: checking domain names against per-top-level-domain tables of permitted code
   points (built-in tables for "fr" and "no").

   Every function here is thread-safe and keeps no state between calls; tld_check_lz reads
   the environment variable CHARSET (see stringprep_locale_charset).  The tables are the
   caller's or the library's constant ones and are never copied or freed.  A TLD extracted
   by the tld_get functions is a new block allocated with malloc, released with idna_free
   (or free); *out is null on any failure.  Names should be prepared (e.g. by Nameprep)
   before they are checked: capital letters are not permitted under any table.  A null
   input (of a non-zero length, where there is one) is TLD_NODATA, except that
   tld_check_4t with a null table reads no input; a null out of the tld_get functions is
   undefined. */
#ifndef XNPREP_TLD_H
#define XNPREP_TLD_H

#include <stddef.h>
#include <stdint.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

/** The code points first..last (inclusive). */
typedef struct tld_range {
  uint32_t first;
  uint32_t last;
} tld_range;

/** The code points permitted under one TLD, beyond the always-permitted ASCII small
   letters, digits, hyphen-minus and the four full stops.  Rows are sorted and disjoint. */
typedef struct tld_table {
  const char *name;    /**< lower-case TLD without a dot, e.g. "fr" */
  const char *version; /**< informational */
  size_t range_count;
  const tld_range *ranges; /**< may be null when range_count is 0 */
} tld_table;

/** Result codes of the TLD functions; tld_strerror gives each a text.  TLD_OK is another
   name of TLD_SUCCESS. */
typedef enum {
  TLD_SUCCESS = 0,
  TLD_INVALID = 1, /**< a code point is prohibited by the TLD's table */
  TLD_NODATA = 2,  /**< missing input: a null pointer or an empty name */
  TLD_MALLOC_ERROR = 3,
  TLD_ICONV_ERROR = 4, /**< the name does not convert from the locale's charset */
  TLD_NO_TLD = 5,      /**< the name has no TLD (the tld_get functions only) */
  TLD_OK = TLD_SUCCESS
} tld_rc;

/** Every tld_rc value (TLD_OK under its first name) as X(code, text), text being what
   tld_strerror gives it: define X, e.g. as "case code: return #code;", to build a table
   of one's own. */
#define XNPREP_TLD_CODES(X)                                    \
  X(TLD_SUCCESS, "Success")                                    \
  X(TLD_INVALID, "Code points prohibited by top-level domain") \
  X(TLD_NODATA, "Missing input")                               \
  X(TLD_MALLOC_ERROR, "Cannot allocate memory")                \
  X(TLD_ICONV_ERROR, "Character encoding conversion error")    \
  X(TLD_NO_TLD, "No top-level domain found in input")

/* Table lists are arrays of table pointers ended by a null pointer; names match exactly,
   so a TLD is looked up in lower case. */

/** The table named tld in the list tables alone; null when tld or tables is null or no
   table has that name. */
const tld_table *tld_get_table(const char *tld, const tld_table **tables);

/** The table named tld in the caller's list overrides (may be null), else in the built-in
   list; null when tld is null or neither list has it.  The whole-name checks look their
   table up this way. */
const tld_table *tld_default_table(const char *tld, const tld_table **overrides);

/** Extracts the TLD of the inlen code points at in: the trailing run of ASCII letters,
   when one of the four full stops stands right before it, lower-cased into a new block
   stored in *out.  Returns TLD_SUCCESS, TLD_NODATA (in null or inlen 0), TLD_NO_TLD or
   TLD_MALLOC_ERROR; *out is null on failure. */
tld_rc tld_get_4(const uint32_t *in, size_t inlen, char **out);

/** As tld_get_4 for a zero-terminated string of code points (null is TLD_NODATA). */
tld_rc tld_get_4z(const uint32_t *in, char **out);

/** As tld_get_4 for a zero-terminated string whose bytes each stand for the code point of
   the same value (no UTF-8 decoding; only an ASCII TLD after "." is found). */
tld_rc tld_get_z(const char *in, char **out);

/** Checks each of the inlen code points at in against the table tld: permitted are ASCII
   small letters, digits, "-", the four full stops and the table's ranges; a null table
   permits everything.  Returns TLD_SUCCESS or TLD_INVALID; on TLD_INVALID, *errpos (when
   errpos is not null) is the index of the first code point not permitted.  In every
   check function *errpos is meaningful only on TLD_INVALID. */
tld_rc tld_check_4t(const uint32_t *in, size_t inlen, size_t *errpos, const tld_table *tld);

/** As tld_check_4t for a zero-terminated string of code points (null is TLD_NODATA). */
tld_rc tld_check_4tz(const uint32_t *in, size_t *errpos, const tld_table *tld);

/** Checks a whole name of inlen code points against the table of its TLD, found by
   tld_default_table with overrides; a name without a TLD, or whose TLD has no table,
   passes.  Returns TLD_SUCCESS, TLD_INVALID (*errpos counts code points), TLD_NODATA (in
   null or inlen 0) or TLD_MALLOC_ERROR. */
tld_rc tld_check_4(const uint32_t *in, size_t inlen, size_t *errpos, const tld_table **overrides);

/** As tld_check_4 for a zero-terminated string of code points. */
tld_rc tld_check_4z(const uint32_t *in, size_t *errpos, const tld_table **overrides);

/** As tld_check_4 for zero-terminated UTF-8; input that is not well-formed UTF-8 gives
   TLD_MALLOC_ERROR, like memory running out. */
tld_rc tld_check_8z(const char *in, size_t *errpos, const tld_table **overrides);

/** As tld_check_8z for input in the locale's charset; TLD_ICONV_ERROR when it does not
   convert. */
tld_rc tld_check_lz(const char *in, size_t *errpos, const tld_table **overrides);

/** Constant English text of a tld_rc value; "Unknown error" for other values. */
const char *tld_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_TLD_H */
