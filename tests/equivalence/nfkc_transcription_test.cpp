// SPDX-License-Identifier: MIT
// The normalizer sorts long runs of marks and composes in one pass; here it is compared
// with a plain transcription of the Unicode 3.2 algorithm (repeated exchange passes for
// the canonical order, composition that shifts the tail after each composed character)
// on many random short sequences of starters, marks and composing characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "nfkc_reference.hpp"
#include "random_text.hpp"
#include "text.hpp"
#include "unicode/nfkc.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::take_code_points;
using xnprep_test::utf8_of;

CodePoints library_normalize(const CodePoints &input, xnprep::NormalizationMode mode) {
  return take_code_points(xnprep::normalize_ucs4(input, mode));
}

// Families of characters that interact: starters that compose, marks of several classes
// that compose with them or block them, class-0 characters that compose with an earlier
// starter, and precomposed characters that decompose into such sequences.  Each round
// draws from one or two families, so that the rare meetings happen often.
const std::vector<uint32_t> families[] = {
    {0x0041, 0x0045, 0x004F, 0x0061, 0x0055, 0x00C5, 0x01D5, 0x1E9B, 0x017F, 0x0300, 0x0301,
     0x0302, 0x0303, 0x0307, 0x0308, 0x030A, 0x0316, 0x031B, 0x0323, 0x0327, 0x0328, 0x0334,
     0x0338, 0x05AE, 0x0315, 0x0344, 0x003C, 0x226E, 0x00A8, 0xFB01, 0x212B},
    {0x03B1, 0x03C9, 0x0391, 0x1F00, 0x1FB3, 0x1FB6, 0x2126, 0x0300, 0x0301, 0x0308, 0x0313, 0x0314,
     0x0342, 0x0345, 0x0344},
    {0x1100, 0x1112, 0x1161, 0x1175, 0x11A7, 0x11A8, 0x11C2, 0xAC00, 0xAC01, 0x0300, 0x0325},
    {0x0B47, 0x0B3E, 0x0B56, 0x0B57, 0x0BC6, 0x0BBE, 0x0BD7, 0x0958, 0x0915, 0x093C, 0x094D,
     0x0300},
    {0x0DD9, 0x0DCA, 0x0DCF, 0x0DDF, 0x0DDC, 0x094D, 0x0BCD},
    {0x0627, 0x0648, 0x064A, 0x0653, 0x0654, 0x0655, 0x0650, 0x0651},
    {0x304B, 0x30DB, 0x30FD, 0x3099, 0x309A, 0x309B, 0x3300},
};

TEST(NormalizeEquivalence, MatchesTheTranscribedAlgorithmOnRandomSequences) {
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> pick_family(0, std::size(families) - 1);
  std::uniform_int_distribution<std::size_t> length(1, 10);
  for (int round = 0; round < 30000; ++round) {
    std::vector<uint32_t> alphabet = families[pick_family(random)];
    if (round % 2 == 1) {
      const auto &other = families[pick_family(random)];
      alphabet.insert(alphabet.end(), other.begin(), other.end());
    }
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    CodePoints input(length(random));
    for (uint32_t &c : input) c = alphabet[pick(random)];
    for (const auto mode : {xnprep::NormalizationMode::nfc, xnprep::NormalizationMode::nfkc}) {
      const bool compatibility = mode == xnprep::NormalizationMode::nfkc;
      ASSERT_EQ(library_normalize(input, mode), reference::normalize(input, compatibility, true))
          << "round " << round;
    }
    ASSERT_EQ(library_normalize(input, xnprep::NormalizationMode::nfd),
              reference::normalize(input, false, false));
  }
}

// Long runs of marks take the sorting path for long runs.
TEST(NormalizeEquivalence, SortsLongRunsOfMarksLikeTheExchanges) {
  std::mt19937 random(7);
  const uint32_t marks[] = {0x0300, 0x0316, 0x0327, 0x0334, 0x0345, 0x05B0, 0x0301, 0x0F72};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(marks) - 1);
  for (int round = 0; round < 200; ++round) {
    CodePoints input{0x0061};
    for (int i = 0; i < 100; ++i) input.push_back(marks[pick(random)]);
    input.push_back(0x0041);
    ASSERT_EQ(library_normalize(input, xnprep::NormalizationMode::nfkc),
              reference::normalize(input, true, true));
  }
}

// The public entry points hand back text that NFKC leaves as it is without normalizing it;
// they must still agree with the algorithm on random text of every kind.
TEST(NormalizeEquivalence, PublicEntryPointsMatchTheTranscribedAlgorithm) {
  xnprep_test::RandomText random(3454);
  std::uniform_int_distribution<std::size_t> pick_family(0, std::size(families) - 1);
  for (int round = 0; round < 30000; ++round) {
    CodePoints input = random.code_points(12);
    if (round % 2 == 1) {
      // Stable text with a character of the interacting families here and there.
      const auto &family = families[pick_family(random.engine())];
      for (uint32_t &c : input)
        if (random.below(4) == 0) c = family[random.below(family.size())];
    }
    const CodePoints expected = reference::normalize(input, true, true);
    uint32_t *ucs4 =
        stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size()));
    ASSERT_NE(ucs4, nullptr);
    ASSERT_EQ(take_code_points(ucs4), expected) << "round " << round;
    char *utf8 = stringprep_utf8_nfkc_normalize(utf8_of(input).c_str(), -1);
    ASSERT_NE(utf8, nullptr);
    ASSERT_EQ(xnprep_test::take_string(utf8), utf8_of(expected)) << "round " << round;
  }
}

}  // namespace
