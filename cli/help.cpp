// SPDX-License-Identifier: MIT
#include "help.hpp"

namespace xnprep::cli {

namespace {

// The general help, which help_text returns for "" and for any topic it does not know. As a raw
// string it starts at "Usage" with no leading newline and ends with the newline before the closing
// delimiter; its lines stay under 80 columns. Its exit statuses 0 to 3 are the four of ExitStatus,
// and its XNPREP_TOOL_ names include those the converters set (SURROGATE, CHARSET_TO_UTF8,
// UTF8_TO_CHARSET). A new tool code or status therefore belongs here too. The --jobs line repeats
// max_jobs, 1024.
constexpr std::string_view general_help = R"(Usage: xnprep COMMAND [OPTION...] [ITEM...]
       xnprep help [COMMAND]
Converts and checks internationalized domain names and strings.

Commands:
  to-ascii          domain names to their ASCII form (IDNA ToASCII, RFC 3490; with
                    --uts46 or --whatwg, UTS #46 ToASCII)
  to-unicode        domain names to Unicode (IDNA ToUnicode, RFC 3490; with
                    --uts46 or --whatwg, UTS #46 ToUnicode)
  prep              prepare strings with a Stringprep profile (RFC 3454)
  punycode encode   Punycode (RFC 3492) of strings
  punycode decode   strings of Punycode texts
  nfkc              NFKC normalization with the Unicode 3.2.0 data
  tld check         check names against the table of their top-level domain
  tld get           the top-level domain of names
  pr29              check strings for sequences whose NFKC is not stable (PR#29)
  idna2008 check    check names against the IDNA2008 registration rules (RFC 5891)
  help [COMMAND]    this help, or the help of a command

Options:
  -h, --help        this help; 'xnprep COMMAND --help' shows a command's help
      --version     the version, licence and Unicode versions of the data

Options of every command:
  -i, --with-input  print each item, a tab, then its result or why it failed
  -j, --jobs=N      convert standard input on N threads (default: one per
                    available core, at most 1024)
      --locale      text in the locale's charset instead of UTF-8
A long option may be abbreviated to any prefix that no other option shares.

Each ITEM is converted in turn; without ITEMs, standard input is read, one item
per line ("\n" or "\r\n"), in constant memory.  Every item gives exactly one line
on standard output, in order: its result, or an empty line when it fails.  A
failure also prints a line on standard error: the line (or argument) number,
the item, the name of the result code and the library's message, and any detail
in parentheses: for to-ascii the number of the label that fails (from 1) and,
when the label fails in Nameprep, Nameprep's code and message; a position; or
the UTS #46 status codes.  Positions count from 1: "at byte N" in text the tool
cannot read, "at character N" in characters (code points) for tld check and
idna2008 check, the characters that the C interface's errpos counts from 0.

With --jobs=N above 1, the default on a machine with more than one core,
standard input is cut into blocks of 512 KiB of whole lines that N threads
convert, and the results are written in the order of the lines: the same
output, the same lines on standard error and the same exit status as with
--jobs=1.  At most 2N blocks are in memory with their results (N MiB of input),
more only while a longer line goes through.  The results so far are written
whenever the tool waits for more input.  ITEMs given as arguments are converted
on one thread.

With --with-input each line is the item as read, a tab, and the result or the
symbolic name of the failure: the library's code (IDNA_INVALID_LENGTH), for a
name in which UTS #46 processing recorded status codes those codes as standard
error shows them (UTS46 [B5, B6]), or the tool's own name for what it refuses
before or after the library: XNPREP_TOOL_INVALID_UTF8, XNPREP_TOOL_ZERO_BYTE,
XNPREP_TOOL_LINE_BREAK (an argument holding one is shown escaped, \x0A),
XNPREP_TOOL_SURROGATE, XNPREP_TOOL_CHARSET_TO_UTF8, XNPREP_TOOL_UTF8_TO_CHARSET.
A result that reads like a code name is told apart by standard error.

Text is UTF-8.  With --locale it is in the charset named by the environment
variable CHARSET or, when CHARSET is unset or empty, in the charset of the
locale (LC_ALL, LC_CTYPE, LANG), which the tool passes on to the library through
CHARSET.  That charset must be known to iconv and ASCII-compatible (not UTF-16,
UTF-32, UTF-7 or EBCDIC), else the tool stops with a usage error.

Exit status:
  0  every item converted (or passed its check)
  1  some items failed; each still gave its line
  2  usage error: a wrong command line, or a charset that --locale cannot use
  3  standard input could not be read or standard output written
)";

// The to-ascii help. Its "UTS46 [B5, B6]" is the form Uts46Name writes into detail. Its two
// IDNA2003 options are the Settings flags that idna_flags turns into bits. The examples and the
// rules for combining options describe the command line and its results, so they have to change
// with them.
constexpr std::string_view to_ascii_help = R"(Usage: xnprep to-ascii [OPTION...] [NAME...]
Converts each domain name to its ASCII form with IDNA ToASCII (RFC 3490), label by
label; labels are separated by any of the full stops U+002E, U+3002, U+FF0E and
U+FF61, and the result uses ".".

With --uts46 or --whatwg it uses UTS #46 ToASCII instead, on the library's
current Unicode data: the name is mapped, normalized to NFC, split at the same
full stops and checked, and a name for which processing records any status code
fails; standard error shows the codes as IdnaTestV2.txt names them, e.g. UTS46
[B5, B6].

  xnprep to-ascii bücher.example                  prints xn--bcher-kva.example
  xnprep to-ascii --uts46 Faß.de                  prints xn--fa-hia.de
  xnprep to-ascii --uts46 --transitional Faß.de   prints fass.de

IDNA2003 options:
      --allow-unassigned         accept code points unassigned in Unicode 3.2
      --use-std3-ascii-rules     only letters, digits and inner hyphens in labels

UTS #46 options:
      --uts46                    every check, as the conformance file
                                 IdnaTestV2.txt runs them, Nontransitional
      --whatwg                   as the URL Standard's "domain to ASCII" (beStrict
                                 false): the Bidi and joiner checks only
      --transitional             deprecated Transitional processing: map ß, ς,
                                 ZWNJ and ZWJ as IDNA2003 did
      --no-check-hyphens         allow "--" in the 3rd and 4th positions and a
                                 leading or trailing "-" (V2, V3)
      --no-check-bidi            no RFC 5893 Bidi rule (B1-B6)
      --no-check-joiners         no RFC 5892 rules for ZWNJ and ZWJ (C1, C2)
      --no-std3-rules            any ASCII, not only a-z, 0-9 and "-" (U1)
      --no-verify-dns-length     no limits of 253 for the name and 1 to 63 for
                                 each label, the root label included (A4_1, A4_2)
      --ignore-invalid-punycode  keep an "xn--" label that is not valid Punycode
                                 as it is, unchecked, instead of failing (P4)
The options after --whatwg adjust the processing that --uts46 or --whatwg
chose, and need one of them; they cannot go with the IDNA2003 options, nor
--uts46 with --whatwg.

Other options:
      --locale                   names in the locale's charset (CHARSET)
  -i, --with-input               each line: the item, a tab, the result or the
                                 failure's name
  -j, --jobs=N                   convert standard input on N threads (default:
                                 one per available core)
  -h, --help                     this help
      --version                  the version

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: its ASCII form, or an empty line when it fails (the
reason goes to standard error).  Exit status: 0 when every name converted, 1
when any failed, 2 for a usage error, 3 when input could not be read or output
written.
)";

// The to-unicode help. It says that IDNA2003 ToUnicode fails only on text it cannot read or write,
// which matches IdnaName asking for no explanation for this operation. Its UTS #46 paragraph
// matches Uts46Name failing on recorded codes even though a string is produced. Unlike to-ascii's
// list, it has no --no-verify-dns-length.
constexpr std::string_view to_unicode_help = R"(Usage: xnprep to-unicode [OPTION...] [NAME...]
Converts each domain name to Unicode with IDNA ToUnicode (RFC 3490), label by
label.  A label that is not a valid ACE label ("xn--" and Punycode that survives
the round trip through ToASCII) is kept as it is, as RFC 3490 prescribes, so
only text that cannot be read or written fails.

With --uts46 or --whatwg it uses UTS #46 ToUnicode instead, on the library's
current Unicode data: "xn--" labels are decoded, the name is mapped, normalized
to NFC and checked. UTS #46 always produces a name, but one for which processing
records any status code fails as in to-ascii: an empty line, and the codes on
standard error as IdnaTestV2.txt names them, e.g. UTS46 [B5, B6]. An empty label
other than a final one always fails (X4_2).

