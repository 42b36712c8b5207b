/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: Stringprep (RFC 3454) with its tables and profiles, the Unicode core
   (UTF-8/UCS-4 conversion, NFKC with Unicode 3.2.0 data), the locale charset layer and
   the version check.

   Every function here is thread-safe and keeps no state between calls.  The charset
   functions, and every function that takes text in the locale's charset, read the
   environment variable CHARSET on every call, so they must not run while another thread
   changes the environment.

   Ownership: every string or array returned, or stored through a char ** parameter, is a
   new zero-terminated block allocated with malloc; the caller releases it with idna_free
   (or free).  A function that fails returns null, or sets such a parameter to null.  When
   the caller supplies a buffer instead, its contents after a failure are unspecified
   unless the function says otherwise, and a length parameter keeps its value.  Input
   strings and output parameters must not be null unless a function says they may be.
   Checked nevertheless: a null buffer of stringprep_4i (of a non-zero length or
   capacity), stringprep_4zi and stringprep gives STRINGPREP_TOO_SMALL_BUFFER; a null step
   list, or a null table in a step with rows, STRINGPREP_PROFILE_ERROR; a null input of
   stringprep_profile STRINGPREP_ICONV_ERROR; a null string (of a non-zero length, where
   there is one) or charset name makes the conversions and normalizations return null.
   Undefined: a null len of stringprep_4i, a null out of stringprep_profile, a null
   items_read or items_written where the function does not allow it, and a null pointer
   to stringprep_utf8_to_unichar. */
#ifndef XNPREP_STRINGPREP_H
#define XNPREP_STRINGPREP_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

/** The version of this header; stringprep_check_version compares it with the library's. */
#define STRINGPREP_VERSION "1.38"

/** Result codes of the Stringprep entry points; stringprep_strerror() gives each a text.
   STRINGPREP_TOO_SMALL_BUFFER: the result does not fit the caller's buffer.
   STRINGPREP_PROFILE_ERROR: the step list is null, a table step with rows has a null
   table, a step is of an unknown kind, or a BIDI step lacks one of the three bidi tables.
   STRINGPREP_FLAG_ERROR: STRINGPREP_NO_NFKC was given for a profile whose NFKC step
   cannot be skipped.  STRINGPREP_UNKNOWN_PROFILE: no profile of that name.
   STRINGPREP_ICONV_ERROR: the input is not well-formed UTF-8.  STRINGPREP_NFKC_FAILED:
   normalization failed (a code point of 0x80000000 or above, or no memory).
   STRINGPREP_MALLOC_ERROR: memory ran out. */
typedef enum {
  STRINGPREP_OK = 0,
  /** The input was rejected by a profile step. */
  STRINGPREP_CONTAINS_UNASSIGNED = 1,
  STRINGPREP_CONTAINS_PROHIBITED = 2,
  STRINGPREP_BIDI_BOTH_L_AND_RAL = 3,
  STRINGPREP_BIDI_LEADTRAIL_NOT_RAL = 4,
  STRINGPREP_BIDI_CONTAINS_PROHIBITED = 5,
  /** A condition of the call. */
  STRINGPREP_TOO_SMALL_BUFFER = 100,
  STRINGPREP_PROFILE_ERROR = 101,
  STRINGPREP_FLAG_ERROR = 102,
  STRINGPREP_UNKNOWN_PROFILE = 103,
  STRINGPREP_ICONV_ERROR = 104,
  STRINGPREP_NFKC_FAILED = 200,
  STRINGPREP_MALLOC_ERROR = 201
} stringprep_rc;

/** Every stringprep_rc value as X(code, text), text being what stringprep_strerror gives
   it: define X, e.g. as "case code: return #code;", to build a table of one's own. */
