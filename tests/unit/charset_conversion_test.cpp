// SPDX-License-Identifier: MIT
// The locale charset and the iconv conversions: CHARSET handling, copies without iconv,
// failures with their errno, dropped incomplete tails, growth, flushing and block sizes.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <xnprep/stringprep.h>

#include "scoped_charset.hpp"

namespace {

using xnprep_test::ScopedCharset;

// A converted string as bytes up to its terminator, or nullopt with the errno seen.
struct Converted {
  std::optional<std::string> bytes;
  int error;
};

Converted take(char *result) {
  const int error = errno;
  if (result == nullptr) return {std::nullopt, error};
  std::string bytes(result);
  std::free(result);
  return {bytes, error};
}

Converted convert(const char *str, const char *to, const char *from) {
  errno = 0;
  return take(stringprep_convert(str, to, from));
}

TEST(LocaleCharset, ComesFromCharsetOnEveryCall) {
  const struct {
    std::optional<std::string> value;
    const char *expected;
  } cases[] = {
      {std::nullopt, "ASCII"},  {"", "ASCII"},
      {"UTF-8", "UTF-8"},       {"utf-8", "utf-8"},
      {" latin1 ", " latin1 "}, {"no-such-charset", "no-such-charset"},
  };
  for (const auto &c : cases) {
    ScopedCharset charset(c.value);
    const char *name = stringprep_locale_charset();
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, c.expected);
    if (c.value && !c.value->empty()) {
      EXPECT_EQ(name, std::getenv("CHARSET"));  // the variable's own text, not a copy
    }
  }
}

TEST(Convert, Cases) {
  const struct {
    const char *input, *to, *from;
    std::optional<std::string> output;
    int error;  // checked when the output is nullopt
  } cases[] = {
      {"foo", "UTF-8", "ASCII", "foo", 0},
      {"\xC3\xA9", "ISO-8859-1", "UTF-8", "\xE9", 0},
      {"\xE9t\xE9", "UTF-8", "ISO-8859-1", "\xC3\xA9t\xC3\xA9", 0},
      {"\xC3\xA9", "ASCII", "UTF-8", std::nullopt, EILSEQ},    // not representable
      {"a\xFF", "ISO-8859-1", "UTF-8", std::nullopt, EILSEQ},  // invalid input
      {"a\xC3", "ISO-8859-1", "UTF-8", "a", 0},                // incomplete tail dropped
      {"\xE6\x97", "UTF-16LE", "UTF-8", "", 0},                // nothing but an incomplete tail
      // Equal names, ASCII case ignored, give an unchecked copy; aliases are iconv's.
      {"\xFF\xFE", "utf-8", "UTF-8", "\xFF\xFE", 0},
      {"\xFF\xFE", "UTF8", "UTF-8", std::nullopt, EILSEQ},
      {"\xFF", "no-such-charset", "NO-SUCH-CHARSET", "\xFF", 0},
      // The empty string is copied before any descriptor is opened.
      {"", "no-such-charset", "UTF-8", "", 0},
      {"foo", "no-such-charset", "UTF-8", std::nullopt, EINVAL},
      {"foo", "UTF-8", "no-such-charset", std::nullopt, EINVAL},
      // A stateful target gets its return to the initial shift state at the end.
      {"a\xE6\x97\xA5", "ISO-2022-JP", "UTF-8", "a\x1B$BF|\x1B(B", 0},
      // ... even when that return no longer fits the room the first guess left: U+00E9
      // takes six bytes of JIS X 0212, and the three of the return make nine out of eight.
      {"\xC3\xA9", "ISO-2022-JP-2", "UTF-8", "\x1B$(D+1\x1B(B", 0},
  };
  for (const auto &c : cases) {
    const auto r = convert(c.input, c.to, c.from);
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << ": " << c.input);
    EXPECT_EQ(r.bytes, c.output);
    if (!c.output) {
      EXPECT_EQ(r.error, c.error);
    }
  }
}

