// SPDX-License-Identifier: MIT
// The PR#29 check on 1 MiB of UCS-4 (262144 code points).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include <xnprep/pr29.h>

namespace {

constexpr std::size_t code_points = (1u << 20) / sizeof(std::uint32_t);

// Starters of several rows and combining marks, never a final character: every code point
// takes part, and the check must read the whole string (the worst case of a search over
// all position triples).
void BM_Pr29WorstCase(benchmark::State &state) {
  const std::uint32_t pattern[] = {0x1100, 0x0300, 0xAC00, 0x0334, 0x09C7, 0x0E4B, 0x0D46, 0x1D165};
  std::vector<std::uint32_t> in(code_points);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = pattern[i % std::size(pattern)];
  for (auto _ : state) benchmark::DoNotOptimize(pr29_4(in.data(), in.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size() * 4));
}
BENCHMARK(BM_Pr29WorstCase)->Unit(benchmark::kMillisecond);

// Plain text, none of whose code points takes part in a sequence.
void BM_Pr29Latin(benchmark::State &state) {
  std::vector<std::uint32_t> in(code_points);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = 'a' + i % 26;
  for (auto _ : state) benchmark::DoNotOptimize(pr29_4(in.data(), in.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size() * 4));
}
BENCHMARK(BM_Pr29Latin)->Unit(benchmark::kMillisecond);

}  // namespace
