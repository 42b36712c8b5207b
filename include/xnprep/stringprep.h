/* SPDX-License-Identifier: MIT */
/* xnprep: Stringprep (RFC 3454) with its tables and profiles, the Unicode core
   (UTF-8/UCS-4 conversion, NFKC with Unicode 3.2.0 data), the locale charset layer and
   the version check. */
#ifndef XNPREP_STRINGPREP_H
#define XNPREP_STRINGPREP_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

#define STRINGPREP_VERSION "1.38"

/* Result codes of the Stringprep entry points; stringprep_strerror() gives each a text. */
typedef enum {
  STRINGPREP_OK = 0,
  /* The input was rejected by a profile step. */
  STRINGPREP_CONTAINS_UNASSIGNED = 1,
  STRINGPREP_CONTAINS_PROHIBITED = 2,
  STRINGPREP_BIDI_BOTH_L_AND_RAL = 3,
  STRINGPREP_BIDI_LEADTRAIL_NOT_RAL = 4,
  STRINGPREP_BIDI_CONTAINS_PROHIBITED = 5,
  /* A condition of the call. */
  STRINGPREP_TOO_SMALL_BUFFER = 100,
  STRINGPREP_PROFILE_ERROR = 101,
  STRINGPREP_FLAG_ERROR = 102,
  STRINGPREP_UNKNOWN_PROFILE = 103,
  STRINGPREP_ICONV_ERROR = 104,
  STRINGPREP_NFKC_FAILED = 200,
  STRINGPREP_MALLOC_ERROR = 201
} stringprep_rc;

/* Every stringprep_rc value as X(code, text), text being what stringprep_strerror gives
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

/* Caller flags; they may be combined.  Flag parameters take them as an int. */
typedef enum {
  STRINGPREP_NO_NFKC = 1,
  STRINGPREP_NO_BIDI = 2,
  STRINGPREP_NO_UNASSIGNED = 4
} stringprep_flags;

/* What one step of a profile does; a step of kind 0 ends the list. */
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

/* One row of a table: the code points start..end (inclusive) and, in a mapping table,
   their replacement (map up to its last non-zero entry; all zero maps to nothing).
   Rows are sorted and disjoint; each table ends with an all-zero row after its counted
   rows. */
typedef struct stringprep_table_row {
  uint32_t start;
  uint32_t end;
  uint32_t map[4];
} stringprep_table_row;

/* One step of a profile.  A non-zero flags mask skips NFKC, mapping and unassigned
   steps when it shares a bit with the caller's flags. */
typedef struct stringprep_profile_step {
  stringprep_step_kind kind;
  uint32_t flags;
  const stringprep_table_row *table;
  size_t row_count;
} stringprep_profile_step;

/* A named profile; lists of them end with a null name. */
typedef struct stringprep_profile_entry {
  const char *name;
  const stringprep_profile_step *steps;
} stringprep_profile_entry;

/* ---- UTF-8 and UCS-4 ---------------------------------------------------------------
   Lengths are signed: a negative length means zero-terminated, and a zero element
   within a given length ends the input as well.  Returned strings are zero-terminated,
   allocated with malloc and owned by the caller (release with idna_free or free). */

/* Decodes the first character of a 31-bit (six-byte form) UTF-8 sequence, over-long and
   surrogate forms included; 0xFFFFFFFF when the bytes do not begin a character. */
uint32_t stringprep_utf8_to_unichar(const char *p);

/* Encodes c in the six-byte form of UTF-8 into outbuf (at least 6 bytes, or null to only
   measure); returns the byte count, 1 to 6.  Writes no terminator. */
int stringprep_unichar_to_utf8(uint32_t c, char *outbuf);

/* Converts well-formed UTF-8 (RFC 3629) to UCS-4; null on invalid input or no memory. */
uint32_t *stringprep_utf8_to_ucs4(const char *str, ssize_t len, size_t *items_written);

/* Converts UCS-4 to UTF-8; null when a code point is 0x80000000 or above (its index goes
   to items_read) or memory runs out. */
char *stringprep_ucs4_to_utf8(const uint32_t *str, ssize_t len, size_t *items_read,
                              size_t *items_written);

/* ---- NFKC with Unicode 3.2.0 data ------------------------------------------------- */

/* NFKC of well-formed UTF-8; null on invalid input or no memory. */
char *stringprep_utf8_nfkc_normalize(const char *str, ssize_t len);

/* NFKC of UCS-4; null for a code point of 0x80000000 or above, or no memory. */
uint32_t *stringprep_ucs4_nfkc_normalize(const uint32_t *str, ssize_t len);

