// SPDX-License-Identifier: MIT
// Punycode: edge cases, the RFC 3492 section 7.1 samples in both directions (with and
// without the mixed-case annotation), overflow detection, capacities and messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <xnprep/punycode.h>

#include "rfc3492_samples.hpp"

namespace {

using CodePoints = std::vector<std::uint32_t>;
using Flags = std::vector<unsigned char>;

struct Encoded {
  punycode_status status;
  std::string text;
};

struct Decoded {
  punycode_status status;
  CodePoints code_points;
  Flags flags;
};

// The output array is exactly `capacity` long, so the sanitizers catch any write past it.
Encoded encode_into(std::size_t capacity, const CodePoints &input, const Flags *flags = nullptr) {
  std::vector<char> output(capacity);
  std::size_t length = capacity;
  const auto rc = punycode_encode(input.size(), input.data(), flags ? flags->data() : nullptr,
                                  &length, output.data());
  if (rc != PUNYCODE_SUCCESS) {
    EXPECT_EQ(length, capacity) << "length changed on failure";
    return {rc, {}};
  }
  EXPECT_LE(length, capacity);
  return {rc, std::string(output.data(), length)};
}

Encoded encode(const CodePoints &input, const Flags *flags = nullptr) {
  return encode_into(4 * input.size() + 16, input, flags);
}

Decoded decode_into(std::size_t capacity, const std::string &input, bool with_flags = false) {
  CodePoints output(capacity);
  Flags flags(capacity);
  std::size_t length = capacity;
  const auto rc = punycode_decode(input.size(), input.data(), &length, output.data(),
                                  with_flags ? flags.data() : nullptr);
  if (rc != PUNYCODE_SUCCESS) {
    EXPECT_EQ(length, capacity) << "length changed on failure";
    return {rc, {}, {}};
  }
  EXPECT_LE(length, capacity);
  output.resize(length);
  flags.resize(with_flags ? length : 0);
  return {rc, output, flags};
}

Decoded decode(const std::string &input, bool with_flags = false) {
  return decode_into(input.size() + 4, input, with_flags);
}

TEST(PunycodeEncode, EdgeCases) {
  const struct {
    CodePoints input;
    punycode_status status;
    const char *output;
  } cases[] = {
      {{}, PUNYCODE_SUCCESS, ""},
      {{'a', 'b', 'c'}, PUNYCODE_SUCCESS, "abc-"},
      {{0xFC}, PUNYCODE_SUCCESS, "tda"},
      {{0xDC00}, PUNYCODE_SUCCESS, "r49b"},
      {{0x10FFFF}, PUNYCODE_SUCCESS, "dn32g"},
      {{0xD800}, PUNYCODE_BAD_INPUT, nullptr},
      {{0xDBFF}, PUNYCODE_BAD_INPUT, nullptr},
      {{0x110000}, PUNYCODE_BAD_INPUT, nullptr},
      {{0xFFFFFFFF}, PUNYCODE_BAD_INPUT, nullptr},
      {{'a', 0xFC, 0xD800}, PUNYCODE_BAD_INPUT, nullptr},
      {{'-', '>', ' ', '$', '1', '.', '0', '0', ' ', '<', '-'}, PUNYCODE_SUCCESS, "-> $1.00 <--"},
  };
  for (const auto &c : cases) {
    const auto r = encode(c.input);
    EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.input);
    if (c.output) {
      EXPECT_EQ(r.text, c.output);
    }
  }
}