#define XNPREP_STRINGPREP_CODES(X)                                                        \
  X(STRINGPREP_OK, "Success")                                                             \
  X(STRINGPREP_CONTAINS_UNASSIGNED, "Forbidden unassigned code points in input")          \
  X(STRINGPREP_CONTAINS_PROHIBITED, "Prohibited code points in input")                    \
  X(STRINGPREP_BIDI_BOTH_L_AND_RAL, "Conflicting bidirectional properties in input")      \
  X(STRINGPREP_BIDI_LEADTRAIL_NOT_RAL, "Malformed bidirectional string")                  \
  X(STRINGPREP_BIDI_CONTAINS_PROHIBITED, "Prohibited bidirectional code points in input") \
  X(STRINGPREP_TOO_SMALL_BUFFER, "Output would exceed the buffer space provided")         \
  X(STRINGPREP_PROFILE_ERROR, "Error in stringprep profile definition")                   \
  X(STRINGPREP_FLAG_ERROR, "Flag conflict with profile")                                  \
  X(STRINGPREP_UNKNOWN_PROFILE, "Unknown profile")                                        \
  X(STRINGPREP_ICONV_ERROR, "Character encoding conversion error")                        \
  X(STRINGPREP_NFKC_FAILED, "Unicode normalization failed (internal error)")              \
  X(STRINGPREP_MALLOC_ERROR, "Cannot allocate memory")

/** Caller flags for the flags parameters (an int); they may be combined.
   STRINGPREP_NO_NFKC skips the NFKC step of a profile that allows it; the shipped
   profiles do not, and give STRINGPREP_FLAG_ERROR.
   STRINGPREP_NO_BIDI skips only the NFKC, mapping and unassigned steps whose mask names
   it; the BIDI step itself always runs, so with the shipped profiles it changes nothing.
   STRINGPREP_NO_UNASSIGNED, despite its name, turns the check for unassigned code points
   ON: with it, a code point unassigned in Unicode 3.2 fails with
   STRINGPREP_CONTAINS_UNASSIGNED; without it (flags 0) unassigned code points are
   accepted, as RFC 3454 section 7 allows for queries.  So stringprep_profile(in, &out,
   "Nameprep", 0) accepts them, while the xnprep tool's prep command passes this flag and
   refuses them unless given `--allow-unassigned`: pass it for strings that are stored. */
typedef enum {
  STRINGPREP_NO_NFKC = 1,
  STRINGPREP_NO_BIDI = 2,
  STRINGPREP_NO_UNASSIGNED = 4
} stringprep_flags;

/** What one step of a profile does; a step of kind 0 ends the list.  STRINGPREP_NFKC
   normalizes; STRINGPREP_BIDI applies the bidi rule of RFC 3454 section 6 with the three
   bidi tables found anywhere in the list; STRINGPREP_MAP_TABLE replaces the code points of
   its table; STRINGPREP_UNASSIGNED_TABLE and STRINGPREP_PROHIBIT_TABLE refuse them; the
   three bidi table kinds only name tables for the BIDI step. */
typedef enum {
  STRINGPREP_NFKC = 1,
  STRINGPREP_BIDI = 2,
  STRINGPREP_MAP_TABLE = 3,
  STRINGPREP_UNASSIGNED_TABLE = 4,
  STRINGPREP_PROHIBIT_TABLE = 5,
  STRINGPREP_BIDI_PROHIBIT_TABLE = 6,
  STRINGPREP_BIDI_RAL_TABLE = 7,
  STRINGPREP_BIDI_L_TABLE = 8
} stringprep_step_kind;

/** One row of a table: the code points start..end (inclusive) and, in a mapping table,
   their replacement (map up to its last non-zero entry; all zero maps to nothing).
   Rows are sorted and disjoint; each table ends with an all-zero row after its counted
   rows. */
typedef struct stringprep_table_row {
  uint32_t start;
  uint32_t end;
  uint32_t map[4];
} stringprep_table_row;

/** One step of a profile: its kind, a mask, and for the table kinds a table of row_count
   rows (table may be null only when row_count is 0).  A non-zero mask skips an NFKC,
   mapping or unassigned step when it shares a bit with the caller's flags. */
