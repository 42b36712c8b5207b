// SPDX-License-Identifier: MIT
// The charset of --locale.  The library reads the charset only from the environment
// variable CHARSET; when that is unset or empty, the tool takes the charset of the user's
// locale (LC_ALL, LC_CTYPE, LANG) and passes it on through CHARSET for its own process.
#ifndef XNPREP_CLI_LOCALE_CHARSET_HPP
#define XNPREP_CLI_LOCALE_CHARSET_HPP

#include <string>

namespace xnprep::cli {

// Settles CHARSET as above and checks that the tool can use the charset: iconv knows it,
// and it is ASCII-compatible (the printable ASCII characters and the line feed stand for
// themselves, as the tool's line-by-line reading and writing need; not so in UTF-16,
// UTF-32, UTF-7 or EBCDIC).  Returns what is wrong, naming the charset, or "".
std::string prepare_locale_charset();

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_LOCALE_CHARSET_HPP
