// SPDX-License-Identifier: MIT
// idna_to_ascii_8z over the names of a file, one per line, named by the environment
// variable XNPREP_NAMES (bench/cli_bulk.py writes such files): the library's own rate, to
// set beside the rate of the xnprep tool on the same names.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <xnprep/idna.h>

namespace {

std::vector<std::string> load_names() {
  std::vector<std::string> names;
  if (const char *path = std::getenv("XNPREP_NAMES")) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) names.push_back(line);
  }
  return names;
}

void BM_ToAsciiNames(benchmark::State &state) {
  static const std::vector<std::string> names = load_names();
  if (names.empty()) {
    state.SkipWithError("set XNPREP_NAMES to a file of names, one per line");
    return;
  }
  for (auto _ : state) {
    for (const std::string &name : names) {
      char *out = nullptr;
      const int rc = idna_to_ascii_8z(name.c_str(), &out, 0);
      if (rc == IDNA_SUCCESS) idna_free(out);
      benchmark::DoNotOptimize(rc);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_ToAsciiNames)->Unit(benchmark::kMillisecond);

}  // namespace