typedef struct stringprep_profile_step {
  stringprep_step_kind kind;
  uint32_t flags;
  const stringprep_table_row *table;
  size_t row_count;
} stringprep_profile_step;

/** A named profile; lists of them end with a null name. */
typedef struct stringprep_profile_entry {
  const char *name;
  const stringprep_profile_step *steps;
} stringprep_profile_entry;

/* ---- UTF-8 and UCS-4 ---------------------------------------------------------------
   Lengths are signed and count bytes of UTF-8 or code points of UCS-4: a negative length
   means zero-terminated, and a zero element within a given length ends the input as
   well.  Results are returned as described at the top, null on failure. */

/** Decodes the first character at p of the 31-bit (six-byte form) UTF-8, over-long and
   surrogate forms included; 0xFFFFFFFF when the bytes do not begin a character.  Reads
   no further than the first byte that is not a continuation byte. */
uint32_t stringprep_utf8_to_unichar(const char *p);

/** Encodes c (below 0x80000000) in the six-byte form of UTF-8 into outbuf (room for 6
   bytes, or null to only measure); returns the byte count, 1 to 6.  No terminator. */
int stringprep_unichar_to_utf8(uint32_t c, char *outbuf);

/** Converts well-formed UTF-8 (RFC 3629; all len bytes are checked) to a zero-terminated
   UCS-4 array; null on ill-formed input or no memory.  On success *items_written (when
   items_written is not null) is the number of code points, the zero excluded; on failure
   it keeps its value. */
uint32_t *stringprep_utf8_to_ucs4(const char *str, ssize_t len, size_t *items_written);

/** Converts UCS-4 to zero-terminated UTF-8 (surrogates and values up to 0x7FFFFFFF
   included, in the six-byte form).  On success *items_read is the number of code points
   read and *items_written the number of bytes, the zero excluded (each when not null).
   Null when a code point is 0x80000000 or above (*items_read is then its index), when the
   result would exceed 2^31 - 2 bytes (errno EOVERFLOW), or when memory runs out. */
char *stringprep_ucs4_to_utf8(const uint32_t *str, ssize_t len, size_t *items_read,
                              size_t *items_written);

/* ---- NFKC with Unicode 3.2.0 data ------------------------------------------------- */

/** NFKC of well-formed UTF-8 (all len bytes are checked), as new zero-terminated UTF-8;
   null on ill-formed input or no memory. */
char *stringprep_utf8_nfkc_normalize(const char *str, ssize_t len);

/** NFKC of UCS-4, as a new zero-terminated array; null for a code point of 0x80000000 or
   above, or no memory.  Surrogates and values above U+10FFFF pass through unchanged. */
uint32_t *stringprep_ucs4_nfkc_normalize(const uint32_t *str, ssize_t len);

/* ---- The RFC 3454 tables and the profiles' additional tables ------------------------ */

/** The number of counted rows of each table below, before its all-zero end row. */
#define STRINGPREP_RFC3454_A_1_ROWS 396
#define STRINGPREP_RFC3454_B_1_ROWS 27
#define STRINGPREP_RFC3454_B_2_ROWS 1371
#define STRINGPREP_RFC3454_B_3_ROWS 838
#define STRINGPREP_RFC3454_C_1_1_ROWS 1
#define STRINGPREP_RFC3454_C_1_2_ROWS 17
#define STRINGPREP_RFC3454_C_2_1_ROWS 2
#define STRINGPREP_RFC3454_C_2_2_ROWS 16
#define STRINGPREP_RFC3454_C_3_ROWS 3
#define STRINGPREP_RFC3454_C_4_ROWS 18
#define STRINGPREP_RFC3454_C_5_ROWS 1
#define STRINGPREP_RFC3454_C_6_ROWS 5
#define STRINGPREP_RFC3454_C_7_ROWS 1
#define STRINGPREP_RFC3454_C_8_ROWS 15
#define STRINGPREP_RFC3454_C_9_ROWS 2
#define STRINGPREP_RFC3454_D_1_ROWS 34
#define STRINGPREP_RFC3454_D_2_ROWS 360
#define STRINGPREP_XMPP_NODEPREP_PROHIBIT_ROWS 8
#define STRINGPREP_ISCSI_PROHIBIT_ROWS 6
#define STRINGPREP_SASLPREP_SPACE_MAP_ROWS 6