  xnprep to-unicode xn--bcher-kva.example     prints bücher.example
  xnprep to-unicode --uts46 xn--fa-hia.de     prints faß.de

IDNA2003 options:
      --allow-unassigned         accept code points unassigned in Unicode 3.2
      --use-std3-ascii-rules     apply the STD3 host-name rules in the round trip

UTS #46 options:
      --uts46                    every check, as the conformance file
                                 IdnaTestV2.txt runs them, Nontransitional
      --whatwg                   as the URL Standard's "domain to Unicode"
                                 (beStrict false): the Bidi and joiner checks only
      --transitional             deprecated Transitional processing: map ß, ς,
                                 ZWNJ and ZWJ as IDNA2003 did
      --no-check-hyphens         allow "--" in the 3rd and 4th positions and a
                                 leading or trailing "-" (V2, V3)
      --no-check-bidi            no RFC 5893 Bidi rule (B1-B6)
      --no-check-joiners         no RFC 5892 rules for ZWNJ and ZWJ (C1, C2)
      --no-std3-rules            any ASCII, not only a-z, 0-9 and "-" (U1)
      --ignore-invalid-punycode  keep an "xn--" label that is not valid Punycode
                                 as it is, unchecked, instead of failing (P4)
The options after --whatwg adjust the processing that --uts46 or --whatwg
chose, and need one of them; they cannot go with the IDNA2003 options, nor
--uts46 with --whatwg.

Other options:
      --locale                   names and results in the locale's charset
  -i, --with-input               each line: the item, a tab, the result or the
                                 failure's name
  -j, --jobs=N                   convert standard input on N threads (default:
                                 one per available core)
  -h, --help                     this help
      --version                  the version

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: its Unicode form, or an empty line when it fails (the
reason goes to standard error).  Exit status: 0 when every name converted, 1
when any failed, 2 for a usage error, 3 when input could not be read or output
written.
)";

// The prep help. --profile is marked required, and Prep passes Settings.profile unchanged to
// stringprep_profile. --allow-unassigned here is Prep's choice between STRINGPREP_NO_UNASSIGNED
// and no flag. There is no --use-std3-ascii-rules, which idna_flags alone reads.
constexpr std::string_view prep_help = R"(Usage: xnprep prep --profile NAME [OPTION...] [STRING...]
Prepares each string with a Stringprep profile (RFC 3454): mapping, NFKC with the
Unicode 3.2.0 data, prohibited code points and the bidirectional rule.

