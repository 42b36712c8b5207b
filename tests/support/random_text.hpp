// SPDX-License-Identifier: MIT
// Random strings for the tests that compare a fast path with the general one: code points
// drawn from pools that exercise every table, mapping and normalization rule, and every
// script the benchmarks use.
#ifndef XNPREP_TESTS_SUPPORT_RANDOM_TEXT_HPP
#define XNPREP_TESTS_SUPPORT_RANDOM_TEXT_HPP

#include <cstdint>
#include <random>

#include "text.hpp"

namespace xnprep_test {

// Deterministic: every run draws the same strings.
class RandomText {
 public:
  explicit RandomText(std::uint32_t seed) : engine_(seed) {}

  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }

  // One Unicode scalar value other than U+0000.
  std::uint32_t code_point() {
    static const std::vector<std::uint32_t> interesting = {
        // B.1, B.2 and B.3 particulars, SASLprep spaces
        0x00AD,
        0x034F,
        0x200B,
        0x200C,
        0x200D,
        0x2060,
        0xFE00,
        0xFE0F,
        0xFEFF,
        0x1806,
        0x00DF,
        0x0130,
        0x0149,
        0x01F0,
        0x0390,
        0x03F2,
        0x037A,
        0x1E9B,
        0x1E9E,
        0x2126,
        0x212A,
        0x212B,
        0x33C6,
        0x1D400,
        0x1D7BB,
        0x0345,
        0x00A0,
        0x1680,
        0x2000,
        0x202F,
        0x205F,
        0x3000,
        // prohibited, unassigned, bidi
        0x0000 + 0x7,
        0x007F,
        0x0085,
        0x06DD,
        0x2028,
        0x206A,
        0xE000,
        0xF8FF,
        0xFDD0,
        0xFFFE,
        0x10FFFF,
        0xFFF9,
        0xFFFD,
        0x2FF0,
        0x0340,
        0x200E,
        0x202E,
        0xE0001,
        0xE0041,
        0x0221,
        0x0234,
        0x0560,
        0x05BE,
        0x05D0,
        0x05EA,
        0x0627,
        0x0628,
        0x0661,
        0xFB1D,
        0xFEFC,
        0x0031,
        // normalization: marks of several classes, compositions across marks, exclusions,
        // compatibility decompositions, singletons, Hangul
        0x0300,
        0x0301,
        0x0308,
        0x0315,
        0x0316,
        0x0323,
        0x0327,
        0x0334,
        0x0338,
        0x05AE,
        0x0B47,
        0x0B3E,
        0x0B57,
        0x0BC6,
        0x0BBE,
        0x0958,
        0x093C,
        0x0915,
        0x0F73,
        0x0344,
        0x0E33,
        0x1D15E,
        0x1D165,
        0xFB01,
        0x00A8,
        0x3300,
        0xFF21,
        0xFF76,
        0xFF9E,
        0xF951,
        0x2F868,
        0x00C5,
        0x00E9,
        0x01D5,
        0x1100,
        0x1112,
        0x1161,
        0x1175,
        0x11A8,
        0x11C2,
        0xAC00,
        0xAC01,
        0xD7A3,
        0x3131,
        0x0041,
        0x0061,
        0x1E69,
        0x1EA1,
        // separators of domain names
        0x002E,
        0x3002,
        0xFF0E,
        0xFF61,
    };
    switch (below(8)) {
      case 0:
      case 1:
        return 0x20 + static_cast<std::uint32_t>(below(0x5F));  // printable ASCII
      case 2:
        return interesting[below(interesting.size())];
      case 3:
        return 0x80 + static_cast<std::uint32_t>(below(0x580));  // Latin, Greek, Cyrillic
      case 4: {
        static const std::uint32_t scripts[][2] = {
            {0x5D0, 0x5EA},   {0x621, 0x64A},   {0x900, 0x97F},   {0x980, 0x9FF},
            {0xB80, 0xBFF},   {0xE00, 0xE5B},   {0x10A0, 0x10FF}, {0x1200, 0x137F},
            {0x1E00, 0x1FFF}, {0x3040, 0x30FF}, {0x4E00, 0x4E80}, {0xAC00, 0xAD00},
            {0xFF00, 0xFFEF}, {0x2000, 0x33FF}};
        const auto &range = scripts[below(std::size(scripts))];
        return range[0] + static_cast<std::uint32_t>(below(range[1] - range[0] + 1));
      }
      case 5:
        return 0x300 + static_cast<std::uint32_t>(below(0x70));  // combining marks
      case 6:
        return 'a' + static_cast<std::uint32_t>(below(26));
      default: {
        std::uint32_t c;
        do c = 1 + static_cast<std::uint32_t>(below(0x10FFFF));
        while (c >= 0xD800 && c <= 0xDFFF);
        return c;
      }
    }
  }

  CodePoints code_points(std::size_t max_length) {
    CodePoints text(below(max_length + 1));
    for (std::uint32_t &c : text) c = code_point();
    return text;
  }

  std::mt19937 &engine() { return engine_; }

 private:
  std::mt19937 engine_;
};

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_SUPPORT_RANDOM_TEXT_HPP
