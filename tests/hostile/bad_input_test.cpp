// SPDX-License-Identifier: MIT
// The catalogue of bad input against every entry point that accepts it: ill-formed UTF-8
// of every kind, code points from 0x80000000 up, empty strings, null pointers where the
// interface allows them, and buffers exactly one element too small.  Each gets its
// documented code; caller buffers are exactly as large as stated and followed by guard
// elements that must stay untouched (the sanitizer build also sees any access beyond).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <xnprep/xnprep.h>

#include "scoped_charset.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::ScopedCharset;

struct BadUtf8 {
  const char *kind;
  std::string bytes;
  // What iconv makes of it: a sequence cut off by the end of the input is dropped
  // (the prefix is converted); anything else is an invalid sequence.
  bool cut_at_end;
};

const BadUtf8 bad_utf8[] = {
    {"over-long two bytes", "\xC0\x80", false},
    {"over-long two bytes, largest", "\xC1\xBF", false},
    {"over-long three bytes", "\xE0\x80\x80", false},
    {"over-long three bytes, largest", "\xE0\x9F\xBF", false},
    {"over-long four bytes", "\xF0\x80\x80\x80", false},
    {"over-long four bytes, largest", "\xF0\x8F\xBF\xBF", false},
    {"high surrogate", "\xED\xA0\x80", false},
    {"low surrogate", "\xED\xBF\xBF", false},
    {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", false},
    {"U+110000", "\xF4\x90\x80\x80", false},
    {"first byte F5", "\xF5\x80\x80\x80", false},
    {"first byte F7", "\xF7\xBF\xBF\xBF", false},
    {"five-byte form", "\xF8\x88\x80\x80\x80", false},
    {"six-byte form", "\xFC\x84\x80\x80\x80\x80", false},
    {"six-byte form of 0x7FFFFFFF", "\xFD\xBF\xBF\xBF\xBF\xBF", false},
    {"byte FE", "\xFE", false},
    {"byte FF", "\xFF", false},
    {"stray continuation byte 80", "\x80", false},
    {"stray continuation byte BF", "\xBF", false},
    {"continuation byte after ASCII",
     "a\x80"
     "b",
     false},
    {"two-byte sequence cut off by a letter",
     "\xC3"
     "b",
     false},
    {"three-byte sequence cut off by a letter",
     "\xE2\x82"
     "b",
     false},
    {"four-byte sequence cut off by a letter",
     "\xF0\x9F\x98"
     "b",
     false},
    // The first bytes of U+3002 and U+FF0E, which the UTF-8 name functions look at for a
    // separator before the label is decoded.
    {"first bytes of U+3002 cut off by a letter",
     "\xE3\x80"
     "b",
     false},
    {"first byte of U+FF0E cut off by letters",
     "\xEF"
     "bc",
     false},
    {"first bytes of U+3002 cut off at the end", "\xE3\x80", true},
    {"two-byte sequence cut off at the end", "\xC3", true},
    {"three-byte sequence cut off at the end", "\xE2\x82", true},
    {"four-byte sequence cut off at the end", "\xF0\x9F\x98", true},
};

// Every bad sequence alone, and inside well-formed text on both sides.
std::vector<std::pair<std::string, std::string>> bad_texts() {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const BadUtf8 &bad : bad_utf8) {
    texts.emplace_back(bad.kind, bad.bytes);
    texts.emplace_back(std::string(bad.kind) + " after text",
                       "B\xC3\xBC"
                       "cher." +
                           bad.bytes);
    if (!bad.cut_at_end)
      texts.emplace_back(std::string(bad.kind) + " within text", "ab" + bad.bytes + "cd.fr");
  }
  return texts;
}

// A pointer value that a call must leave where it is.
template <typename T>
T *marker() {
  static T value;
  return &value;
}

