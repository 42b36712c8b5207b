// SPDX-License-Identifier: MIT
// The TLD check of typical UTF-8 domain names.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>

#include <xnprep/tld.h>

namespace {

const char *const names[] = {
    "www.example.com",                      // no table for com
    "caf\xC3\xA9-cr\xC3\xA8me.example.fr",  // permitted under fr
    "bl\xC3\xA5"
    "b\xC3\xA6rsyltet\xC3\xB8y.no",                                      // permitted under no
    "\xE4\xBE\x8B\xE3\x81\x88.\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.fr",  // prohibited
    "localhost",                                                         // no TLD
};

void BM_TldCheck8z(benchmark::State &state) {
  const char *name = names[state.range(0)];
  std::size_t errpos;
  for (auto _ : state) benchmark::DoNotOptimize(tld_check_8z(name, &errpos, nullptr));
  state.SetLabel(name);
}
BENCHMARK(BM_TldCheck8z)->DenseRange(0, std::size(names) - 1);

}  // namespace