TEST(Convert, FailuresLeaveErrnoOfTheFailingStep) {
  // iconv's EILSEQ survives closing the descriptor and releasing the buffer.
  errno = ERANGE;
  EXPECT_EQ(stringprep_convert("x\xC3\xA9", "ASCII", "UTF-8"), nullptr);
  EXPECT_EQ(errno, EILSEQ);
  // Copies and successful conversions do not touch errno.
  errno = ERANGE;
  free(stringprep_convert("foo", "UTF-8", "utf-8"));
  EXPECT_EQ(errno, ERANGE);
}

// The block's usable size: exact under AddressSanitizer, rounded up a little by glibc.
void expect_block_size(const char *block, std::size_t size) {
  const std::size_t usable = malloc_usable_size(const_cast<char *>(block));
  EXPECT_GE(usable, size);
  EXPECT_LT(usable, size + 32) << "block not trimmed";
}

TEST(Convert, BlockIsTrimmedToTheResult) {
  // The buffer starts at four bytes per input byte; the result keeps one.
  const std::string input(1000, 'x');
  char *result = stringprep_convert(input.c_str(), "UTF-8", "ISO-8859-1");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result, input);
  expect_block_size(result, 1001);
  std::free(result);
}

// "UTF-32" writes a byte-order mark, in the machine's byte order, before the data.
std::string utf32_with_mark(const std::string &ascii) {
  const std::uint32_t probe = 1;
  const bool little = *reinterpret_cast<const unsigned char *>(&probe) == 1;
  std::string out = little ? std::string("\xFF\xFE\0\0", 4) : std::string("\0\0\xFE\xFF", 4);
  for (char c : ascii)
    out += little ? std::string{c, '\0', '\0', '\0'} : std::string{'\0', '\0', '\0', c};
  return out;
}

TEST(Convert, GrowsForTargetsLongerThanFourBytesPerInputByte) {
  for (const std::string &input : {std::string("a"), std::string(1000, 'q')}) {
    // Eight bytes for "a" and a capacity of 5; 4004 for 1000 bytes and a capacity of 4001.
    const auto expected = utf32_with_mark(input);
    char *result = stringprep_convert(input.c_str(), "UTF-32", "ASCII");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(std::string(result, expected.size() + 1), expected + '\0');  // one zero byte
    expect_block_size(result, expected.size() + 1);
    std::free(result);
  }
}

TEST(LocaleConversion, FollowsCharset) {
  const struct {
    std::optional<std::string> charset;
    const char *input;
    std::optional<std::string> to_utf8, from_utf8;
  } cases[] = {
      {std::nullopt, "foo", "foo", "foo"},
      {"", "foo", "foo", "foo"},
      {std::nullopt, "\xC3\xA9", std::nullopt, std::nullopt},  // ASCII
      {"ISO-8859-1", "\xE9", "\xC3\xA9", ""},                  // as UTF-8, an incomplete tail
      {"ISO-8859-1", "\xC3\xA9", "\xC3\x83\xC2\xA9", "\xE9"},
      // UTF-8 in any case is copied unchecked, in both directions.
      {"UTF-8", "\xFF\xFE", "\xFF\xFE", "\xFF\xFE"},
      {"utf-8", "\xC3", "\xC3", "\xC3"},
      {"no-such-charset", "foo", std::nullopt, std::nullopt},
      {"no-such-charset", "", "", ""},
  };
  for (const auto &c : cases) {
    ScopedCharset charset(c.charset);
    SCOPED_TRACE(testing::Message() << c.charset.value_or("(unset)") << ": " << c.input);
    EXPECT_EQ(take(stringprep_locale_to_utf8(c.input)).bytes, c.to_utf8);
    EXPECT_EQ(take(stringprep_utf8_to_locale(c.input)).bytes, c.from_utf8);
  }
}

}  // namespace
