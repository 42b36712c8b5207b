// SPDX-License-Identifier: MIT
// Punycode encode and decode of typical IDNA labels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <xnprep/punycode.h>

namespace {

// One input: name becomes the benchmark's label, and code_points is the Unicode text to encode.
struct Label {
  const char *name;
  std::vector<std::uint32_t> code_points;
};

// 63 code points, the longest label, every third one non-basic.
std::vector<std::uint32_t> longest_label() {
  std::vector<std::uint32_t> code_points;
  // j % 3 is zero for j = 0, 3, …, 60, giving 21 non-basic code points from 0xE0 to 0x11C and 42
  // letters between them.
  for (std::uint32_t j = 0; j < 63; ++j) code_points.push_back(j % 3 ? 'a' + j % 26 : 0xE0 + j);
  return code_points;
}

// DenseRange(0, 4) below picks these five entries by index, so their order fixes the benchmark
// arguments.
const Label labels[] = {
    {"latin", {'b', 0xFC, 'c', 'h', 'e', 'r'}},
    {"greek", {0x3B5, 0x3BB, 0x3BB, 0x3B7, 0x3BD, 0x3B9, 0x3BA, 0x3AC}},
    {"chinese", {0x4ED6, 0x4EEC, 0x4E3A, 0x4EC0, 0x4E48, 0x4E0D, 0x8BF4, 0x4E2D, 0x6587}},
    {"mixed", {'3', 0x5E74, 'B', 0x7D44, 0x91D1, 0x516B, 0x5148, 0x751F, '-', 'x', 'y'}},
    {"long63", longest_label()},
};

// Produces BM_Decode's input once, before timing. length starts at the buffer's 256 bytes and
// comes back as the encoded length.
std::string encoded(const Label &label) {
  char output[256];
  std::size_t length = sizeof output;
  punycode_encode(label.code_points.size(), label.code_points.data(), nullptr, &length, output);
  return std::string(output, length);
}

void BM_Encode(benchmark::State &state) {
  const Label &label = labels[state.range(0)];
  state.SetLabel(label.name);
  char output[256];
  for (auto _ : state) {
    // Reset on each iteration because punycode_encode overwrites it with the output length.
    std::size_t length = sizeof output;
    benchmark::DoNotOptimize(punycode_encode(label.code_points.size(), label.code_points.data(),
                                             nullptr, &length, output));
    benchmark::ClobberMemory();
  }
}

void BM_Decode(benchmark::State &state) {
  const Label &label = labels[state.range(0)];
  state.SetLabel(label.name);
  const std::string input = encoded(label);
  std::uint32_t output[64];
  for (auto _ : state) {
    // Room for 64 code points, one more than the 63 of the longest label.
    std::size_t length = 64;
    benchmark::DoNotOptimize(punycode_decode(input.size(), input.data(), &length, output, nullptr));
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Encode)->DenseRange(0, 4);
BENCHMARK(BM_Decode)->DenseRange(0, 4);

}  // namespace
