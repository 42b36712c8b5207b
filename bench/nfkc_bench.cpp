// SPDX-License-Identifier: MIT
// NFKC of short labels, as Stringprep sees them, and of the worst cases for the
// reordering and composition steps: a megabyte of alternating combining marks of two
// classes, and a megabyte of pairs that all compose.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

namespace {

const char *const labels[] = {
    "example",
    "B\xC3\xBC"
    "cher",                                                              // Bücher
    "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",  // ελληνικά
    "\xEF\xBD\xB6\xEF\xBE\x9E\xEF\xBD\xB2\xEF\xBD\xBC\xEF\xBE\x9E",      // halfwidth katakana
    "A\xCC\x8A"
    "ngstr\xC3\xB6m\xEF\xAC\x81",                                    // Ångström + U+FB01
    "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8\xEA\xB0\x80\xE1\x86\xA8",  // Hangul jamo
};

void BM_NfkcShortLabelsUtf8(benchmark::State &state) {
  for (auto _ : state) {
    for (const char *label : labels) {
      char *out = stringprep_utf8_nfkc_normalize(label, -1);
      benchmark::DoNotOptimize(out);
      std::free(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(labels));
}
BENCHMARK(BM_NfkcShortLabelsUtf8);

void BM_NfkcShortLabelsUcs4(benchmark::State &state) {
  std::vector<std::vector<std::uint32_t>> inputs;
  for (const char *label : labels) {
    std::size_t count;
    std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(label, -1, &count);
    inputs.emplace_back(ucs4, ucs4 + count);
    std::free(ucs4);
  }
  for (auto _ : state) {
    for (const auto &input : inputs) {
      std::uint32_t *out =
          stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size()));
      benchmark::DoNotOptimize(out);
      std::free(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(labels));
}
BENCHMARK(BM_NfkcShortLabelsUcs4);

// A megabyte made of `unit` repeated after `prefix`.
std::string megabyte_of(const std::string &prefix, const std::string &unit) {
  std::string text = prefix;
  while (text.size() + unit.size() <= (1u << 20)) text += unit;
  return text;
}

void run_large(benchmark::State &state, const std::string &text) {
  for (auto _ : state) {
    char *out = stringprep_utf8_nfkc_normalize(text.data(), static_cast<ssize_t>(text.size()));
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// "a" then U+0301 (class 230) and U+0316 (class 220) by turns: one run of half a million
// marks, every other one out of order.
void BM_NfkcAlternatingMarks(benchmark::State &state) {
  run_large(state, megabyte_of("a", "\xCC\x81\xCC\x96"));
}
BENCHMARK(BM_NfkcAlternatingMarks)->Unit(benchmark::kMillisecond);

// "A" U+030A by turns: every second character composes.
void BM_NfkcComposingPairs(benchmark::State &state) {
  run_large(state, megabyte_of("", "A\xCC\x8A"));
}
BENCHMARK(BM_NfkcComposingPairs)->Unit(benchmark::kMillisecond);

// Hangul leading consonant and vowel by turns: every pair composes to a syllable.
void BM_NfkcComposingJamo(benchmark::State &state) {
  run_large(state, megabyte_of("", "\xE1\x84\x80\xE1\x85\xA1"));
}
BENCHMARK(BM_NfkcComposingJamo)->Unit(benchmark::kMillisecond);

}  // namespace