  xnprep prep --profile Nameprep Straße.Example   prints strasse.example
  xnprep prep --profile Nodeprep Juliet           prints juliet

Profiles: Nameprep, KRBprep, Nodeprep, Resourceprep, plain, trace, SASLprep,
ISCSIprep, iSCSI (names are case-sensitive).

Options:
      --profile NAME          the profile (required)
      --allow-unassigned      accept code points unassigned in Unicode 3.2
      --locale                strings and results in the locale's charset
  -i, --with-input            each line: the item, a tab, the result or the
                              failure's name
  -j, --jobs=N                convert standard input on N threads (default:
                              one per available core)
  -h, --help                  this help
      --version               the version

Without STRINGs, standard input is read, one string per line.  Each string gives
one line on standard output: the prepared string, or an empty line when it fails
(the reason goes to standard error).  Exit status: 0 when every string was
prepared, 1 when any failed, 2 for a usage error, 3 when input could not be read
or output written.
)";

// The punycode help is one text for both subcommands, since help_text is keyed on the first
// command word. Items are bare Punycode, and PunycodeDecode hands the item's bytes to
// punycode_decode as they are.
constexpr std::string_view punycode_help = R"(Usage: xnprep punycode encode [OPTION...] [STRING...]
       xnprep punycode decode [OPTION...] [PUNYCODE...]
