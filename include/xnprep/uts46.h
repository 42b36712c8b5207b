/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: Unicode IDNA Compatibility Processing (UTS #46) and the IDNA2008 registration
   checks (RFC 5891 section 4, RFC 5892, RFC 5893), on current Unicode data.

   Every function here is thread-safe and keeps no state between calls.  Inputs are UTF-8
   with an explicit length in bytes: a zero byte inside is the code point U+0000, which
   processing records as disallowed (V7) although the mapping table lists it as valid,
   since a zero-terminated result could not carry it; and ill-formed UTF-8 (overlong forms,
   surrogates, values above U+10FFFF, truncated sequences) is refused, never repaired.  An input
   pointer may be null only when its length is 0.  Results are new zero-terminated blocks
   allocated with malloc, released with free or idna_free. */
#ifndef XNPREP_UTS46_H
#define XNPREP_UTS46_H

#include <stddef.h>
#include <stdint.h>

#include <xnprep/release.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- UTS #46 processing ------------------------------------------------------------- */

/** Options, bit flags; other bits are ignored.  Each check is done only when its flag is
   set, and the status codes it would record are never recorded without it. */
enum {
  /** Deprecated Transitional processing: map U+00DF, U+03C2, U+200C and U+200D (and
     U+1E9E to "ss") as IDNA2003 did, instead of keeping them. */
  XNPREP_UTS46_TRANSITIONAL = 0x01,
  /** No label may have "--" in its 3rd and 4th positions or start or end with "-"
     (V2, V3); without it, a decoded label may not start with "xn--" (V4). */
  XNPREP_UTS46_CHECK_HYPHENS = 0x02,
  /** The RFC 5893 Bidi rule on every label of a name holding right-to-left text (B1-B6). */
  XNPREP_UTS46_CHECK_BIDI = 0x04,
  /** The RFC 5892 contextual rules for U+200C and U+200D (C1, C2). */
  XNPREP_UTS46_CHECK_JOINERS = 0x08,
  /** ASCII limited to a-z, 0-9 and "-" after mapping and normalization (U1). */
  XNPREP_UTS46_USE_STD3_ASCII_RULES = 0x10,
  /** ToASCII only: the name 1 to 253 code points without a final ".", each label, the
     empty root label included, 1 to 63 (A4_1, A4_2). */
  XNPREP_UTS46_VERIFY_DNS_LENGTH = 0x20,
  /** An "xn--" label that is not valid Punycode is kept as it is and not checked, instead
     of recording P4. */
  XNPREP_UTS46_IGNORE_INVALID_PUNYCODE = 0x40
};

/** The settings of the conformance file IdnaTestV2.txt, for lookups that want every check:
   hyphens, Bidi, joiners, STD3 rules and DNS lengths, Nontransitional. */
#define XNPREP_UTS46_STRICT                                                            \
  (XNPREP_UTS46_CHECK_HYPHENS | XNPREP_UTS46_CHECK_BIDI | XNPREP_UTS46_CHECK_JOINERS | \
   XNPREP_UTS46_USE_STD3_ASCII_RULES | XNPREP_UTS46_VERIFY_DNS_LENGTH)

/** The URL Standard's "domain to ASCII" with beStrict false, as browsers resolve host
   names: Bidi and joiners only, Nontransitional. */
#define XNPREP_UTS46_WHATWG (XNPREP_UTS46_CHECK_BIDI | XNPREP_UTS46_CHECK_JOINERS)

/** The status codes processing records, one bit each, named as in IdnaTestV2.txt:
   X(code name, bit number).  P1 and V8 belong to older versions of UTS #46 and are never
   recorded with the current data, and V5 (a label holding U+002E) cannot occur after the
   name is split at every U+002E. */
#define XNPREP_UTS46_STATUS_CODES(X) \
  X(P1, 0)                           \
  X(P4, 1)                           \
  X(V1, 2)                           \
  X(V2, 3)                           \
  X(V3, 4)                           \
  X(V4, 5)                           \
  X(V5, 6)                           \
  X(V6, 7)                           \
  X(V7, 8)                           \
  X(V8, 9)                           \
  X(U1, 10)                          \
  X(A3, 11)                          \
  X(A4_1, 12)                        \
  X(A4_2, 13)                        \
  X(B1, 14)                          \
  X(B2, 15)                          \
  X(B3, 16)                          \
  X(B4, 17)                          \
  X(B5, 18)                          \
  X(B6, 19)                          \
  X(C1, 20)                          \
  X(C2, 21)                          \
  X(X4_2, 22)

/** XNPREP_UTS46_ERROR_P4 and so on: each status code's bit in an error set, as a mask
   (test with errors & XNPREP_UTS46_ERROR_B5); XNPREP_UTS46_ERROR_NONE is the empty set. */
#define XNPREP_UTS46_ERROR_MASK(name, bit) XNPREP_UTS46_ERROR_##name = 1 << (bit),
enum { XNPREP_UTS46_STATUS_CODES(XNPREP_UTS46_ERROR_MASK) XNPREP_UTS46_ERROR_NONE = 0 };
#undef XNPREP_UTS46_ERROR_MASK

/** Result codes of the two processing functions. */
typedef enum {
  XNPREP_UTS46_SUCCESS = 0,
  XNPREP_UTS46_ERRORS_RECORDED = 1,
  XNPREP_UTS46_INVALID_UTF8 = 2,
  XNPREP_UTS46_MALLOC_ERROR = 201
} xnprep_uts46_rc;

/** Every xnprep_uts46_rc value as X(code, text), text being what xnprep_uts46_strerror
   gives it. */
#define XNPREP_UTS46_CODES(X)                                           \
  X(XNPREP_UTS46_SUCCESS, "Success")                                    \
  X(XNPREP_UTS46_ERRORS_RECORDED, "UTS #46 processing recorded errors") \
  X(XNPREP_UTS46_INVALID_UTF8, "Input is not valid UTF-8")              \
  X(XNPREP_UTS46_MALLOC_ERROR, "Cannot allocate memory")

/** UTS #46 ToASCII (section 4.2) of the domain name input[0, length) with the options
   `flags`.  On XNPREP_UTS46_SUCCESS *output receives a new zero-terminated ASCII string
   (release with free or idna_free): the name in lower case, non-ASCII labels in their
   "xn--" form, labels joined by "."; it may be empty when VERIFY_DNS_LENGTH is not set.
   On any other result *output is set to null: XNPREP_UTS46_ERRORS_RECORDED when
   processing recorded a status code, XNPREP_UTS46_INVALID_UTF8 when the input is not
   UTF-8, XNPREP_UTS46_MALLOC_ERROR when memory runs out.  When `errors` is not null it
   receives the set of every status code recorded (0 when none is, or when the input was
   refused before processing).  output must not be null (that is undefined); a null input
   with a non-zero length gives XNPREP_UTS46_INVALID_UTF8. */
int xnprep_uts46_to_ascii(const char *input, size_t length, char **output, int flags,
                          uint64_t *errors);

/** UTS #46 ToUnicode (section 4.3): as xnprep_uts46_to_ascii, but *output receives the
   processed name as zero-terminated UTF-8 (labels decoded from "xn--" form, mapped and
   normalized, joined by ".") both on XNPREP_UTS46_SUCCESS and on
   XNPREP_UTS46_ERRORS_RECORDED, as the standard asks; null only on the other results.
   VERIFY_DNS_LENGTH does not apply; an empty label other than a final one records X4_2.
   An output holding U+0000 (from input that did, which records V7) ends at it for
   callers that read it as a C string. */
int xnprep_uts46_to_unicode(const char *input, size_t length, char **output, int flags,
                            uint64_t *errors);

/** The version of the Unicode and IDNA data behind UTS #46 processing and the IDNA2008
   checks, e.g. "17.0.0"; a constant string. */
const char *xnprep_uts46_unicode_version(void);

/** The name of the status code whose bit is `error_bit` (a set holding exactly one code,
   e.g. XNPREP_UTS46_ERROR_B5 gives "B5"); null for an empty set, a
   set of several codes, or a bit no code has.  A constant string. */
const char *xnprep_uts46_error_name(uint64_t error_bit);

/** Constant English text of an xnprep_uts46_rc value; "Unknown error" for other values. */
const char *xnprep_uts46_strerror(int rc);

/* ---- IDNA2008 registration checks --------------------------------------------------- */

/** Result codes of the IDNA2008 checks: the rule that failed first. */
typedef enum {
  XNPREP_IDNA2008_SUCCESS = 0,
  XNPREP_IDNA2008_EMPTY_LABEL = 1,
  XNPREP_IDNA2008_LABEL_TOO_LONG = 2,
  XNPREP_IDNA2008_NAME_TOO_LONG = 3,
  XNPREP_IDNA2008_INVALID_ACE = 4,
  XNPREP_IDNA2008_NOT_NFC = 5,
  XNPREP_IDNA2008_HYPHEN_3_4 = 6,
  XNPREP_IDNA2008_LEADING_HYPHEN = 7,
  XNPREP_IDNA2008_TRAILING_HYPHEN = 8,
  XNPREP_IDNA2008_LEADING_COMBINING_MARK = 9,
  XNPREP_IDNA2008_DISALLOWED = 10,
  XNPREP_IDNA2008_UNASSIGNED = 11,
  XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER = 12,
  XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER = 13,
  XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT = 14,
  XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA = 15,
  XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH = 16,
  XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM = 17,
  XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT = 18,
  XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS = 19,
  XNPREP_IDNA2008_CONTEXTO_EXTENDED_ARABIC_INDIC_DIGITS = 20,
  XNPREP_IDNA2008_BIDI_RULE_1 = 21,
  XNPREP_IDNA2008_BIDI_RULE_2 = 22,
  XNPREP_IDNA2008_BIDI_RULE_3 = 23,
  XNPREP_IDNA2008_BIDI_RULE_4 = 24,
  XNPREP_IDNA2008_BIDI_RULE_5 = 25,
  XNPREP_IDNA2008_BIDI_RULE_6 = 26,
  XNPREP_IDNA2008_INVALID_UTF8 = 27,
  XNPREP_IDNA2008_MALLOC_ERROR = 201
} xnprep_idna2008_rc;

/** Every xnprep_idna2008_rc value as X(code, text), text being what
   xnprep_idna2008_strerror gives it. */
#define XNPREP_IDNA2008_CODES(X)                                                                \
  X(XNPREP_IDNA2008_SUCCESS, "Success")                                                         \
  X(XNPREP_IDNA2008_EMPTY_LABEL, "Empty label")                                                 \
  X(XNPREP_IDNA2008_LABEL_TOO_LONG, "A-label longer than 63 bytes")                             \
  X(XNPREP_IDNA2008_NAME_TOO_LONG, "Domain name longer than 253 bytes in A-label form")         \
  X(XNPREP_IDNA2008_INVALID_ACE, "Invalid A-label (not lower-case Punycode of a U-label)")      \
  X(XNPREP_IDNA2008_NOT_NFC, "Label not in Normalization Form C")                               \
  X(XNPREP_IDNA2008_HYPHEN_3_4, "Hyphen-minus in both the 3rd and 4th positions")               \
  X(XNPREP_IDNA2008_LEADING_HYPHEN, "Label begins with a hyphen-minus")                         \
  X(XNPREP_IDNA2008_TRAILING_HYPHEN, "Label ends with a hyphen-minus")                          \
  X(XNPREP_IDNA2008_LEADING_COMBINING_MARK, "Label begins with a combining mark")               \
  X(XNPREP_IDNA2008_DISALLOWED, "DISALLOWED code point")                                        \
  X(XNPREP_IDNA2008_UNASSIGNED, "UNASSIGNED code point")                                        \
  X(XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER, "ZERO WIDTH NON-JOINER out of context")     \
  X(XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_JOINER, "ZERO WIDTH JOINER out of context")             \
  X(XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, "MIDDLE DOT not between two 'l'")                      \
  X(XNPREP_IDNA2008_CONTEXTO_GREEK_KERAIA, "GREEK LOWER NUMERAL SIGN not before Greek")         \
  X(XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH, "HEBREW PUNCTUATION GERESH not after Hebrew")       \
  X(XNPREP_IDNA2008_CONTEXTO_HEBREW_GERSHAYIM, "HEBREW PUNCTUATION GERSHAYIM not after Hebrew") \
  X(XNPREP_IDNA2008_CONTEXTO_KATAKANA_MIDDLE_DOT,                                               \
    "KATAKANA MIDDLE DOT without Hiragana, Katakana or Han")                                    \
  X(XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS,                                               \
    "ARABIC-INDIC DIGIT mixed with EXTENDED ARABIC-INDIC DIGITS")                               \
  X(XNPREP_IDNA2008_CONTEXTO_EXTENDED_ARABIC_INDIC_DIGITS,                                      \
    "EXTENDED ARABIC-INDIC DIGIT mixed with ARABIC-INDIC DIGITS")                               \
  X(XNPREP_IDNA2008_BIDI_RULE_1, "Bidi rule 1: label must start with L, R or AL")               \
  X(XNPREP_IDNA2008_BIDI_RULE_2, "Bidi rule 2: character not allowed in an RTL label")          \
  X(XNPREP_IDNA2008_BIDI_RULE_3, "Bidi rule 3: RTL label must end with R, AL, EN or AN")        \
  X(XNPREP_IDNA2008_BIDI_RULE_4, "Bidi rule 4: EN and AN together in an RTL label")             \
  X(XNPREP_IDNA2008_BIDI_RULE_5, "Bidi rule 5: character not allowed in an LTR label")          \
  X(XNPREP_IDNA2008_BIDI_RULE_6, "Bidi rule 6: LTR label must end with L or EN")                \
  X(XNPREP_IDNA2008_INVALID_UTF8, "Input is not valid UTF-8")                                   \
  X(XNPREP_IDNA2008_MALLOC_ERROR, "Cannot allocate memory")

/** Checks one label against the IDNA2008 registration rules (RFC 5891 section 4), with
   no mapping: a U-label, or an A-label ("xn--" in any case), which must then be the
   lower-case Punycode form of a valid U-label and is checked through it.  Returns
   XNPREP_IDNA2008_SUCCESS or the rule that failed.  When `position` is not null it
   receives, on a rule failure, the offset in code points of the offending code point
   (of the decoded U-label for an A-label; 0 for rules about the whole label); on success
   or on INVALID_UTF8 and MALLOC_ERROR it is left alone.  A null label with a non-zero
   length is XNPREP_IDNA2008_INVALID_UTF8. */
int xnprep_idna2008_check_label(const char *label, size_t length, size_t *position);

/** Checks a domain name label by label, split at "." only (no other full stop is a
   separator without mapping); one final "." is allowed.  The Bidi rule applies to every
   label once any label holds right-to-left text (RFC 5893 section 1.4), and the name
   must be at most 253 bytes in A-label form, the final "." excluded.  `position`
   counts code points from the start of the name.  A null name with a non-zero length is
   XNPREP_IDNA2008_INVALID_UTF8. */
int xnprep_idna2008_check_name(const char *name, size_t length, size_t *position);

/** Constant English text of an xnprep_idna2008_rc value; "Unknown error" for other values. */
const char *xnprep_idna2008_strerror(int rc);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_UTS46_H */
