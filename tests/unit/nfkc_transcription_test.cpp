// The normalizer sorts long runs of marks and composes in one pass; here it is compared
// with a plain transcription of the Unicode 3.2 algorithm (repeated exchange passes for
// the canonical order, composition that shifts the tail after each composed character)
// on many random short sequences of starters, marks and composing characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include <xnprep/stringprep.h>

#include "nfkc.hpp"
#include "normalization_data.hpp"

namespace {

using Ucs4 = std::vector<uint32_t>;
using xnprep::lookup_combining_class;

void reorder_by_exchanges(uint32_t *elements, std::size_t k) {
  bool swapped;
  do {
    swapped = false;
    int last = lookup_combining_class(elements[0]);
    for (std::size_t i = 0; i < k - 1; ++i) {
      int next = lookup_combining_class(elements[i + 1]);
      if (next != 0 && last > next) {
        for (std::size_t j = i + 1; j > 0; --j) {
          if (lookup_combining_class(elements[j - 1]) <= next) break;
          std::swap(elements[j], elements[j - 1]);
          swapped = true;
        }
        next = last;
      }
      last = next;
    }
  } while (swapped);
}

void append_decomposition(uint32_t c, bool compatibility, Ucs4 &out) {
  if (c >= 0xAC00 && c < 0xD7A4) {
    const uint32_t s = c - 0xAC00;
    out.push_back(0x1100 + s / 588);
    out.push_back(0x1161 + (s % 588) / 28);
    if (s % 28 != 0) out.push_back(0x11A7 + s % 28);
    return;
  }
  if (const char *d = xnprep::lookup_decomposition(c, compatibility)) {
    uint32_t *ucs4 = stringprep_utf8_to_ucs4(d, -1, nullptr);
    for (const uint32_t *p = ucs4; *p != 0; ++p) out.push_back(*p);
    std::free(ucs4);
    return;
  }
  out.push_back(c);
}

Ucs4 transcribed_normalize(const Ucs4 &input, bool compatibility, bool composition) {
  Ucs4 out;
  std::size_t last_start = 0;
  for (const uint32_t c : input) {
    const std::size_t old = out.size();
    append_decomposition(c, compatibility, out);
    if (!out.empty() && lookup_combining_class(out[old]) == 0) {
      reorder_by_exchanges(out.data() + last_start, out.size() - last_start);
      last_start = old;
    }
  }
  if (!out.empty()) reorder_by_exchanges(out.data() + last_start, out.size() - last_start);

  if (composition && !out.empty()) {
    std::size_t start = 0, i = 0;
    int last_class = 0;
    while (i < out.size()) {
      const int cc = lookup_combining_class(out[i]);
      uint32_t composite;
      if (i > 0 && (last_class == 0 || last_class != cc) &&
          (composite = xnprep::compose_pair(out[start], out[i])) != 0) {
        out[start] = composite;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        last_class = i - 1 == start ? 0 : lookup_combining_class(out[i - 2]);
        continue;
      }
      if (cc == 0) start = i;
      last_class = cc;
      ++i;
    }
  }
  return out;
}

Ucs4 library_normalize(const Ucs4 &input, xnprep::NormalizationMode mode) {
  uint32_t *out = xnprep::normalize_ucs4(input, mode);
  Ucs4 result;
  for (const uint32_t *p = out; *p != 0; ++p) result.push_back(*p);
  std::free(out);
  return result;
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
    Ucs4 input(length(random));
    for (uint32_t &c : input) c = alphabet[pick(random)];
    for (const auto mode : {xnprep::NormalizationMode::nfc, xnprep::NormalizationMode::nfkc}) {
      const bool compatibility = mode == xnprep::NormalizationMode::nfkc;
      ASSERT_EQ(library_normalize(input, mode), transcribed_normalize(input, compatibility, true))
          << "round " << round;
    }
    ASSERT_EQ(library_normalize(input, xnprep::NormalizationMode::nfd),
              transcribed_normalize(input, false, false));
  }
}

// Long runs of marks take the sorting path for long runs.
TEST(NormalizeEquivalence, SortsLongRunsOfMarksLikeTheExchanges) {
  std::mt19937 random(7);
  const uint32_t marks[] = {0x0300, 0x0316, 0x0327, 0x0334, 0x0345, 0x05B0, 0x0301, 0x0F72};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(marks) - 1);
  for (int round = 0; round < 200; ++round) {
    Ucs4 input{0x0061};
    for (int i = 0; i < 100; ++i) input.push_back(marks[pick(random)]);
    input.push_back(0x0041);
    ASSERT_EQ(library_normalize(input, xnprep::NormalizationMode::nfkc),
              transcribed_normalize(input, true, true));
  }
}

}  // namespace