TEST(PunycodeDecode, EdgeCases) {
  const struct {
    std::string input;
    punycode_status status;
    CodePoints output;
  } cases[] = {
      {"", PUNYCODE_SUCCESS, {}},
      {"abc-", PUNYCODE_SUCCESS, {'a', 'b', 'c'}},
      {"tda", PUNYCODE_SUCCESS, {0xFC}},
      {"b", PUNYCODE_BAD_INPUT, {}},  // digit 1 is not below the threshold 1: unfinished
      {"ab", PUNYCODE_SUCCESS, {0x81, 0x80}},
      {"99999999", PUNYCODE_OVERFLOW, {}},
      // A lone leading hyphen-minus is a digit (23); so are full stop (24) and blank (10).
      {"-a", PUNYCODE_SUCCESS, {0x97}},
      {"ab.c", PUNYCODE_SUCCESS, {0x8A, 0x81, 0x89, 0x80}},
      {std::string("\x16", 1) + "a", PUNYCODE_SUCCESS, {0x80, 0x80}},
      {"/a", PUNYCODE_SUCCESS, {0x99}},
      {std::string("\x15", 1) + "a", PUNYCODE_BAD_INPUT, {}},
      {"a:", PUNYCODE_BAD_INPUT, {}},
      {"a@", PUNYCODE_BAD_INPUT, {}},
      {"a[", PUNYCODE_BAD_INPUT, {}},
      {"a{", PUNYCODE_BAD_INPUT, {}},
      {"a-b-c", PUNYCODE_BAD_INPUT, {}},  // only the last hyphen-minus delimits
      {"a-b-", PUNYCODE_SUCCESS, {'a', '-', 'b'}},
      {"-", PUNYCODE_BAD_INPUT, {}},
      {"--", PUNYCODE_SUCCESS, {'-'}},
      {"\xC3\xA9-", PUNYCODE_BAD_INPUT, {}},
      {"abc-\xE9", PUNYCODE_BAD_INPUT, {}},
      {"abc-99999999\xE9", PUNYCODE_BAD_INPUT, {}},  // refused before decoding
      // Decoded code points: the high surrogates and values beyond U+10FFFF are refused.
      {"dn32g", PUNYCODE_SUCCESS, {0x10FFFF}},
      {"en32g", PUNYCODE_BAD_INPUT, {}},
      {"ib9b", PUNYCODE_BAD_INPUT, {}},  // U+D800
      {"r49b", PUNYCODE_SUCCESS, {0xDC00}},
      {"ww902716a", PUNYCODE_BAD_INPUT, {}},  // n = 0xFFFFFFFF, no overflow yet
      {"9z902716a", PUNYCODE_OVERFLOW, {}},   // n would pass 0xFFFFFFFF
      {"bb000009", PUNYCODE_OVERFLOW, {}},    // i would pass 0xFFFFFFFF
  };
  for (const auto &c : cases) {
    const auto r = decode(c.input);
    EXPECT_EQ(r.status, c.status) << c.input;
    EXPECT_EQ(r.code_points, c.output) << c.input;
  }
}

TEST(PunycodeEncode, OutputCapacity) {
  const CodePoints abc = {'a', 'b', 'c'};
  EXPECT_EQ(encode_into(0, abc).status, PUNYCODE_BIG_OUTPUT);
  EXPECT_EQ(encode_into(3, abc).status, PUNYCODE_BIG_OUTPUT);
  const auto fits = encode_into(4, abc);
  EXPECT_EQ(fits.status, PUNYCODE_SUCCESS);
  EXPECT_EQ(fits.text, "abc-");

  // Each basic code point needs room for the delimiter after it.
  EXPECT_EQ(encode_into(1, {'a'}).status, PUNYCODE_BIG_OUTPUT);
  EXPECT_EQ(encode_into(2, {'a'}).text, "a-");

  // "a-eha": one byte short at each position of the variable-length integer.
  const CodePoints mixed = {'a', 0xFC};
  for (std::size_t capacity = 0; capacity < 5; ++capacity)
    EXPECT_EQ(encode_into(capacity, mixed).status, PUNYCODE_BIG_OUTPUT) << capacity;
  EXPECT_EQ(encode_into(5, mixed).text, "a-eha");
  EXPECT_EQ(encode_into(2, {0xFC}).status, PUNYCODE_BIG_OUTPUT);
  EXPECT_EQ(encode_into(3, {0xFC}).text, "tda");
  EXPECT_EQ(encode_into(0, {}).status, PUNYCODE_SUCCESS);
}

