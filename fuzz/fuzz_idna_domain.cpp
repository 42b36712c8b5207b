// SPDX-License-Identifier: MIT
// Whole domain names in every encoding: the UTF-8 and locale variants agree with the
// UCS-4 functions they wrap, ToASCII of a name is its own ToASCII, ToUnicode of a name is
// ToUnicode of each of its labels joined by full stops, and failures leave the result
// pointer as the interface promises.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"

namespace {

using xnprep_test::CodePoints;

// A pointer value no call may leave behind: a result, or null after a failure.
template <typename T>
T *untouched() {
  static T marker;
  return &marker;
}

struct Ascii {
  idna_rc rc;
  std::string text;
};

Ascii to_ascii_4z(const CodePoints &name, int flags) {
  CodePoints terminated = name;
  terminated.push_back(0);
  char *out = untouched<char>();
  const idna_rc rc = idna_to_ascii_4z(terminated.data(), &out, flags);
  if (rc != IDNA_SUCCESS) {
    FUZZ_CHECK(out == nullptr);
    return {rc, {}};
  }
  return {rc, xnprep_test::take_string(out)};
}

void check_to_ascii(const std::string &utf8, int flags) {
  char *out = untouched<char>();
  const idna_rc rc = idna_to_ascii_8z(utf8.c_str(), &out, flags);
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(utf8.c_str(), -1, nullptr);
  if (ucs4 == nullptr) {
    FUZZ_CHECK(rc == IDNA_ICONV_ERROR && out == nullptr);
    return;
  }
  const CodePoints name = xnprep_test::take_code_points(ucs4);
  const Ascii expected = to_ascii_4z(name, flags);
  FUZZ_CHECK(rc == expected.rc);
  if (rc != IDNA_SUCCESS) {
    FUZZ_CHECK(out == nullptr);
    return;
  }
  const std::string ascii = xnprep_test::take_string(out);
  FUZZ_CHECK(ascii == expected.text);

  // Every label of the result is ASCII of at most 63 bytes, and converting it again
  // changes nothing.
  std::size_t label = 0, full_stops = 0, separators = 0;
  for (const char c : ascii) {
    FUZZ_CHECK(static_cast<unsigned char>(c) <= 0x7F);
    label = c == '.' ? 0 : label + 1;
    full_stops += c == '.';
    FUZZ_CHECK(label <= 63);
  }
  for (const std::uint32_t c : name) separators += xnprep_test::is_label_separator(c);
  FUZZ_CHECK(full_stops >= separators);
  // Nameprep may map a character of a label to text with a full stop (U+33C7 SQUARE CO
  // becomes "co."), which then separates labels of the result: such a result is not its
  // own ToASCII.
  if (full_stops > separators) return;
  const Ascii again = to_ascii_4z(CodePoints(ascii.begin(), ascii.end()), flags);
  FUZZ_CHECK(again.rc == IDNA_SUCCESS && again.text == ascii);
}

// ToUnicode of every label, each given the room its own code points take, joined by
// full stops.  Counting full stops instead would not do: an ACE label that Nameprep maps
// to text with a full stop (U+33C7 SQUARE CO becomes "co.") decodes to a label holding one.
CodePoints labelwise_to_unicode(const CodePoints &name, int flags) {
  CodePoints joined;
  auto start = name.begin();
  while (true) {
    const auto end = std::find_if(start, name.end(), xnprep_test::is_label_separator);
    const std::size_t label_length = static_cast<std::size_t>(end - start);
    CodePoints label(start, end);
    label.push_back(0);  // never a null pointer, even for an empty label
    CodePoints converted(label_length + 1);
    std::size_t length = label_length;
    idna_to_unicode_44i(label.data(), label_length, converted.data(), &length, flags);
    joined.insert(joined.end(), converted.begin(),
                  converted.begin() + static_cast<std::ptrdiff_t>(length));
    if (end == name.end()) return joined;
    joined.push_back('.');
    start = end + 1;
  }
}

void check_to_unicode(const std::string &utf8, int flags) {
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(utf8.c_str(), -1, nullptr);
  std::uint32_t *out4 = untouched<std::uint32_t>();
  const idna_rc rc = idna_to_unicode_8z4z(utf8.c_str(), &out4, flags);
  char *out8 = untouched<char>();
  const idna_rc rc8 = idna_to_unicode_8z8z(utf8.c_str(), &out8, flags);
  if (ucs4 == nullptr) {
    FUZZ_CHECK(rc == IDNA_ICONV_ERROR && out4 == nullptr);
    FUZZ_CHECK(rc8 == IDNA_ICONV_ERROR && out8 == nullptr);
    return;
  }
  const CodePoints name = xnprep_test::take_code_points(ucs4);
  FUZZ_CHECK(rc == IDNA_SUCCESS && rc8 == IDNA_SUCCESS);
  const CodePoints unicode = xnprep_test::take_code_points(out4);
  const std::string unicode8 = xnprep_test::take_string(out8);

  FUZZ_CHECK(unicode == labelwise_to_unicode(name, flags));

  std::uint32_t *back = stringprep_utf8_to_ucs4(unicode8.c_str(), -1, nullptr);
  FUZZ_CHECK(back != nullptr && xnprep_test::take_code_points(back) == unicode);
}

// The locale variants with CHARSET naming UTF-8 pass the name through unchanged, so they
// must agree with the UTF-8 variants.
void check_locale(const std::string &utf8, int flags) {
  setenv("CHARSET", "UTF-8", 1);
  char *by_locale = untouched<char>();
  char *by_utf8 = untouched<char>();
  const idna_rc rc = idna_to_ascii_lz(utf8.c_str(), &by_locale, flags);
  FUZZ_CHECK(rc == idna_to_ascii_8z(utf8.c_str(), &by_utf8, flags));
  if (rc == IDNA_SUCCESS)
    FUZZ_CHECK(xnprep_test::take_string(by_locale) == xnprep_test::take_string(by_utf8));

  by_locale = untouched<char>();
  by_utf8 = untouched<char>();
  const idna_rc rc_unicode = idna_to_unicode_lzlz(utf8.c_str(), &by_locale, flags);
  const idna_rc rc_unicode8 = idna_to_unicode_8zlz(utf8.c_str(), &by_utf8, flags);
  FUZZ_CHECK(rc_unicode == rc_unicode8);
  if (rc_unicode == IDNA_SUCCESS) {
    FUZZ_CHECK(xnprep_test::take_string(by_locale) == xnprep_test::take_string(by_utf8));
  } else {
    FUZZ_CHECK(by_locale == nullptr && by_utf8 == nullptr);
  }

  // In ASCII, a name that needs non-ASCII output cannot be written: the final conversion
  // fails and leaves null.
  setenv("CHARSET", "ASCII", 1);
  char *ascii_out = untouched<char>();
  const idna_rc rc_ascii = idna_to_unicode_8zlz(utf8.c_str(), &ascii_out, flags);
  if (rc_ascii == IDNA_SUCCESS) {
    for (const char c : xnprep_test::take_string(ascii_out))
      FUZZ_CHECK(static_cast<unsigned char>(c) <= 0x7F);
  } else {
    FUZZ_CHECK(rc_ascii == IDNA_ICONV_ERROR);
    FUZZ_CHECK(ascii_out == nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const int flags = input.byte() & 3;
  const std::string text = input.rest();
  const std::string utf8(text.c_str());
  check_to_ascii(utf8, flags);
  check_to_unicode(utf8, flags);
  check_locale(utf8, flags);

  // The UCS-4 entry points take any code point, 0x80000000 and above included.
  const CodePoints name = xnprep_test::up_to_zero(fuzz::lenient_code_points_of(text));
  const Ascii ascii = to_ascii_4z(name, flags);
  std::size_t separators = 0, full_stops = 0;
  for (const std::uint32_t c : name) separators += xnprep_test::is_label_separator(c);
  for (const char c : ascii.text) full_stops += c == '.';
  if (ascii.rc == IDNA_SUCCESS && full_stops == separators) {
    const Ascii again = to_ascii_4z(CodePoints(ascii.text.begin(), ascii.text.end()), flags);
    FUZZ_CHECK(again.rc == IDNA_SUCCESS && again.text == ascii.text);
  }
  CodePoints terminated = name;
  terminated.push_back(0);
  std::uint32_t *unicode = untouched<std::uint32_t>();
  FUZZ_CHECK(idna_to_unicode_4z4z(terminated.data(), &unicode, flags) == IDNA_SUCCESS);
  FUZZ_CHECK(xnprep_test::take_code_points(unicode) == labelwise_to_unicode(name, flags));
  return 0;
}
