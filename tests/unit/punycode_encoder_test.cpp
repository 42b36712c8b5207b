// SPDX-License-Identifier: MIT
// The encoder's path for short inputs against the step-by-step loop, on random inputs of
// up to 64 code points with and without case flags, in outputs of every size.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <xnprep/punycode.h>

#include "punycode/punycode_methods.hpp"
#include "punycode/small_division.hpp"

namespace {

struct Encoded {
  punycode_status status;
  std::string output;  // what was written, on success
  bool operator==(const Encoded &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Encoded &e) {
  return os << "status " << e.status << " \"" << e.output << "\"";
}

template <typename Encode>
Encoded encode(Encode encode_function, const std::vector<std::uint32_t> &input,
               const std::vector<unsigned char> *flags, std::size_t capacity) {
  std::string output(capacity, '\x7F');
  std::size_t length = capacity;
  const punycode_status status = encode_function(
      input.size(), input.data(), flags ? flags->data() : nullptr, &length, output.data());
  if (status != PUNYCODE_SUCCESS) {
    EXPECT_EQ(length, capacity);
    return {status, ""};
  }
  return {status, output.substr(0, length)};
}

punycode_status encode_step_by_step(std::size_t input_length, const std::uint32_t input[],
                                    const unsigned char case_flags[], std::size_t *output_length,
                                    char output[]) {
  return xnprep::punycode_encode_by(xnprep::PunycodeMethod::step_by_step, input_length, input,
                                    case_flags, output_length, output);
}

TEST(PunycodeEncoder, ShortInputsAsTheStepByStepLoop) {
  std::mt19937 random(3492);
  const auto below = [&](std::uint32_t n) {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random);
  };
  const std::uint32_t rare[] = {0xD800,   0xDBFF,   0xDC00,     0xDFFF,
                                0x10FFFF, 0x110000, 0xFFFFFFFF, 0x80};
  for (int i = 0; i < 20000; ++i) {
    // A few distinct values, repeated, so that equal code points meet; now and then many,
    // so that long runs of distinct ones are ordered too.
    std::vector<std::uint32_t> alphabet(1 + (below(4) == 0 ? below(64) : below(8)));
    for (std::uint32_t &c : alphabet) {
      switch (below(5)) {
        case 0:
          c = below(0x80);
          break;
        case 1:
          c = 0x80 + below(0x200);
          break;
        case 2:
          c = 0x4E00 + below(0x100);
          break;
        case 3:
          c = 0x10000 + below(0x100000);
          break;
        default:
          c = below(10) == 0 ? rare[below(std::size(rare))] : 0xE0 + below(0x20);
      }
    }
    std::vector<std::uint32_t> input(below(65));
    for (std::uint32_t &c : input) c = alphabet[below(static_cast<std::uint32_t>(alphabet.size()))];
    std::vector<unsigned char> flags(input.size());
    for (unsigned char &f : flags) f = static_cast<unsigned char>(below(2));
    const std::size_t capacity = below(4) == 0 ? below(300) : 300;
    for (const std::vector<unsigned char> *case_flags :
         {static_cast<std::vector<unsigned char> *>(nullptr), &flags}) {
      ASSERT_EQ(encode(punycode_encode, input, case_flags, capacity),
                encode(encode_step_by_step, input, case_flags, capacity))
          << "case " << i << " length " << input.size() << " capacity " << capacity;
    }
  }
}

// The codec's divisions through reciprocals: every divisor it uses, the dividends where
// an error would show first (just below and at the multiples of the divisor, near the
// largest dividend the multiplication takes, and beyond it), and random ones.
TEST(SmallDivision, ExactForEverySmallDivisor) {
  std::mt19937 random(25);
  for (std::uint64_t d = 1; d <= 200; ++d) {
    std::vector<std::uint32_t> dividends;
    for (std::uint32_t q = 0; q < 4096; ++q) dividends.push_back(q);
    for (std::uint64_t top : {std::uint64_t{1} << 25, std::uint64_t{1} << 32}) {
      const std::uint64_t multiple = top / d * d;
      for (std::uint64_t q = multiple >= 3 * d ? multiple - 3 * d : 0; q < top && q <= multiple + d;
           ++q)
        dividends.push_back(static_cast<std::uint32_t>(q));
    }
    for (int i = 0; i < 20000; ++i) dividends.push_back(static_cast<std::uint32_t>(random()));
    for (int i = 0; i < 20000; ++i) dividends.push_back(static_cast<std::uint32_t>(random() >> 7));
    for (const std::uint32_t q : dividends)
      ASSERT_EQ(xnprep::divide_small(q, d), q / d) << q << " / " << d;
  }
}

}  // namespace