Encodes strings with Punycode (RFC 3492), or decodes Punycode texts.  The texts
are bare Punycode, without the "xn--" prefix of an ACE label.

  xnprep punycode encode bücher     prints bcher-kva
  xnprep punycode decode bcher-kva  prints bücher

Options:
      --locale                strings in the locale's charset (CHARSET)
  -i, --with-input            each line: the item, a tab, the result or the
                              failure's name
  -j, --jobs=N                convert standard input on N threads (default:
                              one per available core)
  -h, --help                  this help
      --version               the version

Without arguments, standard input is read, one item per line.  Each item gives
one line on standard output: its conversion, or an empty line when it fails (the
reason goes to standard error).  Exit status: 0 when every item converted, 1
when any failed, 2 for a usage error, 3 when input could not be read or output
written.
)";

// The nfkc help. Its example shows compatibility characters decomposed, and this text names the
// Unicode 3.2.0 data of the normalizer that Nfkc calls, stringprep_utf8_nfkc_normalize.
constexpr std::string_view nfkc_help = R"(Usage: xnprep nfkc [OPTION...] [STRING...]
Normalizes each string to Unicode Normalization Form KC with the Unicode 3.2.0
data that Stringprep and IDNA use.

  xnprep nfkc 'ﬁ½'     prints fi1⁄2

Options:
      --locale                strings and results in the locale's charset
  -i, --with-input            each line: the item, a tab, the result or the
                              failure's name
  -j, --jobs=N                convert standard input on N threads (default:
                              one per available core)
  -h, --help                  this help
      --version               the version

Without STRINGs, standard input is read, one string per line.  Each string gives
one line on standard output: its normalization, or an empty line when it fails
(the reason goes to standard error).  Exit status: 0 when every string was
normalized, 1 when any failed, 2 for a usage error, 3 when input could not be
read or output written.
)";

// The tld help, one text for check and get. The positions it promises, counted from 1 in code
// points and also with --locale, are TldCheck's position + 1 from tld_check_8z or tld_check_lz.
// Its echo of passing names is succeed_with_echo.
constexpr std::string_view tld_help = R"(Usage: xnprep tld check [OPTION...] [NAME...]
       xnprep tld get [OPTION...] [NAME...]
check: checks that every code point of a name is permitted under its top-level
domain, for the domains with a table ("fr" and "no"); other names pass.  Letters
must be small, as Nameprep leaves them.  A name that passes is printed as it is.
get: prints the top-level domain of a name in small letters.  A name that check
refuses gives the position of the first character not permitted, counted in
characters (code points) from 1, the same characters that the C interface's
errpos counts from 0, also with --locale.

  xnprep tld check 'élève.fr'     prints élève.fr
  xnprep tld get www.Example.COM  prints com

Options:
      --locale                names in the locale's charset (CHARSET)
  -i, --with-input            each line: the item, a tab, the result or the
                              failure's name
  -j, --jobs=N                convert standard input on N threads (default:
                              one per available core)
  -h, --help                  this help
      --version               the version

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: the result, or an empty line when it fails (the reason
goes to standard error).  Exit status: 0 when every name passed, 1 when any
failed, 2 for a usage error, 3 when input could not be read or output written.
)";