TEST(BadInput, IllFormedUtf8IsRefusedByEveryUtf8EntryPoint) {
  const ScopedCharset charset("UTF-8");
  for (const auto &[kind, text] : bad_texts()) {
    SCOPED_TRACE(kind);
    std::size_t count = 77;
    EXPECT_EQ(stringprep_utf8_to_ucs4(text.c_str(), -1, &count), nullptr);
    EXPECT_EQ(stringprep_utf8_to_ucs4(text.c_str(), static_cast<ssize_t>(text.size()), &count),
              nullptr);
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(stringprep_utf8_nfkc_normalize(text.c_str(), -1), nullptr);

    std::vector<char> buffer(text.c_str(), text.c_str() + text.size() + 1);
    buffer.resize(text.size() + 64, '#');
    const std::vector<char> before = buffer;
    EXPECT_EQ(stringprep(buffer.data(), buffer.size(), 0, stringprep_nameprep),
              STRINGPREP_ICONV_ERROR);
    EXPECT_EQ(buffer, before);
    char *prepared = marker<char>();
    EXPECT_EQ(stringprep_profile(text.c_str(), &prepared, "SASLprep", 0), STRINGPREP_ICONV_ERROR);
    EXPECT_EQ(prepared, nullptr);

    // The locale variants with CHARSET naming UTF-8 copy the text unchecked, then refuse it
    // in the UTF-8 step; the result pointer is null throughout.
    using Idna8 = idna_rc (*)(const char *, char **, int);
    for (const Idna8 convert : {idna_to_ascii_8z, idna_to_ascii_lz, idna_to_unicode_8z8z,
                                idna_to_unicode_8zlz, idna_to_unicode_lzlz}) {
      char *out = marker<char>();
      EXPECT_EQ(convert(text.c_str(), &out, 0), IDNA_ICONV_ERROR);
      EXPECT_EQ(out, nullptr);
    }
    std::uint32_t *out4 = marker<std::uint32_t>();
    EXPECT_EQ(idna_to_unicode_8z4z(text.c_str(), &out4, 0), IDNA_ICONV_ERROR);
    EXPECT_EQ(out4, nullptr);

    // The UTF-8 TLD check reports a failed conversion as no memory.
    std::size_t errpos = 77;
    EXPECT_EQ(tld_check_8z(text.c_str(), &errpos, nullptr), TLD_MALLOC_ERROR);
    EXPECT_EQ(tld_check_lz(text.c_str(), &errpos, nullptr), TLD_MALLOC_ERROR);
    EXPECT_EQ(errpos, 77u);
    EXPECT_EQ(pr29_8z(text.c_str()), PR29_STRINGPREP_ERROR);

    // UTS #46 refuses the input before processing, whatever the flags, and records
    // nothing; a sequence cut off at the end is not repaired either.
    for (const auto convert : {xnprep_uts46_to_ascii, xnprep_uts46_to_unicode}) {
      for (const int flags :
           {0, XNPREP_UTS46_STRICT, XNPREP_UTS46_WHATWG | XNPREP_UTS46_TRANSITIONAL,
            int{XNPREP_UTS46_IGNORE_INVALID_PUNYCODE}}) {
        char *out = marker<char>();
        std::uint64_t errors = 77;
        EXPECT_EQ(convert(text.data(), text.size(), &out, flags, &errors),
                  XNPREP_UTS46_INVALID_UTF8);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(errors, 0u);
      }
    }
  }
}