/** The tables of RFC 3454 appendices A to D, as the steps of a profile use them, and the
   additional tables of Nodeprep, iSCSI and SASLprep; constant, sorted, ended by an
   all-zero row (rows as described at stringprep_table_row). */
extern const stringprep_table_row stringprep_rfc3454_A_1[];            /**< unassigned in 3.2 */
extern const stringprep_table_row stringprep_rfc3454_B_1[];            /**< mapped to nothing */
extern const stringprep_table_row stringprep_rfc3454_B_2[];            /**< case folding for NFKC */
extern const stringprep_table_row stringprep_rfc3454_B_3[];            /**< case folding, no NFKC */
extern const stringprep_table_row stringprep_rfc3454_C_1_1[];          /**< ASCII space */
extern const stringprep_table_row stringprep_rfc3454_C_1_2[];          /**< non-ASCII spaces */
extern const stringprep_table_row stringprep_rfc3454_C_2_1[];          /**< ASCII controls */
extern const stringprep_table_row stringprep_rfc3454_C_2_2[];          /**< non-ASCII controls */
extern const stringprep_table_row stringprep_rfc3454_C_3[];            /**< private use */
extern const stringprep_table_row stringprep_rfc3454_C_4[];            /**< non-characters */
extern const stringprep_table_row stringprep_rfc3454_C_5[];            /**< surrogate codes */
extern const stringprep_table_row stringprep_rfc3454_C_6[];            /**< not for plain text */
extern const stringprep_table_row stringprep_rfc3454_C_7[];            /**< not canonical */
extern const stringprep_table_row stringprep_rfc3454_C_8[];            /**< display/deprecated */
extern const stringprep_table_row stringprep_rfc3454_C_9[];            /**< tagging */
extern const stringprep_table_row stringprep_rfc3454_D_1[];            /**< bidi R and AL */
extern const stringprep_table_row stringprep_rfc3454_D_2[];            /**< bidi L */
extern const stringprep_table_row stringprep_xmpp_nodeprep_prohibit[]; /**< Nodeprep's own */
extern const stringprep_table_row stringprep_iscsi_prohibit[];         /**< iSCSI's own */
extern const stringprep_table_row stringprep_saslprep_space_map[];     /**< spaces to U+0020 */

/* ---- Profiles -------------------------------------------------------------------- */

/** The shipped profiles as constant step lists for stringprep_4i, stringprep_4zi and
   stringprep: Nameprep (RFC 3491), KRBprep (Nameprep with the case folding of B.3),
   Nodeprep and Resourceprep (RFC 3920), plain and trace (RFC 4505), SASLprep (RFC 4013)
   and iSCSI names (RFC 3722).  Each checks unassigned code points only under
   STRINGPREP_NO_UNASSIGNED. */
extern const stringprep_profile_step stringprep_nameprep[];
extern const stringprep_profile_step stringprep_kerberos5[];
extern const stringprep_profile_step stringprep_xmpp_nodeprep[];
extern const stringprep_profile_step stringprep_xmpp_resourceprep[];
extern const stringprep_profile_step stringprep_plain[];
extern const stringprep_profile_step stringprep_trace[];
extern const stringprep_profile_step stringprep_saslprep[];
extern const stringprep_profile_step stringprep_iscsi[];

/** "Nameprep", "KRBprep", "Nodeprep", "Resourceprep", "plain", "trace", "SASLprep",
   "ISCSIprep" and "iSCSI", ended by a null name. */
extern const stringprep_profile_entry stringprep_profiles[];

/* ---- Preparation ------------------------------------------------------------------ */

