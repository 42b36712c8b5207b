// SPDX-License-Identifier: MIT
// Stringprep: the mapping step on long strings where every code point is replaced (its
// cost must grow linearly), and Nameprep of short labels as IDNA uses it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

namespace {

const stringprep_profile_step map_b2[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS}, {}};
const stringprep_profile_step map_b1[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS}, {}};

// range(0) code points of `c`, each replaced by the profile's single mapping step.
void run_mapping(benchmark::State &state, const stringprep_profile_step *profile, std::uint32_t c,
                 std::size_t growth) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint32_t> input(n, c);
  std::vector<std::uint32_t> buffer(n * growth + 1);
  for (auto _ : state) {
    std::copy(input.begin(), input.end(), buffer.begin());
    std::size_t length = n;
    if (stringprep_4i(buffer.data(), &length, buffer.size(), 0, profile) != STRINGPREP_OK)
      state.SkipWithError("stringprep_4i failed");
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * n * sizeof(std::uint32_t)));
  state.SetComplexityN(state.range(0));
}

// U+00DF becomes "ss": the string doubles, every replacement grows it.
void BM_MapGrowing(benchmark::State &state) {
  run_mapping(state, map_b2, 0xDF, 2);
}
BENCHMARK(BM_MapGrowing)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// U+00AD is deleted: every replacement shrinks the string.
void BM_MapDeleting(benchmark::State &state) {
  run_mapping(state, map_b1, 0xAD, 1);
}
BENCHMARK(BM_MapDeleting)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Complexity();

// 1 MB of UTF-8 capital letters through Nameprep in place.
void BM_NameprepMegabyte(benchmark::State &state) {
  const std::string input(1 << 20, 'A');
  std::string buffer;
  for (auto _ : state) {
    buffer.assign(input.c_str(), input.size() + 1);
    if (stringprep(buffer.data(), buffer.size(), 0, stringprep_nameprep) != STRINGPREP_OK)
      state.SkipWithError("stringprep failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_NameprepMegabyte)->Unit(benchmark::kMillisecond);

// Labels as ToASCII prepares them: ASCII, Latin, Greek, Japanese, Arabic.
void BM_NameprepLabels(benchmark::State &state) {
  const char *labels[] = {
      "Example",
      "B\xC3\xBC"
      "cher",
      "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",
      "\xE3\x81\x9D\xE3\x81\xAE\xE3\x82\xB9\xE3\x83\x94\xE3\x83\xBC\xE3\x83\x89\xE3\x81\xA7",
      "\xD9\x84\xD9\x8A\xD9\x87\xD9\x85\xD8\xA7\xD8\xA8\xD8\xAA\xD9\x83\xD9\x84\xD9\x85"};
  char buffer[256];
  for (auto _ : state) {
    for (const char *label : labels) {
      std::strcpy(buffer, label);
      benchmark::DoNotOptimize(
          stringprep(buffer, sizeof buffer, STRINGPREP_NO_UNASSIGNED, stringprep_nameprep));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(labels)));
}
BENCHMARK(BM_NameprepLabels);

}  // namespace