TEST(PunycodeDecode, OutputCapacity) {
  EXPECT_EQ(decode_into(2, "abc-").status, PUNYCODE_BIG_OUTPUT);  // before anything is decoded
  EXPECT_EQ(decode_into(3, "abc-").code_points, (CodePoints{'a', 'b', 'c'}));
  EXPECT_EQ(decode_into(1, "a-eha").status, PUNYCODE_BIG_OUTPUT);
  EXPECT_EQ(decode_into(2, "a-eha").code_points, (CodePoints{'a', 0xFC}));
  EXPECT_EQ(decode_into(0, "tda").status, PUNYCODE_BIG_OUTPUT);
  EXPECT_EQ(decode_into(0, "").status, PUNYCODE_SUCCESS);
  // A digit without a value is reported before the missing room.
  EXPECT_EQ(decode_into(0, ":").status, PUNYCODE_BAD_INPUT);
}

TEST(PunycodeDecode, HugeCapacityIsClamped) {
  std::uint32_t output[4];
  std::size_t length = SIZE_MAX;
  ASSERT_EQ(punycode_decode(5, "a-eha", &length, output, nullptr), PUNYCODE_SUCCESS);
  EXPECT_EQ(length, 2u);
  EXPECT_EQ(output[1], 0xFCu);
}

TEST(PunycodeEncode, DeltaOverflow) {
  // 4096 basic code points, then U+FFF80: (0xFFF80 - 0x80) * 4097 = 0xFFFFFF00 fits, but
  // counting the 4096 smaller code points in front of it passes 0xFFFFFFFF.
  CodePoints input(4096, 'a');
  input.push_back(0xFFF80);
  EXPECT_EQ(encode(input).status, PUNYCODE_OVERFLOW);
  // One more and the multiplication itself would overflow.
  input.back() = 0xFFF81;
  EXPECT_EQ(encode(input).status, PUNYCODE_OVERFLOW);
  // In front of the basic code points nothing is counted before it is written.
  input.pop_back();
  input.insert(input.begin(), 0xFFF80);
  const auto r = encode(input);
  ASSERT_EQ(r.status, PUNYCODE_SUCCESS);
  EXPECT_EQ(decode(r.text).code_points, input);
}

TEST(PunycodeCaseFlags, Encode) {
  const Flags set = {1, 1}, clear = {0, 0};
  EXPECT_EQ(encode({'a', 0xFC}, &set).text, "A-ehA");
  EXPECT_EQ(encode({'A', 0xFC}, &clear).text, "a-eha");
  // Without flags the basic code points keep their case and the digits are lower case.
  EXPECT_EQ(encode({'A', 0xFC}).text, "A-eha");
  // Non-letters are unchanged whatever their flag.
  const Flags three = {1, 1, 1};
  EXPECT_EQ(encode({'1', '-', 0xE4}, &three).text, "1--wiA");
}

TEST(PunycodeCaseFlags, Decode) {
  auto r = decode("ABC-", true);
  EXPECT_EQ(r.code_points, (CodePoints{'A', 'B', 'C'}));
  EXPECT_EQ(r.flags, (Flags{1, 1, 1}));
  r = decode("A-ehA", true);
  EXPECT_EQ(r.code_points, (CodePoints{'A', 0xFC}));
  EXPECT_EQ(r.flags, (Flags{1, 1}));
  r = decode("a-eha", true);
  EXPECT_EQ(r.code_points, (CodePoints{'a', 0xFC}));
  EXPECT_EQ(r.flags, (Flags{0, 0}));
  // A flag follows its code point when a later insertion moves it: U+00FC is inserted
  // first, behind "1", then U+0100 in front of both.
  r = decode("1-ehAk", true);
  EXPECT_EQ(r.code_points, (CodePoints{0x100, '1', 0xFC}));
  EXPECT_EQ(r.flags, (Flags{0, 0, 1}));
}

std::string lower(std::string s) {
  for (auto &c : s)
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return s;
}

