// SPDX-License-Identifier: MIT
// The docstrings of the module's functions; the first lines give inspect.signature the
// signature of each.
#ifndef XNPREP_PYTHON_DOCSTRINGS_HPP
#define XNPREP_PYTHON_DOCSTRINGS_HPP

#include "python_ref.hpp"

// The keyword part shared by the IDNA2003 signatures below; the '*' makes both keywords
// keyword-only, as the '$' in idna_function's format strings does, and their order follows
// idna_keywords.
#define XNPREP_IDNA_KEYWORDS "*, allow_unassigned=False, use_std3_ascii_rules=False"
// The values shown here are only text: uts46_function takes its real defaults from a default
// uts46::options, so a change there must be copied here by hand. The names and their order follow
// uts46_ascii_keywords and uts46_unicode_keywords.
#define XNPREP_UTS46_KEYWORDS                                                        \
  "*, transitional=False, check_hyphens=True, check_bidi=True, check_joiners=True, " \
  "use_std3_ascii_rules=True"
// Appended to each bulk docstring after its own line. The three errors= values are the ones
// parse_failed_items reads into FailedItems none, returned and raised.
#define XNPREP_MANY_DOC                                                                   \
  "Returns a list in the order of the items: the result of each, or for an item that\n"   \
  "fails None (errors='none', the default), its exception object (errors='return'), or\n" \
  "the call raises the first failure (errors='raise').  An item with a lone surrogate\n"  \
  "fails with its UnicodeEncodeError; an item that is not a str raises TypeError.  The\n" \
  "items are converted in chunks with the GIL released, so threads run in parallel."

