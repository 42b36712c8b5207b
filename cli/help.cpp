#include "help.hpp"

namespace xnprep::cli {

namespace {

constexpr std::string_view general_help = R"(Usage: xnprep COMMAND [OPTION...] [ITEM...]
Converts and checks internationalized domain names and strings.

Commands:
  to-ascii          domain names to their ASCII form (IDNA ToASCII, RFC 3490)
  to-unicode        domain names to Unicode (IDNA ToUnicode, RFC 3490)
  prep              prepare strings with a Stringprep profile (RFC 3454)
  punycode encode   Punycode (RFC 3492) of strings
  punycode decode   strings of Punycode texts
  nfkc              NFKC normalization with the Unicode 3.2.0 data
  tld check         check names against the table of their top-level domain
  tld get           the top-level domain of names
  pr29              check strings for sequences whose NFKC is not stable (PR#29)

Options:
  -h, --help        this help; 'xnprep COMMAND --help' shows a command's help
      --version     the library's version

Each ITEM is converted in turn; without ITEMs, standard input is read, one item
per line ("\n" or "\r\n"), in constant memory.  Every item gives exactly one line
on standard output, in order: its result, or an empty line when it fails.  A
failure also prints a line on standard error: the line (or argument) number,
the item, the name of the result code and the library's message.  Text is UTF-8;
with --locale it is in the charset named by the environment variable CHARSET.

Exit status: 0 when every item succeeded, 1 when any failed, 2 for a usage error.
)";

constexpr std::string_view to_ascii_help = R"(Usage: xnprep to-ascii [OPTION...] [NAME...]
Converts each domain name to its ASCII form with IDNA ToASCII (RFC 3490), label by
label; labels are separated by any of the full stops U+002E, U+3002, U+FF0E and
U+FF61, and the result uses ".".

  xnprep to-ascii bücher.example        prints xn--bcher-kva.example

Options:
      --allow-unassigned      accept code points unassigned in Unicode 3.2
      --use-std3-ascii-rules  only letters, digits and inner hyphens in labels
      --locale                names in the charset named by CHARSET
  -h, --help                  this help

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: its ASCII form, or an empty line when it fails (the
reason goes to standard error).  Exit status: 0 when every name converted, 1 when
any failed, 2 for a usage error.
)";

constexpr std::string_view to_unicode_help = R"(Usage: xnprep to-unicode [OPTION...] [NAME...]
Converts each domain name to Unicode with IDNA ToUnicode (RFC 3490), label by
label.  A label that is not a valid ACE label ("xn--" and Punycode that survives
the round trip through ToASCII) is kept as it is, as RFC 3490 prescribes, so
only text that cannot be read or written fails.

  xnprep to-unicode xn--bcher-kva.example     prints bücher.example

Options:
      --allow-unassigned      accept code points unassigned in Unicode 3.2
      --use-std3-ascii-rules  apply the STD3 host-name rules in the round trip
      --locale                names, and results, in the charset named by CHARSET
  -h, --help                  this help

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: its Unicode form, or an empty line when it fails (the
reason goes to standard error).  Exit status: 0 when every name converted, 1 when
any failed, 2 for a usage error.
)";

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
      --locale                strings, and results, in the charset named by CHARSET
  -h, --help                  this help

Without STRINGs, standard input is read, one string per line.  Each string gives
one line on standard output: the prepared string, or an empty line when it fails
(the reason goes to standard error).  Exit status: 0 when every string was
prepared, 1 when any failed, 2 for a usage error.
)";

constexpr std::string_view punycode_help = R"(Usage: xnprep punycode encode [OPTION...] [STRING...]
       xnprep punycode decode [OPTION...] [PUNYCODE...]
Encodes strings with Punycode (RFC 3492), or decodes Punycode texts.  The texts
are bare Punycode, without the "xn--" prefix of an ACE label.

  xnprep punycode encode bücher     prints bcher-kva
  xnprep punycode decode bcher-kva  prints bücher

Options:
      --locale                strings in the charset named by CHARSET
  -h, --help                  this help

Without arguments, standard input is read, one item per line.  Each item gives
one line on standard output: its conversion, or an empty line when it fails (the
reason goes to standard error).  Exit status: 0 when every item converted, 1 when
any failed, 2 for a usage error.
)";

constexpr std::string_view nfkc_help = R"(Usage: xnprep nfkc [OPTION...] [STRING...]
Normalizes each string to Unicode Normalization Form KC with the Unicode 3.2.0
data that Stringprep and IDNA use.

  xnprep nfkc 'ﬁ½'     prints fi1⁄2

Options:
      --locale                strings, and results, in the charset named by CHARSET
  -h, --help                  this help

Without STRINGs, standard input is read, one string per line.  Each string gives
one line on standard output: its normalization, or an empty line when it fails
(the reason goes to standard error).  Exit status: 0 when every string was
normalized, 1 when any failed, 2 for a usage error.
)";

constexpr std::string_view tld_help = R"(Usage: xnprep tld check [OPTION...] [NAME...]
       xnprep tld get [OPTION...] [NAME...]
check: checks that every code point of a name is permitted under its top-level
domain, for the domains with a table ("fr" and "no"); other names pass.  Letters
must be small, as Nameprep leaves them.  A name that passes is printed as it is.
get: prints the top-level domain of a name in small letters.

  xnprep tld check 'élève.fr'     prints élève.fr
  xnprep tld get www.Example.COM  prints com

Options:
      --locale                names in the charset named by CHARSET
  -h, --help                  this help

Without NAMEs, standard input is read, one name per line.  Each name gives one
line on standard output: the result, or an empty line when it fails (the reason
goes to standard error).  Exit status: 0 when every name passed, 1 when any
failed, 2 for a usage error.
)";

constexpr std::string_view pr29_help = R"(Usage: xnprep pr29 [OPTION...] [STRING...]
Checks each string for the sequences of Unicode PR#29 (a starter, combining marks,
then a character that composes with the starter), whose NFKC under Unicode 3.2 is
not stable.  A string without such a sequence is printed as it is.

Options:
      --locale                strings in the charset named by CHARSET
  -h, --help                  this help

Without STRINGs, standard input is read, one string per line.  Each string gives
one line on standard output: the string, or an empty line when it holds such a
sequence or cannot be read (the reason goes to standard error).  Exit status: 0
when every string passed, 1 when any failed, 2 for a usage error.
)";

}  // namespace

std::string_view help_text(std::string_view topic) {
  if (topic == "to-ascii") return to_ascii_help;
  if (topic == "to-unicode") return to_unicode_help;
  if (topic == "prep") return prep_help;
  if (topic == "punycode") return punycode_help;
  if (topic == "nfkc") return nfkc_help;
  if (topic == "tld") return tld_help;
  if (topic == "pr29") return pr29_help;
  return general_help;
}

}  // namespace xnprep::cli
