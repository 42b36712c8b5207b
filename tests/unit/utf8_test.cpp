// SPDX-License-Identifier: MIT
// UTF-8 and UCS-4 conversion: the lenient one-character codec, the strict whole-string
// conversion and the well-formedness check.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "sliding_text.hpp"
#include "text.hpp"
#include "unicode/utf8.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::copy_terminated;

// Owns a malloc'ed result.
template <typename T>
struct Freed {
  T *p;
  ~Freed() { std::free(p); }
};

TEST(Utf8ToUnichar, DecodesTheSixByteForm) {
  const struct {
    const char *bytes;
    uint32_t expected;
  } cases[] = {
      {"A", 0x41},
      {"\xC3\xA9", 0xE9},
      {"\xC0\x80", 0},  // over-long forms are accepted
      {"\xED\xA0\x80", 0xD800},
      {"\xF4\x90\x80\x80", 0x110000},
      {"\xFC\x84\x80\x80\x80\x80", 0x4000000},
      {"\xFD\xBF\xBF\xBF\xBF\xBF", 0x7FFFFFFF},
      {"\x80", 0xFFFFFFFF},
      {"\xFE", 0xFFFFFFFF},
      {"\xFF", 0xFFFFFFFF},
      {"\xC3", 0xFFFFFFFF},  // stops at the terminator
      {"\xE2\x82"
       "A",
       0xFFFFFFFF},
  };
  for (const auto &c : cases) EXPECT_EQ(stringprep_utf8_to_unichar(c.bytes), c.expected) << c.bytes;
}

