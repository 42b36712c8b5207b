// SPDX-License-Identifier: MIT
// The input contract of the UTS #46 functions: ill-formed UTF-8 refused with nothing
// recorded, a zero byte inside the length taken as U+0000, the empty name given as a null
// pointer, and the status code names of the error bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include <xnprep/uts46.h>

#include "text.hpp"

namespace {

using Function = int (*)(const char *, std::size_t, char **, int, std::uint64_t *);

const struct {
  const char *name;
  Function function;
} functions[] = {
    {"to_ascii", xnprep_uts46_to_ascii},
    {"to_unicode", xnprep_uts46_to_unicode},
};

TEST(Uts46Input, IllFormedUtf8IsRefused) {
  const struct {
    const char *kind;
    std::string bytes;
  } ill_formed[] = {
      {"over-long two bytes (full stop)", "\xC0\xAE"},
      {"over-long three bytes", "\xE0\x80\xAF"},
      {"over-long four bytes", "\xF0\x80\x80\xAF"},
      {"high surrogate", "\xED\xA0\x80"},
      {"low surrogate", "\xED\xBF\xBF"},
      {"surrogate pair encoded apart", "\xED\xA0\xBD\xED\xB8\x80"},
      {"U+110000", "\xF4\x90\x80\x80"},
      {"first byte F5", "\xF5\x80\x80\x80"},
      {"stray continuation byte", "\x80"},
      {"two-byte sequence cut off by a letter", "\xC3z"},
      {"two-byte sequence cut off at the end", "\xC3"},
      {"three-byte sequence cut off at the end", "\xE2\x82"},
      {"four-byte sequence cut off at the end", "\xF0\x9F\x98"},
  };
  char sentinel = 0;
  for (const auto &bad : ill_formed) {
    // Alone, and in a name whose other labels are well formed.
    for (const std::string &input : {bad.bytes, "b\xC3\xBC.a" + bad.bytes + ".de"}) {
      for (const auto &f : functions) {
        for (const int flags : {0, XNPREP_UTS46_STRICT}) {
          SCOPED_TRACE(std::string(f.name) + " " + bad.kind + " " + xnprep_test::escaped(input) +
                       " flags " + std::to_string(flags));
          char *output = &sentinel;
          std::uint64_t errors = ~std::uint64_t{0};
          EXPECT_EQ(f.function(input.data(), input.size(), &output, flags, &errors),
                    XNPREP_UTS46_INVALID_UTF8);
          EXPECT_EQ(output, nullptr);
          EXPECT_EQ(errors, 0u);
          output = &sentinel;
          EXPECT_EQ(f.function(input.data(), input.size(), &output, flags, nullptr),
                    XNPREP_UTS46_INVALID_UTF8);
          EXPECT_EQ(output, nullptr);
        }
      }
    }
  }
}

// A zero byte within the length is U+0000, not an end; the empty name may come as a null
// pointer.
TEST(Uts46Input, ZeroBytesAndTheEmptyName) {
  const struct {
    const char *input;
    std::size_t length;
    Function function;
    int flags;
    int rc;
    std::uint64_t errors;
    const char *output;  // as a C string; null for none
  } cases[] = {
      {"a\0b", 3, xnprep_uts46_to_ascii, XNPREP_UTS46_STRICT, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_V7 | XNPREP_UTS46_ERROR_U1, nullptr},
      {"a\0b", 3, xnprep_uts46_to_ascii, 0, XNPREP_UTS46_ERRORS_RECORDED, XNPREP_UTS46_ERROR_V7,
       nullptr},
      {"a\0b", 3, xnprep_uts46_to_unicode, XNPREP_UTS46_STRICT, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_V7 | XNPREP_UTS46_ERROR_U1, "a"},
      {"a\0b", 3, xnprep_uts46_to_unicode, 0, XNPREP_UTS46_ERRORS_RECORDED, XNPREP_UTS46_ERROR_V7,
       "a"},
      // U+0000 decoded from Punycode ("\0bü"), refused the same way.
      {"xn--\0b-yka.com", 14, xnprep_uts46_to_unicode, XNPREP_UTS46_STRICT,
       XNPREP_UTS46_ERRORS_RECORDED, XNPREP_UTS46_ERROR_V7 | XNPREP_UTS46_ERROR_U1, ""},
      {"xn--\0b-yka.com", 14, xnprep_uts46_to_unicode, 0, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_V7, ""},
      {"xn--\0b-yka.com", 14, xnprep_uts46_to_ascii, 0, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_V7, nullptr},
      // As the line "" of IdnaTestV2.txt.
      {nullptr, 0, xnprep_uts46_to_ascii, XNPREP_UTS46_STRICT, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2, nullptr},
      {nullptr, 0, xnprep_uts46_to_ascii, 0, XNPREP_UTS46_SUCCESS, 0, ""},
      {nullptr, 0, xnprep_uts46_to_unicode, XNPREP_UTS46_STRICT, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_X4_2, ""},
      {nullptr, 0, xnprep_uts46_to_unicode, 0, XNPREP_UTS46_ERRORS_RECORDED,
       XNPREP_UTS46_ERROR_X4_2, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.function == xnprep_uts46_to_ascii ? "to_ascii " : "to_unicode ") +
                 (c.input ? xnprep_test::escaped(std::string(c.input, c.length)) : "null") +
                 " flags " + std::to_string(c.flags));
    char *output = nullptr;
    std::uint64_t errors = 0;
    EXPECT_EQ(c.function(c.input, c.length, &output, c.flags, &errors), c.rc);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(xnprep_test::take_string(output), c.output ? c.output : "(null)");
  }
}

// Each named code's bit gives its name back; no other set has a name.
TEST(Uts46ErrorName, EveryStatusCodeAndNothingElse) {
  std::set<int> named_bits;
#define XNPREP_CHECK_NAME(code, bit)                                                       \
  EXPECT_STREQ(xnprep_uts46_error_name(std::uint64_t{1} << (bit)), #code);                 \
  EXPECT_EQ(std::uint64_t{XNPREP_UTS46_ERROR_##code}, std::uint64_t{1} << (bit)) << #code; \
  EXPECT_TRUE(named_bits.insert(bit).second) << #code " shares bit " #bit;
  XNPREP_UTS46_STATUS_CODES(XNPREP_CHECK_NAME)
#undef XNPREP_CHECK_NAME
  for (int bit = 0; bit < 64; ++bit) {
    if (named_bits.count(bit) == 0) {
      EXPECT_EQ(xnprep_uts46_error_name(std::uint64_t{1} << bit), nullptr) << "bit " << bit;
    }
  }
  EXPECT_EQ(xnprep_uts46_error_name(0), nullptr);
  EXPECT_EQ(xnprep_uts46_error_name(XNPREP_UTS46_ERROR_B1 | XNPREP_UTS46_ERROR_B2), nullptr);
  EXPECT_EQ(xnprep_uts46_error_name(XNPREP_UTS46_ERROR_P1 | XNPREP_UTS46_ERROR_X4_2), nullptr);
}

}  // namespace
