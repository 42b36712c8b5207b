// SPDX-License-Identifier: MIT
// The charset layer: conversions between charsets the fuzzer picks (stateful, multi-byte
// and wide ones among them, and a name iconv does not know), the locale conversions under
// several CHARSET values, and round trips through encodings that keep zero bytes out.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "unicode/utf8.hpp"

namespace {

const char *const charsets[] = {
    "UTF-8",    "utf-8",   "ASCII",  "ISO-8859-1", "ISO-8859-15",     "UTF-16",
    "UTF-16LE", "UCS-4",   "UTF-32", "UTF-7",      "ISO-2022-JP",     "SHIFT_JIS",
    "EUC-JP",   "GB18030", "KOI8-R", "CP1252",     "no-such-charset",
};

// A conversion gives a zero-terminated block or null with errno set.
bool convert(const std::string &text, const char *to, const char *from, std::string *out) {
  errno = 0;
  char *result = stringprep_convert(text.c_str(), to, from);
  if (result == nullptr) {
    FUZZ_CHECK(errno != 0);
    return false;
  }
  *out = xnprep_test::take_string(result);
  return true;
}

bool is_utf8(const std::string &text) {
  return xnprep::utf8_find_invalid(text.data(), text.size()) == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const char *to = charsets[input.byte() % std::size(charsets)];
  const char *from = charsets[input.byte() % std::size(charsets)];
  const std::string text(input.rest().c_str());

  std::string converted;
  const bool done = convert(text, to, from, &converted);
  // The empty string and equal names are copied without any check.
  if (text.empty() || std::strcmp(to, from) == 0) FUZZ_CHECK(done && converted == text);

  // Well-formed UTF-8 survives a trip through encodings without zero bytes: UTF-7, which
  // represents all of Unicode, and GB18030, whose iconv table refuses the two dozen
  // private-use code points (between U+E78D and U+E864) that later editions of the standard gave to
  // ordinary characters, so that only what it takes must come back.
  if (is_utf8(text)) {
    for (const char *middle : {"UTF-7", "GB18030"}) {
      std::string there, back;
      const bool taken = convert(text, middle, "UTF-8", &there);
      FUZZ_CHECK(taken || std::strcmp(middle, "GB18030") == 0);
      if (!taken) continue;
      FUZZ_CHECK(convert(there, "UTF-8", middle, &back));
      FUZZ_CHECK(back == text);
    }
  }

  // The locale conversions are the general one with CHARSET on one side.
  setenv("CHARSET", from, 1);
  FUZZ_CHECK(std::strcmp(stringprep_locale_charset(), from) == 0);
  std::string by_locale, by_name;
  const bool to_utf8 = convert(text, "UTF-8", from, &by_name);
  errno = 0;
  char *locale_result = stringprep_locale_to_utf8(text.c_str());
  FUZZ_CHECK((locale_result != nullptr) == to_utf8);
  if (locale_result != nullptr) FUZZ_CHECK(xnprep_test::take_string(locale_result) == by_name);
  const bool from_utf8 = convert(text, from, "UTF-8", &by_name);
  locale_result = stringprep_utf8_to_locale(text.c_str());
  FUZZ_CHECK((locale_result != nullptr) == from_utf8);
  if (locale_result != nullptr) FUZZ_CHECK(xnprep_test::take_string(locale_result) == by_name);
  unsetenv("CHARSET");
  FUZZ_CHECK(std::strcmp(stringprep_locale_charset(), "ASCII") == 0);
  return 0;
}