// The pr29 help. A passing string is printed as it is, which is Pr29's echo, and a failing one
// gives an empty line.
constexpr std::string_view pr29_help = R"(Usage: xnprep pr29 [OPTION...] [STRING...]
Checks each string for the sequences of Unicode PR#29 (a starter, combining marks,
then a character that composes with the starter), whose NFKC under Unicode 3.2 is
not stable.  A string without such a sequence is printed as it is.

Options:
      --locale                strings in the locale's charset (CHARSET)
  -i, --with-input            each line: the item, a tab, the result or the
                              failure's name
  -j, --jobs=N                convert standard input on N threads (default:
                              one per available core)
  -h, --help                  this help
      --version               the version

Without STRINGs, standard input is read, one string per line.  Each string gives
one line on standard output: the string, or an empty line when it holds such a
sequence or cannot be read (the reason goes to standard error).  Exit status: 0
when every string passed, 1 when any failed, 2 for a usage error, 3 when input
could not be read or output written.
)";

// The idna2008 help. The "(at character 1)" of its failing example is the detail Idna2008Check
// writes from the error's position plus 1; in "Faß.de" that is the capital F. Passing names are
// echoed. The list of rules describes the library's checks, so it has to follow them when they
// change.
constexpr std::string_view idna2008_help = R"(Usage: xnprep idna2008 check [OPTION...] [NAME...]
Checks each domain name against the IDNA2008 registration rules (RFC 5891
section 4, RFC 5892, RFC 5893) on the library's current Unicode data, with no
mapping. The name is split at "." only, and one final "." is allowed. Each label
is a U-label, or an A-label ("xn--") that must be the lower-case Punycode of one
and is checked through it: not empty, in NFC, no DISALLOWED or UNASSIGNED code
point, no "--" in the 3rd and 4th positions, no leading or trailing "-", no
leading combining mark, every contextual rule of RFC 5892 Appendix A met, the
Bidi rule on every label once any label holds right-to-left text, and at most 63
bytes in A-label form; the whole name at most 253. A name that passes is printed
as it is; one that fails gives the first rule broken and the position of the
code point (counted from 1 in the name) on standard error.

  xnprep idna2008 check faß.de    prints faß.de
  xnprep idna2008 check Faß.de    fails: DISALLOWED code point (at character 1)

Options:
      --locale                names in the locale's charset (CHARSET)
  -i, --with-input            each line: the item, a tab, the result or the
                              failure's name
  -j, --jobs=N                convert standard input on N threads (default:
                              one per available core)
  -h, --help                  this help
      --version               the version

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: the name, or an empty line when it fails (the reason
goes to standard error).  Exit status: 0 when every name passed, 1 when any
failed, 2 for a usage error, 3 when input could not be read or output written.
)";

}  // namespace

// topic is the first command word, as ParsedCommandLine.help_topic holds it. Matching is exact and
// case-sensitive, so "TO-ASCII" gets the general help. The returned view points at a constexpr
// string with static storage, so it stays valid for the whole run.
std::string_view help_text(std::string_view topic) {
  if (topic == "to-ascii") return to_ascii_help;
  if (topic == "to-unicode") return to_unicode_help;
  if (topic == "prep") return prep_help;
  // One text serves both "punycode encode" and "punycode decode".
  if (topic == "punycode") return punycode_help;
  if (topic == "nfkc") return nfkc_help;
  // Likewise, one text serves both "tld check" and "tld get".
  if (topic == "tld") return tld_help;
  if (topic == "pr29") return pr29_help;
  if (topic == "idna2008") return idna2008_help;
  // "" and any unknown word end up here, so a misspelled topic gets the general help, not an
  // error.
  return general_help;
}

}  // namespace xnprep::cli