TEST(PunycodeRfc3492, SampleStrings) {
  const auto samples = read_rfc3492_samples(RFC3492_PATH);
  ASSERT_EQ(samples.size(), 19u);
  EXPECT_EQ(samples[0].punycode, "egbpdaj6bu4bxfgehfvwxn");
  EXPECT_EQ(samples[7].punycode,
            "989aomsvi5e83db1d2a355cv1e0vak1dwrv93d5xbh15a0dt30a5jpsd879ccm6fea98c");
  EXPECT_EQ(samples[18].punycode, "-> $1.00 <--");
  for (const auto &s : samples) {
    SCOPED_TRACE(s.name);
    ASSERT_FALSE(s.code_points.empty());
    // The annotated form exactly, with case flags; without them, apart from letter case.
    EXPECT_EQ(encode_into(s.punycode.size(), s.code_points, &s.flags).text, s.punycode);
    EXPECT_EQ(lower(encode(s.code_points).text), lower(s.punycode));
    EXPECT_EQ(encode_into(s.punycode.size() - 1, s.code_points).status, PUNYCODE_BIG_OUTPUT);

    const auto d = decode_into(s.code_points.size(), s.punycode, true);
    EXPECT_EQ(d.code_points, s.code_points);
    EXPECT_EQ(d.flags, s.flags);
    EXPECT_EQ(decode_into(s.code_points.size() - 1, s.punycode).status, PUNYCODE_BIG_OUTPUT);
  }
}

TEST(PunycodeRoundTrip, RandomCodePoints) {
  std::mt19937 rng(3492);
  // Mostly small alphabets, so that code points repeat and deltas stay short, with now and
  // then anything the codec accepts.
  const std::uint32_t ranges[][2] = {
      {0x00, 0x7F}, {0x80, 0x17F}, {0x3040, 0x30FF}, {0xAC00, 0xD7A3}, {0xDC00, 0x10FFFF}};
  for (int round = 0; round < 2000; ++round) {
    CodePoints input(rng() % 64);
    Flags flags(input.size());
    for (std::size_t j = 0; j < input.size(); ++j) {
      const auto &r = ranges[rng() % 5];
      input[j] = r[0] + rng() % (r[1] - r[0] + 1);
      flags[j] = rng() % 2;
    }
    const auto plain = encode(input);
    ASSERT_EQ(plain.status, PUNYCODE_SUCCESS);
    EXPECT_EQ(decode_into(input.size(), plain.text).code_points, input);

    // With case flags the letters of the basic code points change case.  The last digit of
    // a delta is below the threshold, at most 25, hence always a letter: every flag of a
    // non-basic code point comes back, and those of the basic letters.
    const auto annotated = encode_into(plain.text.size(), input, &flags);
    ASSERT_EQ(annotated.status, PUNYCODE_SUCCESS);
    EXPECT_EQ(lower(annotated.text), lower(plain.text));
    const auto d = decode_into(input.size(), annotated.text, true);
    ASSERT_EQ(d.status, PUNYCODE_SUCCESS);
    ASSERT_EQ(d.code_points.size(), input.size());
    for (std::size_t j = 0; j < input.size(); ++j) {
      const std::uint32_t cp = input[j];
      const bool letter = (cp | 0x20) >= 'a' && (cp | 0x20) <= 'z';
      if (cp < 0x80) {
        EXPECT_EQ(d.code_points[j], letter ? (flags[j] ? cp & ~0x20u : cp | 0x20) : cp);
        if (letter) {
          EXPECT_EQ(d.flags[j], flags[j]);
        }
      } else {
        EXPECT_EQ(d.code_points[j], cp);
        EXPECT_EQ(d.flags[j], flags[j]);
      }
    }
  }
}

TEST(PunycodeMessages, EveryStatus) {
  EXPECT_STREQ(punycode_strerror(PUNYCODE_SUCCESS), "Success");
  EXPECT_STREQ(punycode_strerror(PUNYCODE_BAD_INPUT), "Invalid input");
  EXPECT_STREQ(punycode_strerror(PUNYCODE_BIG_OUTPUT),
               "Output would exceed the buffer space provided");
  EXPECT_STREQ(punycode_strerror(PUNYCODE_OVERFLOW), "String size limit exceeded");
  for (int rc : {-1, 4, 100, INT32_MIN, INT32_MAX})
    EXPECT_STREQ(punycode_strerror(rc), "Unknown error");
}

}  // namespace