/* ---- The RFC 3454 tables and the profiles' additional tables ------------------------ */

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

extern const stringprep_table_row stringprep_rfc3454_A_1[];   /* unassigned in 3.2 */
extern const stringprep_table_row stringprep_rfc3454_B_1[];   /* mapped to nothing */
extern const stringprep_table_row stringprep_rfc3454_B_2[];   /* case folding for NFKC */
extern const stringprep_table_row stringprep_rfc3454_B_3[];   /* case folding, no NFKC */
extern const stringprep_table_row stringprep_rfc3454_C_1_1[]; /* ASCII space */
extern const stringprep_table_row stringprep_rfc3454_C_1_2[]; /* non-ASCII spaces */
extern const stringprep_table_row stringprep_rfc3454_C_2_1[]; /* ASCII controls */
extern const stringprep_table_row stringprep_rfc3454_C_2_2[]; /* non-ASCII controls */
extern const stringprep_table_row stringprep_rfc3454_C_3[];   /* private use */
extern const stringprep_table_row stringprep_rfc3454_C_4[];   /* non-characters */
extern const stringprep_table_row stringprep_rfc3454_C_5[];   /* surrogate codes */
extern const stringprep_table_row stringprep_rfc3454_C_6[];   /* not for plain text */
extern const stringprep_table_row stringprep_rfc3454_C_7[];   /* not canonical */
extern const stringprep_table_row stringprep_rfc3454_C_8[];   /* display/deprecated */
extern const stringprep_table_row stringprep_rfc3454_C_9[];   /* tagging */
extern const stringprep_table_row stringprep_rfc3454_D_1[];   /* bidi R and AL */
extern const stringprep_table_row stringprep_rfc3454_D_2[];   /* bidi L */
extern const stringprep_table_row stringprep_xmpp_nodeprep_prohibit[];
extern const stringprep_table_row stringprep_iscsi_prohibit[];
extern const stringprep_table_row stringprep_saslprep_space_map[];

/* ---- Profiles -------------------------------------------------------------------- */

extern const stringprep_profile_step stringprep_nameprep[];
extern const stringprep_profile_step stringprep_kerberos5[];
extern const stringprep_profile_step stringprep_xmpp_nodeprep[];
extern const stringprep_profile_step stringprep_xmpp_resourceprep[];
extern const stringprep_profile_step stringprep_plain[];
extern const stringprep_profile_step stringprep_trace[];
extern const stringprep_profile_step stringprep_saslprep[];
extern const stringprep_profile_step stringprep_iscsi[];

/* "Nameprep", "KRBprep", "Nodeprep", "Resourceprep", "plain", "trace", "SASLprep",
   "ISCSIprep" and "iSCSI", ended by a null name. */
extern const stringprep_profile_entry stringprep_profiles[];

/* ---- Preparation ------------------------------------------------------------------ */

/* Prepares *len code points in place in a buffer of maxucs4len code points.  On success
   *len is the prepared length; on failure it is unchanged but the buffer may hold the
   effect of the steps before the failing one. */
stringprep_rc stringprep_4i(uint32_t *ucs4, size_t *len, size_t maxucs4len, int flags,
                            const stringprep_profile_step *profile);

/* As stringprep_4i for a zero-terminated string; the capacity counts the terminator. */
stringprep_rc stringprep_4zi(uint32_t *ucs4, size_t maxucs4len, int flags,
                             const stringprep_profile_step *profile);

/* Prepares zero-terminated UTF-8 in place; maxlen counts bytes with the terminator.  The
   buffer is written only on success. */
stringprep_rc stringprep(char *in, size_t maxlen, int flags,
                         const stringprep_profile_step *profile);

/* Prepares UTF-8 with the named profile into a new block stored in *out (untouched on
   failure). */
stringprep_rc stringprep_profile(const char *in, char **out, const char *profile, int flags);

/* Constant English text of a stringprep_rc value; "Unknown error" for other values. */
const char *stringprep_strerror(int rc);

/* ---- Locale charset ----------------------------------------------------------------
   The locale's charset is the value of the environment variable CHARSET, read on every
   call, or "ASCII" when it is unset or empty.  Conversions return new zero-terminated
   blocks, or null with errno set. */

const char *stringprep_locale_charset(void);
char *stringprep_convert(const char *str, const char *to_codeset, const char *from_codeset);
char *stringprep_locale_to_utf8(const char *str);
char *stringprep_utf8_to_locale(const char *str);

/* ---- Version ---------------------------------------------------------------------- */

/* The library's version text when req_version is null or not newer than it, else null. */
const char *stringprep_check_version(const char *req_version);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_STRINGPREP_H */
