// SPDX-License-Identifier: MIT
// Version check, version ordering, the errno-preserving release and ASCII comparison.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <xnprep/release.h>
#include <xnprep/stringprep.h>

#include "support/byte_words.hpp"
#include "support/support.hpp"

namespace {

int sign(int v) {
  return (v > 0) - (v < 0);
}

TEST(CheckVersion, AcceptsOlderOrEqualRequirements) {
  for (const char *required : {"1.38", "1.4", "1.9", "1.038", "0.99", "", "1.37.9", "1"}) {
    const char *v = stringprep_check_version(required);
    ASSERT_NE(v, nullptr) << required;
    EXPECT_STREQ(v, "1.38");
  }
  EXPECT_STREQ(stringprep_check_version(nullptr), "1.38");
}

TEST(CheckVersion, RefusesNewerRequirements) {
  for (const char *required : {"1.39", "1.100", "2.0", "1.38.1", "10"})
    EXPECT_EQ(stringprep_check_version(required), nullptr) << required;
}

TEST(VersionCompare, OrdersLikeStrverscmp) {
  const struct {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"1.9", "1.10", -1},
      {"1.010", "1.09", -1},
      {"000", "00", -1},
      {"abc", "abd", -1},
      {"a", "a", 0},
      {"", "", 0},
      {"1.38", "1.38", 0},
      {"2", "10", -1},
      {"09", "1", -1},
      {"1.0", "1.00", 1},
      {"alpha2", "alpha10", -1},
      {"1.038", "1.38", -1},
      {"0.99", "1.38", -1},
      {"1.38.1", "1.38", 1},
      {"x", "", 1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(sign(xnprep::version_compare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(sign(xnprep::version_compare(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    // The ordering is the C library's strverscmp, which serves as a peer here.
    EXPECT_EQ(sign(xnprep::version_compare(c.a, c.b)), sign(strverscmp(c.a, c.b)));
  }
  const char *same = "1.2";
  EXPECT_EQ(xnprep::version_compare(same, same), 0);
}

TEST(AsciiCaseInsensitive, FoldsOnlyAsciiLetters) {
  EXPECT_EQ(xnprep::ascii_strcasecmp("UTF-8", "utf-8"), 0);
  EXPECT_EQ(xnprep::ascii_strcasecmp("xn--", "XN--"), 0);
  EXPECT_LT(xnprep::ascii_strcasecmp("a", "b"), 0);
  EXPECT_GT(xnprep::ascii_strcasecmp("B", "a"), 0);
  EXPECT_NE(xnprep::ascii_strcasecmp("\xC3\xA9", "\xC3\x89"), 0);  // é and É differ
  EXPECT_EQ(xnprep::ascii_strcasecmp("a\xE9", "A\xE9"), 0);
  EXPECT_LT(xnprep::ascii_strcasecmp("ab", "abc"), 0);
  EXPECT_GT(xnprep::ascii_strcasecmp("abc", "ab"), 0);
  EXPECT_GT(xnprep::ascii_strcasecmp("\x80", "a"), 0);       // bytes compare unsigned
  EXPECT_EQ(xnprep::ascii_strcasecmp("[", "{"), '[' - '{');  // not letters: not folded
}

TEST(AsciiCaseInsensitive, CountedFormStopsAtTheCount) {
  EXPECT_EQ(xnprep::ascii_strncasecmp("abc", "xyz", 0), 0);
  EXPECT_EQ(xnprep::ascii_strncasecmp("XN--abc", "xn--def", 4), 0);
  EXPECT_NE(xnprep::ascii_strncasecmp("XN--abc", "xn--def", 5), 0);
  EXPECT_EQ(xnprep::ascii_strncasecmp("ab", "AB", 10), 0);
  EXPECT_LT(xnprep::ascii_strncasecmp("ab", "abc", 10), 0);
  EXPECT_EQ(xnprep::ascii_strncasecmp("xn", "xn--", 2), 0);
}

TEST(Release, KeepsErrno) {
  errno = EILSEQ;
  idna_free(nullptr);
  EXPECT_EQ(errno, EILSEQ);
  idna_free(std::malloc(16));
  EXPECT_EQ(errno, EILSEQ);
  xnprep::free_preserving_errno(std::malloc(16));
  EXPECT_EQ(errno, EILSEQ);
  {
    xnprep::MallocPtr<char> owned(static_cast<char *>(std::malloc(8)));
    errno = ERANGE;
  }
  EXPECT_EQ(errno, ERANGE);
}

// The search reads the last eight bytes over those before them: the byte sought at every
// place (once, twice or not at all) in text of every length around the word size must be
// found where a byte-by-byte search finds it.
TEST(ByteWords, AfterLastByteEqualAtEveryPlace) {
  for (std::size_t size = 0; size <= 26; ++size) {
    for (std::size_t first = 0; first <= size; ++first) {
      for (std::size_t second = first; second <= size; ++second) {
        std::string text(size, 'a');
        for (const std::size_t place : {first, second})
          if (place < size) text[place] = '-';
        const std::size_t last = text.rfind('-');
        EXPECT_EQ(xnprep::byte_words::after_last_byte_equal(text.data(), size, '-'),
                  last == std::string::npos ? 0 : last + 1)
            << size << " " << first << " " << second;
      }
    }
  }
}

}  // namespace
