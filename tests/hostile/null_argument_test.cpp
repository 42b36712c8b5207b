// SPDX-License-Identifier: MIT
// Null pointers where the headers do not allow them, in the places the library checks: each
// entry point returns the code its header names for that argument instead of crashing, and
// a null output parameter of a function that hands out memory is left alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>

#include <xnprep/idna.h>
#include <xnprep/pr29.h>
#include <xnprep/punycode.h>
#include <xnprep/stringprep.h>
#include <xnprep/tld.h>
#include <xnprep/uts46.h>

namespace {

struct NullCase {
  const char *function;
  const char *argument;
  std::function<long()> call;
  long expected;
};

// A pointer result as a number: 0 for null, 1 for anything else.
long is_set(const void *p) {
  return p != nullptr;
}

const stringprep_profile_step null_table_list[] = {{STRINGPREP_MAP_TABLE, 0, nullptr, 3}, {}};

std::uint32_t ucs4_a[] = {'a', 0};
std::size_t length_of_one = 1;

const NullCase null_cases[] = {
    // Stringprep: a null buffer has no room; a null step list or table is a profile error.
    {"stringprep_4i", "ucs4 with a length",
     [] { return long{stringprep_4i(nullptr, &length_of_one, 16, 0, stringprep_nameprep)}; },
     STRINGPREP_TOO_SMALL_BUFFER},
    {"stringprep_4i", "ucs4 with a capacity",
     [] {
       std::size_t n = 0;
       return long{stringprep_4i(nullptr, &n, 16, 0, stringprep_nameprep)};
     },
     STRINGPREP_TOO_SMALL_BUFFER},
    {"stringprep_4i", "a step's table",
     [] {
       std::size_t n = 1;
       return long{stringprep_4i(ucs4_a, &n, 2, 0, null_table_list)};
     },
     STRINGPREP_PROFILE_ERROR},
    {"stringprep_4zi", "ucs4",
     [] { return long{stringprep_4zi(nullptr, 16, 0, stringprep_nameprep)}; },
     STRINGPREP_TOO_SMALL_BUFFER},
    {"stringprep_4zi", "profile", [] { return long{stringprep_4zi(ucs4_a, 2, 0, nullptr)}; },
     STRINGPREP_PROFILE_ERROR},
    {"stringprep", "in", [] { return long{stringprep(nullptr, 16, 0, stringprep_nameprep)}; },
     STRINGPREP_TOO_SMALL_BUFFER},
    {"stringprep_profile", "in",
     [] {
       char *out = nullptr;
       return long{stringprep_profile(nullptr, &out, "Nameprep", 0)};
     },
     STRINGPREP_ICONV_ERROR},
    {"stringprep_profile", "profile",
     [] {
       char *out = nullptr;
       return long{stringprep_profile("a", &out, nullptr, 0)};
     },
     STRINGPREP_UNKNOWN_PROFILE},
    // The conversions and normalizations return null, as for any input they refuse.
    {"stringprep_utf8_to_ucs4", "str",
     [] { return is_set(stringprep_utf8_to_ucs4(nullptr, -1, nullptr)); }, 0},
    {"stringprep_utf8_to_ucs4", "str with a length",
     [] { return is_set(stringprep_utf8_to_ucs4(nullptr, 3, nullptr)); }, 0},
    {"stringprep_ucs4_to_utf8", "str",
     [] { return is_set(stringprep_ucs4_to_utf8(nullptr, 3, nullptr, nullptr)); }, 0},
    {"stringprep_utf8_nfkc_normalize", "str",
     [] { return is_set(stringprep_utf8_nfkc_normalize(nullptr, -1)); }, 0},
    {"stringprep_ucs4_nfkc_normalize", "str",
     [] { return is_set(stringprep_ucs4_nfkc_normalize(nullptr, 3)); }, 0},
    {"stringprep_convert", "str",
     [] { return is_set(stringprep_convert(nullptr, "UTF-8", "ISO-8859-1")); }, 0},
    {"stringprep_convert", "a charset",
     [] { return is_set(stringprep_convert("a", nullptr, "UTF-8")); }, 0},
    {"stringprep_convert", "the other charset",
     [] { return is_set(stringprep_convert("a", "UTF-8", nullptr)); }, 0},
    {"stringprep_locale_to_utf8", "str", [] { return is_set(stringprep_locale_to_utf8(nullptr)); },
     0},
    {"stringprep_utf8_to_locale", "str", [] { return is_set(stringprep_utf8_to_locale(nullptr)); },
     0},
    // Punycode: a null input of some length is bad input, a null output has no room.
    {"punycode_encode", "input",
     [] {
       std::size_t n = 16;
       char out[16];
       return long{punycode_encode(3, nullptr, nullptr, &n, out)};
     },
     PUNYCODE_BAD_INPUT},
    {"punycode_encode", "output",
     [] {
       std::size_t n = 16;
       const std::uint32_t in[] = {0xFC};
       return long{punycode_encode(1, in, nullptr, &n, nullptr)};
     },
     PUNYCODE_BIG_OUTPUT},
    {"punycode_decode", "input",
     [] {
       std::size_t n = 16;
       std::uint32_t out[16];
       return long{punycode_decode(3, nullptr, &n, out, nullptr)};
     },
     PUNYCODE_BAD_INPUT},
    {"punycode_decode", "output",
     [] {
       std::size_t n = 16;
       return long{punycode_decode(6, "tda-ja", &n, nullptr, nullptr)};
     },
     PUNYCODE_BIG_OUTPUT},
    // IDNA: input that cannot be read converts like text that does not convert.
    {"idna_to_ascii_8z", "input",
     [] {
       char *out = nullptr;
       return long{idna_to_ascii_8z(nullptr, &out, 0)};
     },
     IDNA_ICONV_ERROR},
    {"idna_to_ascii_lz", "input",
     [] {
       char *out = nullptr;
       return long{idna_to_ascii_lz(nullptr, &out, 0)};
     },
     IDNA_ICONV_ERROR},
    {"idna_to_unicode_8z4z", "input",
     [] {
       std::uint32_t *out = nullptr;
       return long{idna_to_unicode_8z4z(nullptr, &out, 0)};
     },
     IDNA_ICONV_ERROR},
    {"idna_to_unicode_8z8z", "input",
     [] {
       char *out = nullptr;
       return long{idna_to_unicode_8z8z(nullptr, &out, 0)};
     },
     IDNA_ICONV_ERROR},
    {"idna_to_unicode_8zlz", "input",
     [] {
       char *out = nullptr;
       return long{idna_to_unicode_8zlz(nullptr, &out, 0)};
     },
     IDNA_ICONV_ERROR},
    {"idna_to_unicode_lzlz", "input",
     [] {
       char *out = nullptr;
       return long{idna_to_unicode_lzlz(nullptr, &out, 0)};
     },
     IDNA_ICONV_ERROR},
    // TLD: a null input is missing data.
    {"tld_check_4t", "in with a length",
     [] { return long{tld_check_4t(nullptr, 3, nullptr, tld_default_table("fr", nullptr))}; },
     TLD_NODATA},
    {"tld_check_4", "in with a length",
     [] { return long{tld_check_4(nullptr, 3, nullptr, nullptr)}; }, TLD_NODATA},
    {"tld_get_4", "in with a length",
     [] {
       char *out = nullptr;
       return long{tld_get_4(nullptr, 3, &out)};
     },
     TLD_NODATA},
    // PR#29: UTF-8 that cannot be read, as UTF-8 that cannot be decoded.
    {"pr29_8z", "in", [] { return long{pr29_8z(nullptr)}; }, PR29_STRINGPREP_ERROR},
    // UTS #46 and the IDNA2008 checks: a null input of some length is not UTF-8.
    {"xnprep_uts46_to_ascii", "input",
     [] {
       char *out = nullptr;
       return long{xnprep_uts46_to_ascii(nullptr, 3, &out, 0, nullptr)};
     },
     XNPREP_UTS46_INVALID_UTF8},
    {"xnprep_uts46_to_unicode", "input",
     [] {
       char *out = nullptr;
       return long{xnprep_uts46_to_unicode(nullptr, 3, &out, 0, nullptr)};
     },
     XNPREP_UTS46_INVALID_UTF8},
    {"xnprep_idna2008_check_label", "label",
     [] { return long{xnprep_idna2008_check_label(nullptr, 3, nullptr)}; },
     XNPREP_IDNA2008_INVALID_UTF8},
    {"xnprep_idna2008_check_name", "name",
     [] { return long{xnprep_idna2008_check_name(nullptr, 3, nullptr)}; },
     XNPREP_IDNA2008_INVALID_UTF8},
};

TEST(NullArguments, CheckedWhereTheHeaderSays) {
  for (const NullCase &c : null_cases) {
    SCOPED_TRACE(std::string(c.function) + ", null " + c.argument);
    EXPECT_EQ(c.call(), c.expected);
  }
}

}  // namespace