// UTS #46 input has an explicit length: a zero byte is a code point like any other, so
// what follows it is read and checked, and a length that cuts a sequence short cuts it.
TEST(BadInput, Uts46ReadsTheWholeLengthGiven) {
  const std::string hidden("a\0\xC3", 3);
  const std::string umlaut = "\xC3\xBC";
  for (const auto convert : {xnprep_uts46_to_ascii, xnprep_uts46_to_unicode}) {
    char *out = marker<char>();
    EXPECT_EQ(convert(hidden.data(), hidden.size(), &out, 0, nullptr), XNPREP_UTS46_INVALID_UTF8);
    EXPECT_EQ(out, nullptr);
    out = marker<char>();
    EXPECT_EQ(convert(umlaut.data(), 1, &out, 0, nullptr), XNPREP_UTS46_INVALID_UTF8);
    EXPECT_EQ(out, nullptr);
  }

  // U+0000 is recorded as disallowed (V7), with the STD3 rules also as U1: ToUnicode's
  // output holds it (and ends there for C-string readers), ToASCII gives none.
  const std::string zero("a\0b", 3);
  for (const int flags : {0, int{XNPREP_UTS46_USE_STD3_ASCII_RULES}}) {
    const std::uint64_t expected = XNPREP_UTS46_ERROR_V7 | (flags != 0 ? XNPREP_UTS46_ERROR_U1 : 0);
    std::uint64_t errors = 0;
    char *unicode = nullptr;
    ASSERT_EQ(xnprep_uts46_to_unicode(zero.data(), zero.size(), &unicode, flags, &errors),
              XNPREP_UTS46_ERRORS_RECORDED);
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(std::string(unicode, 3), zero);
    std::free(unicode);
    char *ascii = marker<char>();
    EXPECT_EQ(xnprep_uts46_to_ascii(zero.data(), zero.size(), &ascii, flags, &errors),
              XNPREP_UTS46_ERRORS_RECORDED);
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(ascii, nullptr);
  }

  // The largest code point and a noncharacter are well-formed UTF-8: processed, and
  // disallowed (V7).
  for (const std::string text : {"\xF4\x8F\xBF\xBF", "a\xEF\xBF\xBE"}) {
    std::uint64_t errors = 0;
    char *unicode = nullptr;
    EXPECT_EQ(xnprep_uts46_to_unicode(text.data(), text.size(), &unicode, 0, &errors),
              XNPREP_UTS46_ERRORS_RECORDED);
    EXPECT_EQ(errors, XNPREP_UTS46_ERROR_V7);
    EXPECT_EQ(unicode, text);
    std::free(unicode);
  }
}

TEST(BadInput, IllFormedUtf8IsRefusedByIconvUnlessCutOffAtTheEnd) {
  const ScopedCharset charset("ISO-8859-1");
  for (const BadUtf8 &bad : bad_utf8) {
    SCOPED_TRACE(bad.kind);
    for (const std::string &text : {bad.bytes, "ab" + bad.bytes}) {
      errno = 0;
      char *utf16 = stringprep_convert(text.c_str(), "UTF-16LE", "UTF-8");
      char *latin1 = stringprep_utf8_to_locale(text.c_str());
      if (bad.cut_at_end) {
        // The incomplete tail is dropped and the rest converted.
        ASSERT_NE(utf16, nullptr);
        ASSERT_NE(latin1, nullptr);
        EXPECT_EQ(std::string(latin1), text.substr(0, text.size() - bad.bytes.size()));
      } else {
        EXPECT_EQ(utf16, nullptr);
        EXPECT_EQ(latin1, nullptr);
        EXPECT_EQ(errno, EILSEQ);
      }
      std::free(utf16);
      std::free(latin1);
    }
  }
}

// The code points that UTF-8 cannot carry, alone and after a label.
const CodePoints unrepresentable[] = {
    {0x80000000}, {0xFFFFFFFF}, {'a', 'b', 0xFEDCBA98}, {0xE9, 0x80000001, 'c'}};

