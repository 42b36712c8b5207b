// SPDX-License-Identifier: MIT
// UTS #46 ToASCII and ToUnicode of the library against ICU's UTS #46 processing
// (uidna_openUTS46) in one process, for the strict, Transitional and WHATWG options against
// the closest ICU options.  Verdicts are compared, and values where both pass; a
// difference must belong to one of the known classes that the peer test uses
// (tests/support/uts46_icu_classes); any other is a finding.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include <xnprep/uts46.h>

#include "fuzz_support.hpp"
#include "uts46_icu_classes.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::uts46_icu::Variant;
using xnprep_test::uts46_icu::variants;

// Unicode scalar values, as both sides take UTF-8: values beyond Unicode folded into it,
// surrogates dropped.
CodePoints scalar_values(const CodePoints &text, std::size_t limit) {
  CodePoints out;
  for (std::uint32_t c : text) {
    if (out.size() == limit) break;
    if (c > 0x10FFFF) c %= 0x110000;
    if (c < 0xD800 || c > 0xDFFF) out.push_back(c);
  }
  return out;
}

}  // namespace

// ICU keeps blocks of its own data and caches without a pointer LeakSanitizer can see; no
// leak of the library is hidden by this, since the library does not link ICU.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libicuuc.so\n";
}

// The first byte chooses the options and the operation; the rest is the name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace xnprep_test;
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.byte();
  const Variant &variant = variants[(choice >> 1) % std::size(variants)];
  const bool to_ascii = (choice & 1) != 0;
  const CodePoints name = scalar_values(fuzz::lenient_code_points_of(input.rest()), 120);
  const auto ours_of = to_ascii ? ours_to_ascii : ours_to_unicode;
  const Uts46Outcome mine = ours_of(name, variant.flags);
  const uts46_icu::IcuOutcome theirs = uts46_icu::icu_uts46(name, variant.flags, to_ascii);
  if (outcomes_agree(mine, theirs.outcome)) return 0;
  const Uts46Difference d{std::string(to_ascii ? "ToASCII " : "ToUnicode ") + variant.name,
                          to_ascii,
                          ours_of,
                          variant.flags,
                          name,
                          mine,
                          theirs.outcome,
                          uts46_icu::icu_error_names(theirs.errors)};
  if (!explanation(d, uts46_icu::classes).empty()) return 0;
  std::fprintf(stderr, "%s\n", describe(d).c_str());
  fuzz::fail("a difference no known class explains", __FILE__, __LINE__);
}