/** Prepares, with the step list profile, the *len code points at ucs4 in place, in a buffer
   of maxucs4len code points (ucs4 may be null when both are 0).  A mapping or NFKC step
   must leave one code point of the buffer free.  On success *len is the prepared length; no
   terminator is written, and nothing at or past the prepared length either: the spare
   room belongs to the caller.  On failure *len is unchanged and the buffer unspecified
   (the steps before the failing one may have changed it).  Returns STRINGPREP_OK, a
   refusal of a step (an unassigned, prohibited or bidi code), STRINGPREP_TOO_SMALL_BUFFER,
   STRINGPREP_PROFILE_ERROR, STRINGPREP_FLAG_ERROR, STRINGPREP_NFKC_FAILED, or
   STRINGPREP_MALLOC_ERROR when a long string that a mapping makes longer, and a later step
   may shorten again, finds no memory to be prepared in. */
stringprep_rc stringprep_4i(uint32_t *ucs4, size_t *len, size_t maxucs4len, int flags,
                            const stringprep_profile_step *profile);

/** As stringprep_4i for a zero-terminated string in a buffer of maxucs4len code points,
   the terminator included; on success the result is zero-terminated, and nothing past the
   terminator is written.  A buffer without a zero gives STRINGPREP_TOO_SMALL_BUFFER. */
stringprep_rc stringprep_4zi(uint32_t *ucs4, size_t maxucs4len, int flags,
                             const stringprep_profile_step *profile);

/** Prepares zero-terminated UTF-8 in place with the step list profile.  The input is read
   to its zero; maxlen is the buffer's size in bytes, the terminator included, and bounds
   the result.  The buffer is written only on success: on failure it is unchanged.
   Returns the codes of stringprep_4i, and STRINGPREP_ICONV_ERROR for ill-formed UTF-8 or
   STRINGPREP_MALLOC_ERROR. */
stringprep_rc stringprep(char *in, size_t maxlen, int flags,
                         const stringprep_profile_step *profile);

/** Prepares zero-terminated UTF-8 with the profile named profile (a name of
   stringprep_profiles) into a new block stored in *out; *out is null on failure.  Returns
   the codes of stringprep, never STRINGPREP_TOO_SMALL_BUFFER, and
   STRINGPREP_UNKNOWN_PROFILE when profile is null or names no profile.  With flags 0
   unassigned code points pass: see STRINGPREP_NO_UNASSIGNED. */
stringprep_rc stringprep_profile(const char *in, char **out, const char *profile, int flags);

/** Constant English text of a stringprep_rc value; "Unknown error" for other values. */
const char *stringprep_strerror(int rc);

/* ---- Locale charset ----------------------------------------------------------------
   The locale's charset is the value of the environment variable CHARSET, read on every
   call, or "ASCII" when it is unset or empty.  Conversions return new zero-terminated
   blocks, or null with errno set. */

/** The name of the locale's charset: the environment's own string (valid until the
   environment changes) or the constant "ASCII". */
const char *stringprep_locale_charset(void);

/** Converts the zero-terminated str from the charset from_codeset to to_codeset through
   iconv.  The empty string, and any string between charsets of the same name (ignoring
   ASCII case), is copied unchecked.  An incomplete sequence at the end of str is
   dropped.  Null with errno set when iconv does not know a charset (EINVAL), the input
   does not convert (EILSEQ), or memory runs out (ENOMEM). */
char *stringprep_convert(const char *str, const char *to_codeset, const char *from_codeset);

/** stringprep_convert from the locale's charset to UTF-8. */
char *stringprep_locale_to_utf8(const char *str);

/** stringprep_convert from UTF-8 to the locale's charset. */
char *stringprep_utf8_to_locale(const char *str);

/* ---- Version ---------------------------------------------------------------------- */

/** The library's version text (a constant string) when req_version is null or not newer
   than it, else null.  Versions compare as dotted numbers: "1.9" is older than "1.38". */
const char *stringprep_check_version(const char *req_version);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_STRINGPREP_H */