TEST(BadInput, CodePointsFrom0x80000000Up) {
  for (const CodePoints &input : unrepresentable) {
    SCOPED_TRACE(testing::PrintToString(input));
    std::size_t bad_index = 0;
    while (input[bad_index] < 0x80000000) ++bad_index;

    std::size_t read = 77, written = 77;
    EXPECT_EQ(
        stringprep_ucs4_to_utf8(input.data(), static_cast<ssize_t>(input.size()), &read, &written),
        nullptr);
    EXPECT_EQ(read, bad_index);
    EXPECT_EQ(written, 77u);
    EXPECT_EQ(stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size())),
              nullptr);
    char six[6];
    EXPECT_EQ(stringprep_unichar_to_utf8(input[bad_index], six), 6);
    EXPECT_EQ(static_cast<unsigned char>(six[0]) & 0xFE, 0xFE);

    // A profile with normalization fails there; one without lets the value through.
    CodePoints buffer = input;
    buffer.resize(input.size() + 8);
    std::size_t length = input.size();
    EXPECT_EQ(stringprep_4i(buffer.data(), &length, buffer.size(), 0, stringprep_nameprep),
              STRINGPREP_NFKC_FAILED);
    EXPECT_EQ(length, input.size());
    EXPECT_EQ(stringprep_4i(buffer.data(), &length, buffer.size(), 0, stringprep_plain),
              STRINGPREP_OK);

    std::size_t encoded = 64;
    char punycode[64];
    EXPECT_EQ(punycode_encode(input.size(), input.data(), nullptr, &encoded, punycode),
              PUNYCODE_BAD_INPUT);
    EXPECT_EQ(encoded, 64u);

    // ToASCII cannot convert the label to UTF-8 for Nameprep, which it reports as no
    // memory; ToUnicode hands the label back; ToUnicode of a name keeps it.
    char ascii[64];
    EXPECT_EQ(idna_to_ascii_4i(input.data(), input.size(), ascii, 0), IDNA_MALLOC_ERROR);
    CodePoints unicode(input.size() + 1);
    std::size_t unicode_length = unicode.size();
    EXPECT_EQ(idna_to_unicode_44i(input.data(), input.size(), unicode.data(), &unicode_length, 0),
              IDNA_MALLOC_ERROR);
    EXPECT_EQ(unicode_length, input.size());
    EXPECT_TRUE(std::equal(input.begin(), input.end(), unicode.begin()));
    CodePoints terminated = input;
    terminated.push_back(0);
    char *name = marker<char>();
    EXPECT_EQ(idna_to_ascii_4z(terminated.data(), &name, 0), IDNA_MALLOC_ERROR);
    EXPECT_EQ(name, nullptr);
    std::uint32_t *name4 = nullptr;
    ASSERT_EQ(idna_to_unicode_4z4z(terminated.data(), &name4, 0), IDNA_SUCCESS);
    EXPECT_TRUE(std::equal(input.begin(), input.end(), name4));
    std::free(name4);

    // No TLD table permits them; a name without a table passes.
    CodePoints under_fr = input;
    for (const char c : std::string(".fr")) under_fr.push_back(static_cast<unsigned char>(c));
    std::size_t errpos = 77;
    EXPECT_EQ(tld_check_4(under_fr.data(), under_fr.size(), &errpos, nullptr), TLD_INVALID);
    EXPECT_EQ(errpos, bad_index);
    EXPECT_EQ(tld_check_4(input.data(), input.size(), &errpos, nullptr), TLD_SUCCESS);
    EXPECT_EQ(pr29_4(input.data(), input.size()), PR29_SUCCESS);
  }
}

