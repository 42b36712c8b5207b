// SPDX-License-Identifier: MIT
// Whole-name conversions through the UTF-8 entry points, one name per iteration, so the
// time per iteration is the time per name: ASCII names (no Nameprep, no Punycode) and
// internationalized names (Nameprep and Punycode on one label or more).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <xnprep/idna.h>

namespace {

const std::vector<std::string> ascii_names = {
    "www.example.com", "mail.example.org",       "ftp.gnu.org", "Host-42.Example.NET",
    "a.b.c.d.e.f.g",   "localhost.localdomain.", "xn--9ca.fr",  "smtp.relay.example.co.uk"};

const std::vector<std::string> international_names = {
    "b\xC3\xBC"
    "cher.example",                                                         // bücher
    "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.gr",  // ελληνικά
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.jp",                              // 日本語
    "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.\xD1\x80\xD1\x84",    // пример.рф
    "Stra\xC3\x9F"
    "e.de",                                     // Straße
    "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.kr",  // 한국어
    "\xD9\x85\xD8\xAB\xD8\xA7\xD9\x84.\xD8\xA5\xD8\xAE\xD8\xAA\xD8\xA8\xD8\xA7\xD8\xB1",  // مثال.إختبار
    "caf\xC3\xA9\xE3\x80\x82"
    "example\xEF\xBC\x8E"
    "com"};  // café。example．com

// The ACE forms of the names, for ToUnicode.
std::vector<std::string> to_ascii_all(const std::vector<std::string> &names) {
  std::vector<std::string> result;
  for (const auto &name : names) {
    char *out = nullptr;
    if (idna_to_ascii_8z(name.c_str(), &out, 0) == IDNA_SUCCESS) result.emplace_back(out);
    std::free(out);
  }
  return result;
}

template <idna_rc (*Convert)(const char *, char **, int)>
void convert_names(benchmark::State &state, const std::vector<std::string> &names) {
  std::size_t i = 0;
  for (auto _ : state) {
    char *out = nullptr;
    const idna_rc rc = Convert(names[i].c_str(), &out, 0);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
    std::free(out);
    if (++i == names.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ToAscii8zAsciiNames(benchmark::State &state) {
  convert_names<idna_to_ascii_8z>(state, ascii_names);
}
void BM_ToAscii8zInternationalNames(benchmark::State &state) {
  convert_names<idna_to_ascii_8z>(state, international_names);
}
void BM_ToUnicode8z8zAsciiNames(benchmark::State &state) {
  convert_names<idna_to_unicode_8z8z>(state, ascii_names);
}
void BM_ToUnicode8z8zInternationalNames(benchmark::State &state) {
  static const auto ace_names = to_ascii_all(international_names);
  convert_names<idna_to_unicode_8z8z>(state, ace_names);
}

BENCHMARK(BM_ToAscii8zAsciiNames);
BENCHMARK(BM_ToAscii8zInternationalNames);
BENCHMARK(BM_ToUnicode8z8zAsciiNames);
BENCHMARK(BM_ToUnicode8z8zInternationalNames);

}  // namespace
