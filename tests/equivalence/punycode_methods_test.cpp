// SPDX-License-Identifier: MIT
// The bulk Punycode method against the step-by-step transcription of RFC 3492 on many
// random inputs: status, output, output length and case flags must be the same, at every
// capacity, including the overflows that long inputs of large code points reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "punycode_bulk.hpp"
#include "punycode_reference.hpp"

namespace {

using CodePoints = std::vector<std::uint32_t>;
using Flags = std::vector<unsigned char>;

struct Encoded {
  punycode_status status;
  std::size_t length;
  std::string text;
  bool operator==(const Encoded &) const = default;
};

template <typename Encode>
Encoded encode(Encode function, const CodePoints &input, const Flags *flags, std::size_t capacity) {
  std::string output(capacity, '\x7f');
  std::size_t length = capacity;
  const auto status =
      function(input.size(), input.data(), flags ? flags->data() : nullptr, &length, output.data());
  return {status, length, status == PUNYCODE_SUCCESS ? output.substr(0, length) : ""};
}

struct Decoded {
  punycode_status status;
  std::size_t length;
  CodePoints code_points;
  Flags flags;
  bool operator==(const Decoded &) const = default;
};

template <typename Decode>
Decoded decode(Decode function, const std::string &input, bool with_flags, std::size_t capacity) {
  CodePoints output(capacity);
  Flags flags(capacity);
  std::size_t length = capacity;
  const auto status = function(input.size(), input.data(), &length, output.data(),
                               with_flags ? flags.data() : nullptr);
  if (status != PUNYCODE_SUCCESS) return {status, length, {}, {}};
  output.resize(length);
  flags.resize(with_flags ? length : 0);
  return {status, length, output, flags};
}

// The library's own step-by-step method, which the public functions take for short inputs.
punycode_status step_by_step_encode(std::size_t n, const std::uint32_t *in,
                                    const unsigned char *flags, std::size_t *length, char *out) {
  return xnprep::punycode_encode_by(xnprep::PunycodeMethod::step_by_step, n, in, flags, length,
                                    out);
}

punycode_status step_by_step_decode(std::size_t n, const char *in, std::size_t *length,
                                    std::uint32_t *out, unsigned char *flags) {
  return xnprep::punycode_decode_by(xnprep::PunycodeMethod::step_by_step, n, in, length, out,
                                    flags);
}

// Code points from a few small alphabets, so that values repeat and interleave.
CodePoints random_code_points(std::mt19937 &random, std::size_t length) {
  static const std::vector<std::uint32_t> alphabets[] = {
      {'a', 'B', '-', '0', 0xE9, 0xFC, 0x3B1},
      {0x80, 0x81, 0x82, 0x4E00, 0x10FFFF, 0xDC00},
      {'x', 0x10000, 0x10001, 0xFFFF, 0xD7FF, 0xE000},
      {0x10FFFF, 0x10FFFE, 0x10FFFD, 0x100000},
      {'a', 0xD800, 0x110000, 0xE9},  // refused code points too
  };
  const auto &alphabet = alphabets[random() % std::size(alphabets)];
  CodePoints cps(length);
  for (auto &c : cps) c = alphabet[random() % alphabet.size()];
  if (random() % 4 == 0) std::sort(cps.rbegin(), cps.rend());  // every insertion at the front
  return cps;
}

std::string random_digits(std::mt19937 &random, std::size_t length) {
  static const std::string bytes = "abcxyzABZ0189-.\x16/:\x80 ";
  std::string text(length, 'a');
  for (auto &c : text) c = bytes[random() % bytes.size()];
  return text;
}

TEST(PunycodeBulk, EncodesLikeTheStepByStepMethod) {
  std::mt19937 random(1);
  for (int round = 0; round < 20000; ++round) {
    const CodePoints input = random_code_points(random, random() % 40);
    Flags flags(input.size());
    for (auto &f : flags) f = random() % 2;
    const Flags *chosen = random() % 2 ? &flags : nullptr;
    const std::size_t capacity = random() % 3 == 0 ? random() % 60 : 8 * input.size() + 8;
    ASSERT_EQ(encode(bulk_encode, input, chosen, capacity),
              encode(reference::punycode_encode, input, chosen, capacity))
        << testing::PrintToString(input) << " capacity " << capacity;
  }
}

TEST(PunycodeBulk, DecodesLikeTheStepByStepMethod) {
  std::mt19937 random(2);
  for (int round = 0; round < 20000; ++round) {
    std::string input;
    if (random() % 2) {
      // The encoding of random code points, possibly damaged.
      const CodePoints cps = random_code_points(random, random() % 40);
      const Encoded encoded = encode(reference::punycode_encode, cps, nullptr, 8 * cps.size() + 8);
      input = encoded.text;
      if (!input.empty() && random() % 4 == 0) input[random() % input.size()] = 'Z';
    } else {
      input = random_digits(random, random() % 30);
    }
    const bool with_flags = random() % 2;
    const std::size_t capacity = random() % 3 == 0 ? random() % 40 : input.size() + 1;
    ASSERT_EQ(decode(bulk_decode, input, with_flags, capacity),
              decode(reference::punycode_decode, input, with_flags, capacity))
        << input << " capacity " << capacity;
  }
}

// Thousands of code points before the first large one carry delta past 32 bits.
TEST(PunycodeBulk, OverflowsWhereTheStepByStepMethodDoes) {
  std::mt19937 random(3);
  for (int round = 0; round < 20; ++round) {
    CodePoints input(5000 + random() % 1000);
    for (auto &c : input) c = random() % 8 ? 0xE9 + random() % 3 : 0x10FFFF - random() % 4;
    const Encoded bulk = encode(bulk_encode, input, nullptr, 8 * input.size());
    ASSERT_EQ(bulk, encode(reference::punycode_encode, input, nullptr, 8 * input.size()));
    EXPECT_EQ(bulk.status, PUNYCODE_OVERFLOW);
    // The library's step-by-step method too, which the bulk one falls back to.
    EXPECT_EQ(encode(step_by_step_encode, input, nullptr, 8 * input.size()), bulk);
  }
}

// The library's step-by-step decoder, which punycode_decode takes for short inputs only,
// decodes long ones as the bulk method does, at every capacity.
TEST(PunycodeBulk, LongInputsDecodeAlikeByEitherMethod) {
  std::mt19937 random(4);
  for (int round = 0; round < 40; ++round) {
    const CodePoints cps = random_code_points(random, 1100 + random() % 400);
    std::string input = encode(reference::punycode_encode, cps, nullptr, 8 * cps.size() + 8).text;
    if (input.empty()) continue;  // refused code points
    if (random() % 4 == 0) input[random() % input.size()] = 'Z';
    const bool with_flags = random() % 2;
    const std::size_t capacity = random() % 3 == 0 ? random() % cps.size() : cps.size();
    ASSERT_EQ(decode(step_by_step_decode, input, with_flags, capacity),
              decode(bulk_decode, input, with_flags, capacity))
        << "round " << round << " capacity " << capacity;
  }
}

// The public functions switch to the bulk method for long inputs.
TEST(PunycodeBulk, LongInputsRoundTrip) {
  CodePoints input;
  for (std::uint32_t c = 0x10FFFF; input.size() < 5000; --c) input.push_back(c);
  const Encoded encoded = encode(punycode_encode, input, nullptr, 8 * input.size());
  ASSERT_EQ(encoded, encode(reference::punycode_encode, input, nullptr, 8 * input.size()));
  const Decoded decoded = decode(punycode_decode, encoded.text, true, input.size());
  ASSERT_EQ(decoded.status, PUNYCODE_SUCCESS);
  EXPECT_EQ(decoded.code_points, input);
  EXPECT_EQ(decoded, decode(reference::punycode_decode, encoded.text, true, input.size()));
}

}  // namespace