namespace xnprep::python::docs {

// In each docstring, the first line followed by '--' and a blank line is the text signature.
// '$module' is left out of the signature that Python shows, and '/' makes name positional-only,
// matching the empty first entry of idna_keywords.
PyDoc_STRVAR(to_ascii, "to_ascii($module, name, /, " XNPREP_IDNA_KEYWORDS
                       ")\n--\n\n"
                       "IDNA2003 ToASCII (RFC 3490) of every label of a domain name.\n\n"
                       "Labels are separated by '.', U+3002, U+FF0E or U+FF61 and joined by "
                       "'.'.\n"
                       "allow_unassigned accepts code points unassigned in Unicode 3.2 (for "
                       "lookups only);\n"
                       "use_std3_ascii_rules allows only letters, digits and inner hyphens.  "
                       "Raises\n"
                       "IDNAError, whose label_index names the label that failed and, for\n"
                       "IDNA_STRINGPREP_ERROR, stringprep_code Nameprep's reason.");

// The U+0000 named here is what idna_name in operations.cpp refuses before calling the library,
// reported as IDNA_ICONV_ERROR.
PyDoc_STRVAR(to_unicode, "to_unicode($module, name, /, " XNPREP_IDNA_KEYWORDS
                         ")\n--\n\n"
                         "IDNA2003 ToUnicode (RFC 3490) of every label of a domain name.\n\n"
                         "A label that is not a valid ACE label stays as it is, so this "
                         "raises IDNAError\n"
                         "only for text the library cannot read (a U+0000).");

// The single-label functions go through code_points and xnprep::label_to_ascii, so no separator
// handling applies.
PyDoc_STRVAR(label_to_ascii, "label_to_ascii($module, label, /, " XNPREP_IDNA_KEYWORDS
                             ")\n--\n\n"
                             "IDNA2003 ToASCII of one label (no splitting at full stops).\n\n"
                             "Raises IDNAError; for IDNA_STRINGPREP_ERROR its stringprep_code "
                             "is Nameprep's\nreason.");

// The code names listed here are the library's idna_rc codes, which this binding returns unchanged
// as the error's code.
PyDoc_STRVAR(label_to_unicode, "label_to_unicode($module, label, /, " XNPREP_IDNA_KEYWORDS
                               ")\n--\n\n"
                               "IDNA2003 ToUnicode of one label.\n\n"
                               "Raises IDNAError when the label does not convert: "
                               "IDNA_NO_ACE_PREFIX for a label\n"
                               "without 'xn--', IDNA_PUNYCODE_ERROR, "
                               "IDNA_ROUNDTRIP_VERIFY_ERROR and so on.");

// The listed profile names are fixed text. prepare_function checks the profile against
// ::stringprep_profiles, and the module's profiles tuple is built from that same table, so the
// tuple is the list that is actually accepted.
PyDoc_STRVAR(prepare,
             "prepare($module, text, profile, /, *, allow_unassigned=False)\n--\n\n"
             "Stringprep (RFC 3454) of text with a named profile.\n\n"
             "profile is one of the names in xnprep.profiles: 'Nameprep', "
             "'KRBprep',\n'Nodeprep', 'Resourceprep', 'plain', 'trace', 'SASLprep', "
             "'ISCSIprep', 'iSCSI'.\n"
             "Code points unassigned in Unicode 3.2 are refused unless "
             "allow_unassigned is\n"
             "true (for queries only).  Raises StringprepError.");

// nfkc, like the other one-argument functions below, is bound as METH_O, so its only parameter is
// positional-only and it takes no keywords.
PyDoc_STRVAR(nfkc,
             "nfkc($module, text, /)\n--\n\n"
             "NFKC of text with the Unicode 3.2.0 data of Stringprep and IDNA2003.");

// Text that cannot be read as code points is reported as PUNYCODE_BAD_INPUT by punycode_encode in
// operations.cpp.
PyDoc_STRVAR(punycode_encode,
             "punycode_encode($module, text, /)\n--\n\n"
             "Punycode (RFC 3492) of text, without the 'xn--' prefix.  "
             "Raises PunycodeError.");

// The input is passed to xnprep::punycode_decode as UTF-8; the library's own check rejects any
// non-ASCII text it contains.
PyDoc_STRVAR(punycode_decode,
             "punycode_decode($module, text, /)\n--\n\n"
             "The text whose Punycode is the ASCII text given (without "
             "'xn--').\n\nRaises PunycodeError (PUNYCODE_BAD_INPUT for text "
             "beyond ASCII or a bad digit).");

// tld_get has no keyword arguments; its result or TLDError comes from xnprep::tld_get through
// result_of.
PyDoc_STRVAR(tld_get,
             "tld_get($module, name, /)\n--\n\n"
             "The top-level domain of a name in lower case: its last label when "
             "that is all\n"
             "ASCII letters after a full stop.  Raises TLDError (TLD_NO_TLD, "
             "TLD_NODATA).");

// tld_check passes the whole name to xnprep::tld_check; the only result on success is None,
// because the result is a result<void>.
PyDoc_STRVAR(tld_check,
             "tld_check($module, name, /)\n--\n\n"
             "Checks every code point of a name against the table of its TLD "
             "(built-in\n"
             "tables for 'fr' and 'no'; a TLD without a table permits "
             "everything).  Returns\n"
             "None, or raises TLDError whose position is the index of the first "
             "code point\nnot permitted.  Prepare the name (Nameprep) first.");

// pr29_check also returns a result<void>, so success gives None.
PyDoc_STRVAR(pr29_check,
             "pr29_check($module, text, /)\n--\n\n"
             "Returns None, or raises PR29Error (PR29_PROBLEM) when the text holds "
             "a sequence\n"
             "of Unicode PR#29 whose Unicode 3.2 NFKC is not stable.");

// Unlike the single functions above, the UTS #46 defaults enable the checks, because each parsed
// int starts from the library's default options.
PyDoc_STRVAR(uts46_to_ascii,
             "uts46_to_ascii($module, name, /, " XNPREP_UTS46_KEYWORDS
             ", verify_dns_length=True, ignore_invalid_punycode=False)\n--\n\n"
             "UTS #46 ToASCII (section 4.2) on current Unicode data.\n\n"
             "The defaults turn every check on, as IdnaTestV2.txt runs them "
             "(Nontransitional).\n"
             "Raises UTS46Error, whose uts46_errors holds the status codes recorded "
             "('B5', 'V6').");

// The processed name is kept in Outcome::output by uts46_to_unicode in operations.cpp, even when
// the call fails.
PyDoc_STRVAR(uts46_to_unicode,
             "uts46_to_unicode($module, name, /, " XNPREP_UTS46_KEYWORDS
             ", ignore_invalid_punycode=False)\n--\n\n"
             "UTS #46 ToUnicode (section 4.3) on current Unicode data.\n\n"
             "Raises UTS46Error when processing records status codes; its output still "
             "holds\nthe processed name, as ToUnicode always produces one.");

// idna2008_check takes only the name; it has no keywords, so its rules cannot be switched off.
PyDoc_STRVAR(idna2008_check,
             "idna2008_check($module, name, /)\n--\n\n"
             "Checks a domain name against the IDNA2008 registration rules "
             "(RFC 5891 section\n"
             "4, RFC 5892, RFC 5893), with no mapping, split at '.' only.  "
             "Returns None, or\n"
             "raises IDNA2008Error naming the first rule broken, with the "
             "position of its\ncode point.");

// Each bulk signature is its single function's signature plus errors='none' at the end, matching
// the last name of the keyword list and the trailing O in the format string.
PyDoc_STRVAR(to_ascii_many, "to_ascii_many($module, names, /, " XNPREP_IDNA_KEYWORDS
                            ", errors='none')\n--\n\n"
                            "to_ascii of every name of an iterable.\n\n" XNPREP_MANY_DOC);

// Bound to idna_function<to_unicode, true>, which uses the same flags as to_unicode.
PyDoc_STRVAR(to_unicode_many, "to_unicode_many($module, names, /, " XNPREP_IDNA_KEYWORDS
                              ", errors='none')\n--\n\n"
                              "to_unicode of every name of an iterable.\n\n" XNPREP_MANY_DOC);

// profile is positional-only and is checked once, before any of the texts are read.
PyDoc_STRVAR(prepare_many,
             "prepare_many($module, texts, profile, /, *, allow_unassigned=False, "
             "errors='none')\n--\n\n"
             "prepare of every text of an iterable with one profile.\n\n" XNPREP_MANY_DOC);

// The keyword order here must match uts46_ascii_keywords, because PyArg_ParseTupleAndKeywords
// pairs names with format units by position.
PyDoc_STRVAR(uts46_to_ascii_many,
             "uts46_to_ascii_many($module, names, /, " XNPREP_UTS46_KEYWORDS
             ", verify_dns_length=True, ignore_invalid_punycode=False, errors='none')\n--\n\n"
             "uts46_to_ascii of every name of an iterable.\n\n" XNPREP_MANY_DOC);

// A name with status codes fails in the bulk call because uts46_to_unicode turns them into a
// failed Outcome.
PyDoc_STRVAR(uts46_to_unicode_many,
             "uts46_to_unicode_many($module, names, /, " XNPREP_UTS46_KEYWORDS
             ", ignore_invalid_punycode=False, errors='none')\n--\n\n"
             "uts46_to_unicode of every name of an iterable; a name with status codes "
             "fails.\n\n" XNPREP_MANY_DOC);

// Used as the module's m_doc in the PyModuleDef named definition.
PyDoc_STRVAR(module,
             "The xnprep library: IDNA2003, Punycode, Stringprep, NFKC, TLD and PR#29\n"
             "checks, UTS #46 and the IDNA2008 checks.  Import the package xnprep, "
             "not this module.");

}  // namespace xnprep::python::docs

#endif  // XNPREP_PYTHON_DOCSTRINGS_HPP
