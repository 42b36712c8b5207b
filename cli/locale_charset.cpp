// SPDX-License-Identifier: MIT
#include "locale_charset.hpp"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include <xnprep/xnprep.hpp>

namespace xnprep::cli {

namespace {

// The printable ASCII characters and the line feed.
std::string ascii_probe() {
  std::string text;
  for (char c = ' '; c <= '~'; ++c) text += c;
  return text + '\n';
}

// Whether the probe converts from `from` to `to` as itself; errno of a failed conversion
// in `error`.
bool converts_to_itself(const std::string &probe, const char *to, const char *from, int &error) {
  errno = 0;
  const unique_block<char> converted(::stringprep_convert(probe.c_str(), to, from));
  error = errno;
  return converted != nullptr && probe == converted.get();
}

}  // namespace

std::string prepare_locale_charset() {
  const char *source = "CHARSET";
  const char *set = std::getenv("CHARSET");
  if (set == nullptr || *set == '\0') {
    std::setlocale(LC_ALL, "");
    setenv("CHARSET", nl_langinfo(CODESET), 1);
    source = "the locale";
  }
  const std::string charset = ::stringprep_locale_charset();
  const std::string probe = ascii_probe();
  int error = 0;
  if (converts_to_itself(probe, charset.c_str(), "UTF-8", error) &&
      converts_to_itself(probe, "UTF-8", charset.c_str(), error))
    return "";
  if (error == EINVAL) return "the charset '" + charset + "' of " + source + " is unknown to iconv";
  return "the charset '" + charset + "' of " + source +
         " is not ASCII-compatible (ASCII text does not convert to itself)";
}

}  // namespace xnprep::cli