TEST(BadInput, EmptyStrings) {
  std::size_t count = 77;
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4("", -1, &count);
  ASSERT_NE(ucs4, nullptr);
  EXPECT_EQ(ucs4[0], 0u);
  EXPECT_EQ(count, 0u);
  std::free(ucs4);
  const std::uint32_t nothing[] = {0};
  char *utf8 = stringprep_ucs4_to_utf8(nothing, -1, nullptr, nullptr);
  EXPECT_STREQ(utf8, "");
  std::free(utf8);
  utf8 = stringprep_utf8_nfkc_normalize("", -1);
  EXPECT_STREQ(utf8, "");
  std::free(utf8);
  ucs4 = stringprep_ucs4_nfkc_normalize(nothing, 0);
  ASSERT_NE(ucs4, nullptr);
  EXPECT_EQ(ucs4[0], 0u);
  std::free(ucs4);

  for (const stringprep_profile_entry *entry = stringprep_profiles; entry->name; ++entry) {
    SCOPED_TRACE(entry->name);
    char buffer[1] = {0};
    EXPECT_EQ(stringprep(buffer, 1, 0, entry->steps), STRINGPREP_OK);
    // No room even for the terminator.
    EXPECT_EQ(stringprep(buffer, 0, 0, entry->steps), STRINGPREP_TOO_SMALL_BUFFER);
    char *out = nullptr;
    ASSERT_EQ(stringprep_profile("", &out, entry->name, 0), STRINGPREP_OK);
    EXPECT_STREQ(out, "");
    std::free(out);
  }
  EXPECT_EQ(stringprep_profile("", marker<char *>(), "", 0), STRINGPREP_UNKNOWN_PROFILE);

  std::size_t length = 5;
  EXPECT_EQ(punycode_encode(0, nothing, nullptr, &length, nullptr), PUNYCODE_SUCCESS);
  EXPECT_EQ(length, 0u);
  length = 5;
  EXPECT_EQ(punycode_decode(0, "", &length, nullptr, nullptr), PUNYCODE_SUCCESS);
  EXPECT_EQ(length, 0u);

  char label[64];
  EXPECT_EQ(idna_to_ascii_4i(nothing, 0, label, 0), IDNA_INVALID_LENGTH);
  std::uint32_t out[4] = {9, 9, 9, 9};
  length = 4;
  EXPECT_EQ(idna_to_unicode_44i(nothing, 0, out, &length, 0), IDNA_NO_ACE_PREFIX);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(out[0], 9u);
  {
    const ScopedCharset charset("ASCII");
    using Idna8 = idna_rc (*)(const char *, char **, int);
    for (const Idna8 convert : {idna_to_ascii_8z, idna_to_ascii_lz, idna_to_unicode_8z8z,
                                idna_to_unicode_8zlz, idna_to_unicode_lzlz}) {
      char *name = nullptr;
      ASSERT_EQ(convert("", &name, 0), IDNA_SUCCESS);
      EXPECT_STREQ(name, "");
      std::free(name);
    }
  }

  char *tld = marker<char>();
  EXPECT_EQ(tld_get_z("", &tld), TLD_NODATA);
  EXPECT_EQ(tld, nullptr);
  std::size_t errpos = 77;
  EXPECT_EQ(tld_check_8z("", &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(errpos, 0u);
  EXPECT_EQ(tld_check_4t(nothing, 0, &errpos, tld_default_table("fr", nullptr)), TLD_SUCCESS);
  EXPECT_EQ(pr29_8z(""), PR29_SUCCESS);
  // UTS #46: the empty name is an empty label, an error in ToUnicode; ToASCII gives the
  // empty name unless DNS lengths are checked.
  for (const char *empty : {static_cast<const char *>(nullptr), ""}) {
    std::uint64_t errors = 0;
    char *name = marker<char>();
    EXPECT_EQ(xnprep_uts46_to_unicode(empty, 0, &name, 0, &errors), XNPREP_UTS46_ERRORS_RECORDED);
    EXPECT_EQ(errors, XNPREP_UTS46_ERROR_X4_2);
    EXPECT_STREQ(name, "");
    std::free(name);
    name = marker<char>();
    EXPECT_EQ(xnprep_uts46_to_ascii(empty, 0, &name, 0, &errors), XNPREP_UTS46_SUCCESS);
    EXPECT_EQ(errors, 0u);
    EXPECT_STREQ(name, "");
    std::free(name);
    name = marker<char>();
    EXPECT_EQ(xnprep_uts46_to_ascii(empty, 0, &name, XNPREP_UTS46_STRICT, &errors),
              XNPREP_UTS46_ERRORS_RECORDED);
    EXPECT_EQ(errors, XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2);
    EXPECT_EQ(name, nullptr);
  }

  char *converted = stringprep_convert("", "no-such-charset", "UTF-8");
  EXPECT_STREQ(converted, "");
  std::free(converted);
}

TEST(BadInput, NullPointersWhereTheInterfaceAllowsThem) {
  errno = EILSEQ;
  idna_free(nullptr);
  EXPECT_EQ(errno, EILSEQ);
  EXPECT_STREQ(stringprep_check_version(nullptr), "1.38");
  EXPECT_EQ(stringprep_unichar_to_utf8(0x10FFFF, nullptr), 4);

  // Optional counts, on success and on failure.
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4("a", -1, nullptr);
  std::free(ucs4);
  const std::uint32_t big[] = {'a', 0x80000000, 0};
  EXPECT_EQ(stringprep_ucs4_to_utf8(big, -1, nullptr, nullptr), nullptr);

  // An empty label may come as a null pointer.
  char label[64];
  EXPECT_EQ(idna_to_ascii_4i(nullptr, 0, label, 0), IDNA_INVALID_LENGTH);
  std::uint32_t out[2] = {9, 9};
  std::size_t length = 2;
  EXPECT_EQ(idna_to_unicode_44i(nullptr, 0, out, &length, 0), IDNA_NO_ACE_PREFIX);
  EXPECT_EQ(length, 0u);
  length = 3;
  EXPECT_EQ(punycode_encode(0, nullptr, nullptr, &length, nullptr), PUNYCODE_SUCCESS);
  EXPECT_EQ(punycode_decode(0, nullptr, &length, nullptr, nullptr), PUNYCODE_SUCCESS);
  EXPECT_EQ(pr29_4(nullptr, 0), PR29_SUCCESS);
  // So may empty UTF-8 text of a given length.
  std::size_t items = 9;
  std::uint32_t *no_code_points = stringprep_utf8_to_ucs4(nullptr, 0, &items);
  ASSERT_NE(no_code_points, nullptr);
  EXPECT_EQ(no_code_points[0], 0u);
  EXPECT_EQ(items, 0u);
  std::free(no_code_points);
  char *no_text = stringprep_utf8_nfkc_normalize(nullptr, 0);
  EXPECT_STREQ(no_text, "");
  std::free(no_text);
  length = 0;
  EXPECT_EQ(stringprep_4i(nullptr, &length, 0, 0, stringprep_plain), STRINGPREP_OK);

  // TLD checking: a null input is missing data; a null table or list restricts nothing.
  EXPECT_EQ(tld_get_table(nullptr, nullptr), nullptr);
  EXPECT_EQ(tld_get_table("fr", nullptr), nullptr);
  EXPECT_EQ(tld_default_table(nullptr, nullptr), nullptr);
  char *tld = marker<char>();
  EXPECT_EQ(tld_get_4(nullptr, 42, &tld), TLD_NODATA);
  EXPECT_EQ(tld, nullptr);
  tld = marker<char>();
  EXPECT_EQ(tld_get_4z(nullptr, &tld), TLD_NODATA);
  EXPECT_EQ(tld, nullptr);
  tld = marker<char>();
  EXPECT_EQ(tld_get_z(nullptr, &tld), TLD_NODATA);
  EXPECT_EQ(tld, nullptr);
  std::size_t errpos = 77;
  EXPECT_EQ(tld_check_4t(nullptr, 0, &errpos, tld_default_table("fr", nullptr)), TLD_SUCCESS);
  EXPECT_EQ(tld_check_4t(nullptr, 42, &errpos, nullptr), TLD_SUCCESS);
  EXPECT_EQ(tld_check_4tz(nullptr, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(tld_check_4z(nullptr, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(tld_check_8z(nullptr, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(tld_check_lz(nullptr, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(errpos, 77u);
  EXPECT_EQ(tld_check_4(nullptr, 5, &errpos, nullptr), TLD_NODATA);
  EXPECT_EQ(errpos, 0u);
  const std::uint32_t name[] = {0xE9, '.', 'f', 'r', 0};
  EXPECT_EQ(tld_check_4z(name, nullptr, nullptr), TLD_SUCCESS);
  EXPECT_EQ(tld_check_8z("\xC2\xAA.fr", nullptr, nullptr), TLD_INVALID);

  // UTS #46: the error set is optional, on success and on failure.
  char *uts46 = nullptr;
  EXPECT_EQ(xnprep_uts46_to_ascii("a..b", 4, &uts46, XNPREP_UTS46_STRICT, nullptr),
            XNPREP_UTS46_ERRORS_RECORDED);
  EXPECT_EQ(uts46, nullptr);
  EXPECT_EQ(xnprep_uts46_to_unicode("a..b", 4, &uts46, 0, nullptr), XNPREP_UTS46_ERRORS_RECORDED);
  EXPECT_STREQ(uts46, "a..b");
  std::free(uts46);
  EXPECT_EQ(xnprep_uts46_to_ascii("A.b", 3, &uts46, 0, nullptr), XNPREP_UTS46_SUCCESS);
  EXPECT_STREQ(uts46, "a.b");
  std::free(uts46);
}

// ---- Buffers exactly one element too small ----------------------------------------------

// A caller's buffer of `capacity` elements followed by guard elements.
template <typename T>
struct Guarded {
  static constexpr std::size_t guard = 16;
  std::vector<T> storage;
  explicit Guarded(std::size_t capacity, T fill = T(0x5A)) : storage(capacity + guard, fill) {}
  T *data() { return storage.data(); }
  bool guard_intact(std::size_t capacity) const {
    for (std::size_t i = capacity; i < storage.size(); ++i)
      if (storage[i] != T(0x5A)) return false;
    return true;
  }
};

TEST(BadInput, StringprepBuffersOneTooSmall) {
  // U+00DF grows to "ss": the prepared UTF-8 is "strasse" (7 bytes).
  const char *input =
      "Stra\xC3\x9F"
      "e";
  for (const std::size_t capacity : {std::size_t{7}, std::size_t{8}}) {
    // The buffer holds the input (8 bytes with its terminator) whatever the capacity.
    Guarded<char> buffer(8);
    std::memcpy(buffer.data(), input, std::strlen(input) + 1);
    const stringprep_rc rc = stringprep(buffer.data(), capacity, 0, stringprep_nameprep);
    EXPECT_EQ(rc, capacity == 7 ? STRINGPREP_TOO_SMALL_BUFFER : STRINGPREP_OK);
    EXPECT_STREQ(buffer.data(), capacity == 7 ? input : "strasse");
    EXPECT_TRUE(buffer.guard_intact(8));
  }

  // In UCS-4, normalization and every replacement need one code point of room beyond the
  // string; without normalization or mapping the string may fill the buffer.
  const CodePoints strasse = {'S', 't', 'r', 'a', 0xDF, 'e'};
  for (const std::size_t capacity : {std::size_t{7}, std::size_t{8}}) {
    Guarded<std::uint32_t> buffer(capacity);
    std::copy(strasse.begin(), strasse.end(), buffer.data());
    std::size_t length = strasse.size();
    const stringprep_rc rc =
        stringprep_4i(buffer.data(), &length, capacity, 0, stringprep_nameprep);
    EXPECT_EQ(rc, capacity == 7 ? STRINGPREP_TOO_SMALL_BUFFER : STRINGPREP_OK);
    EXPECT_EQ(length, capacity == 7 ? 6u : 7u);
    EXPECT_TRUE(buffer.guard_intact(capacity));
  }
  Guarded<std::uint32_t> plain(strasse.size());
  std::copy(strasse.begin(), strasse.end(), plain.data());
  std::size_t length = strasse.size();
  EXPECT_EQ(stringprep_4i(plain.data(), &length, strasse.size(), 0, stringprep_plain),
            STRINGPREP_OK);
  // Zero-terminated: the terminator needs its element too.
  EXPECT_EQ(stringprep_4zi(plain.data(), strasse.size(), 0, stringprep_plain),
            STRINGPREP_TOO_SMALL_BUFFER);
  EXPECT_TRUE(plain.guard_intact(strasse.size()));
}

TEST(BadInput, PunycodeBuffersOneTooSmall) {
  // The Arabic sample of RFC 3492: 17 code points, 22 bytes.
  const CodePoints arabic = {0x0644, 0x064A, 0x0647, 0x0645, 0x0627, 0x0628, 0x062A, 0x0643, 0x0644,
                             0x0645, 0x0648, 0x0634, 0x0639, 0x0631, 0x0628, 0x064A, 0x061F};
  const std::string encoded = "egbpdaj6bu4bxfgehfvwxn";
  for (const std::size_t capacity : {encoded.size() - 1, encoded.size()}) {
    Guarded<char> output(capacity);
    std::size_t length = capacity;
    const punycode_status status =
        punycode_encode(arabic.size(), arabic.data(), nullptr, &length, output.data());
    EXPECT_EQ(status, capacity < encoded.size() ? PUNYCODE_BIG_OUTPUT : PUNYCODE_SUCCESS);
    EXPECT_EQ(length, encoded.size() - (capacity < encoded.size() ? 1 : 0));
    EXPECT_TRUE(output.guard_intact(capacity));
  }
  for (const std::size_t capacity : {arabic.size() - 1, arabic.size()}) {
    Guarded<std::uint32_t> output(capacity);
    Guarded<unsigned char> flags(capacity);
    std::size_t length = capacity;
    const punycode_status status =
        punycode_decode(encoded.size(), encoded.data(), &length, output.data(), flags.data());
    EXPECT_EQ(status, capacity < arabic.size() ? PUNYCODE_BIG_OUTPUT : PUNYCODE_SUCCESS);
    EXPECT_EQ(length, capacity);
    EXPECT_TRUE(output.guard_intact(capacity));
    EXPECT_TRUE(flags.guard_intact(capacity));
  }
}

TEST(BadInput, IdnaBuffersOneTooSmall) {
  // ToUnicode needs the decoded length plus one for the terminator; short of that it hands
  // back as much of its input as fits.
  const std::string ace = "xn--egbpdaj6bu4bxfgehfvwxn";
  const CodePoints input(ace.begin(), ace.end());
  for (const std::size_t capacity : {std::size_t{17}, std::size_t{18}}) {
    Guarded<std::uint32_t> output(capacity);
    std::size_t length = capacity;
    const idna_rc rc = idna_to_unicode_44i(input.data(), input.size(), output.data(), &length, 0);
    EXPECT_EQ(rc, capacity == 17 ? IDNA_PUNYCODE_ERROR : IDNA_SUCCESS);
    EXPECT_EQ(length, capacity == 17 ? input.size() : 17u);
    if (capacity == 17) {
      EXPECT_TRUE(std::equal(input.begin(), input.begin() + 17, output.data()));
    }
    EXPECT_TRUE(output.guard_intact(capacity));
  }

  // ToASCII writes into 64 bytes: a label of 63 fits, one of 64 is too long.
  for (const std::size_t letters : {std::size_t{63}, std::size_t{64}}) {
    const CodePoints label(letters, 'a');
    Guarded<char> output(64);
    const idna_rc rc = idna_to_ascii_4i(label.data(), label.size(), output.data(), 0);
    EXPECT_EQ(rc, letters == 63 ? IDNA_SUCCESS : IDNA_INVALID_LENGTH);
    EXPECT_TRUE(output.guard_intact(64));
  }
}

}  // namespace