TEST(UnicharToUtf8, EncodesEveryValue) {
  const struct {
    uint32_t c;
    std::string expected;
  } cases[] = {
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0xD800, "\xED\xA0\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
      {0x200000, "\xF8\x88\x80\x80\x80"},
      {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
      {0x80000000, "\xFE\x80\x80\x80\x80\x80"},
      {0xFFFFFFFF, "\xFF\xBF\xBF\xBF\xBF\xBF"},
  };
  for (const auto &c : cases) {
    char buffer[8] = "#######";
    const int n = stringprep_unichar_to_utf8(c.c, buffer);
    EXPECT_EQ(std::string(buffer, n), c.expected) << std::hex << c.c;
    EXPECT_EQ(buffer[n], '#');  // no terminator
    EXPECT_EQ(stringprep_unichar_to_utf8(c.c, nullptr), n);
  }
  char zero[2] = {'#', '#'};
  EXPECT_EQ(stringprep_unichar_to_utf8(0, zero), 1);
  EXPECT_EQ(zero[0], 0);
}

TEST(FindInvalid, AcceptsExactlyRfc3629) {
  const struct {
    std::string bytes;
    std::ptrdiff_t invalid_at;  // -1: all valid
  } cases[] = {
      {"", -1},
      {std::string("a\0b", 3), -1},  // zero is an ordinary character here
      {"\xC2\x80\xDF\xBF", -1},
      {"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", -1},
      {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", -1},
      {"a\xC0\x80", 1},
      {"\xC1\xBF", 0},
      {"\xE0\x9F\xBF", 0},      // over-long
      {"ab\xED\xA0\x80", 2},    // surrogate
      {"\xF0\x8F\xBF\xBF", 0},  // over-long
      {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 0},
      {"\x80", 0},
      {"a\xBF", 1},
      {"\xFE", 0},
      {"\xFF", 0},
      {"\xE2\x82", 0},  // truncated by the end
      {"\xE2\x82"
       "a",
       0},
      {"\xF0\x90\x80", 0},
      {"\xF8\x88\x80\x80\x80", 0},
  };
  for (const auto &c : cases) {
    const char *found = xnprep::utf8_find_invalid(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(found == nullptr ? -1 : found - c.bytes.data(), c.invalid_at) << c.bytes;
  }
  // A sequence that reaches past the count is invalid even when the bytes are there.
  EXPECT_EQ(xnprep::utf8_find_invalid("\xC3\xA9", 1), std::string_view("\xC3\xA9").data());
}

TEST(SequenceLength, CoversEveryFirstByte) {
  const struct {
    int first, last;
    unsigned length;
  } ranges[] = {{0x00, 0xBF, 1}, {0xC0, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF7, 4},
                {0xF8, 0xFB, 5}, {0xFC, 0xFD, 6}, {0xFE, 0xFF, 1}};
  for (const auto &r : ranges)
    for (int b = r.first; b <= r.last; ++b) EXPECT_EQ(xnprep::utf8_sequence_length[b], r.length);
}

// is_ascii reads eight bytes at a time, the last word over those before it: a byte beyond
// ASCII at every place in text of every length around the word size must be seen.
TEST(IsAscii, SeesAByteBeyondAsciiAtEveryPlace) {
  for (std::size_t size = 0; size <= 26; ++size) {
    const std::string ascii(size, 'a');
    EXPECT_TRUE(xnprep::is_ascii(ascii)) << size;
    for (std::size_t place = 0; place < size; ++place) {
      std::string text = ascii;
      text[place] = '\x80';
      EXPECT_FALSE(xnprep::is_ascii(text)) << size << " " << place;
    }
  }
}

TEST(Utf8ToUcs4, ConvertsWellFormedText) {
  size_t count = 99;
  Freed<uint32_t> r{stringprep_utf8_to_ucs4("a\xC3\xA9\xE2\x82\xAC\xF4\x8F\xBF\xBF", -1, &count)};
  ASSERT_NE(r.p, nullptr);
  EXPECT_EQ(copy_terminated(r.p), (CodePoints{0x61, 0xE9, 0x20AC, 0x10FFFF}));
  EXPECT_EQ(count, 4u);

  Freed<uint32_t> empty{stringprep_utf8_to_ucs4("", -1, &count)};
  ASSERT_NE(empty.p, nullptr);
  EXPECT_EQ(empty.p[0], 0u);
  EXPECT_EQ(count, 0u);

  Freed<uint32_t> optional_count{stringprep_utf8_to_ucs4("ab", -1, nullptr)};
  ASSERT_NE(optional_count.p, nullptr);
  EXPECT_EQ(copy_terminated(optional_count.p), (CodePoints{0x61, 0x62}));
}

TEST(Utf8ToUcs4, LengthAndZeroByteEndTheInput) {
  size_t count = 99;
  Freed<uint32_t> r{stringprep_utf8_to_ucs4("a\0b", 3, &count)};
  ASSERT_NE(r.p, nullptr);
  EXPECT_EQ(copy_terminated(r.p), CodePoints{0x61});
  EXPECT_EQ(count, 1u);

  Freed<uint32_t> cut{stringprep_utf8_to_ucs4("abc", 2, &count)};
  ASSERT_NE(cut.p, nullptr);
  EXPECT_EQ(copy_terminated(cut.p), (CodePoints{0x61, 0x62}));
  EXPECT_EQ(count, 2u);
}

TEST(Utf8ToUcs4, RejectsIllFormedText) {
  const struct {
    const char *bytes;
    ssize_t length;
  } cases[] = {{"\xC0\x80", -1},
               {"\xE0\x80\x80", -1},
               {"\xED\xA0\x80", -1},
               {"\xF4\x90\x80\x80", -1},
               {"\xF5\x80\x80\x80", -1},
               {"\x80", -1},
               {"\xE2\x82\xAC", 2},
               {"a\xFE", -1},
               {"ok\xC3", -1}};
  for (const auto &c : cases) {
    size_t count = 99;
    EXPECT_EQ(stringprep_utf8_to_ucs4(c.bytes, c.length, &count), nullptr) << c.bytes;
    EXPECT_EQ(count, 99u);
  }
}

TEST(Ucs4ToUtf8, EncodesAndCounts) {
  const uint32_t text[] = {0x41, 0xE9, 0xD800, 0x110000, 0x7FFFFFFF, 0};
  size_t read = 99, written = 99;
  Freed<char> r{stringprep_ucs4_to_utf8(text, -1, &read, &written)};
  ASSERT_NE(r.p, nullptr);
  EXPECT_EQ(std::string(r.p), "A\xC3\xA9\xED\xA0\x80\xF4\x90\x80\x80\xFD\xBF\xBF\xBF\xBF\xBF");
  EXPECT_EQ(read, 5u);
  EXPECT_EQ(written, 16u);

  const uint32_t with_zero[] = {0x41, 0, 0x42};
  Freed<char> stopped{stringprep_ucs4_to_utf8(with_zero, 3, &read, &written)};
  ASSERT_NE(stopped.p, nullptr);
  EXPECT_EQ(std::string(stopped.p), "A");
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(written, 1u);

  Freed<char> empty{stringprep_ucs4_to_utf8(text, 0, nullptr, nullptr)};
  ASSERT_NE(empty.p, nullptr);
  EXPECT_EQ(empty.p[0], 0);
}

TEST(Ucs4ToUtf8, RejectsValuesBeyond31Bits) {
  const uint32_t text[] = {0x41, 0x80000000, 0};
  size_t read = 99, written = 99;
  EXPECT_EQ(stringprep_ucs4_to_utf8(text, -1, &read, &written), nullptr);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(written, 99u);
  EXPECT_EQ(stringprep_ucs4_to_utf8(text, -1, nullptr, nullptr), nullptr);
}

// An input whose UTF-8 form would exceed what a signed 32-bit byte total can count must
// be refused, not wrapped into a short buffer.  The conversion reads every code point to
// count the bytes, so the input's 1.4 GB are address space mapped a chunk at a time as the
// count reaches it, and at most two chunks are resident.
TEST(Ucs4ToUtf8, RefusesTextLongerThanTheByteTotalCanCount) {
  constexpr size_t points = 0x7FFFFFFF / 6 + 1;  // six bytes each: just over the limit
  const xnprep_test::SlidingText text(0x7FFFFFFF, points);
  size_t read = 99, written = 99;
  errno = 0;
  EXPECT_EQ(stringprep_ucs4_to_utf8(text.data(), static_cast<ssize_t>(points), &read, &written),
            nullptr);
  EXPECT_EQ(errno, EOVERFLOW);
  EXPECT_EQ(read, 99u);
  EXPECT_EQ(written, 99u);
}

}  // namespace
