// SPDX-License-Identifier: MIT
// NFKC: both entry points against a direct transcription of the Unicode 3.2 algorithm,
// their refusals, and idempotence outside the sequences that the PR#29 check reports.
#include <cstdint>
#include <cstdlib>

#include <xnprep/pr29.h>
#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "nfkc_reference.hpp"
#include "unicode/utf8.hpp"

namespace {

using xnprep_test::CodePoints;

CodePoints normalize(const CodePoints &cps) {
  std::uint32_t *out = stringprep_ucs4_nfkc_normalize(cps.data(), static_cast<ssize_t>(cps.size()));
  FUZZ_CHECK(out != nullptr);
  return xnprep_test::take_code_points(out);
}

bool pr29_problem(const CodePoints &cps) {
  return pr29_4(cps.data(), cps.size()) == PR29_PROBLEM;
}

// Each character replaced by its full compatibility decomposition, in place (no
// reordering, no composition).
CodePoints decomposed(const CodePoints &input) {
  CodePoints out;
  for (const std::uint32_t c : input) reference::nfkc_detail::decompose(c, true, out);
  return out;
}

void check_idempotent(const CodePoints &input, const CodePoints &once) {
  const CodePoints twice = normalize(once);
  if (twice == once) return;
  // Unicode 3.2 composes a character of class 0 with the last starter across combining
  // marks, and the marks on both sides of the composed character then stand together
  // unordered; the result is not stable.  The PR#29 check reports such a starter, mark and
  // composing character in the input or the output.  The composing character may also
  // arrive inside a decomposition (U+1100 U+0300 U+3161 U+0321: U+3161 decomposes to the
  // vowel U+1173, which composes with U+1100 across U+0300, leaving U+0300 U+0321 out of
  // order), which the check sees only in the decomposed input.  The starter may also
  // arrive by composition (U+1112 U+1175 U+05AE U+11C2 U+0316: the jamo compose to the
  // syllable U+D788, which then takes U+11C2 across U+05AE), which no text the check is
  // given shows; then normalization that lets no mark stand between composing starters
  // gives a different result.
  FUZZ_CHECK(pr29_problem(input) || pr29_problem(once) || pr29_problem(decomposed(input)) ||
             once != reference::normalize(input, true, true, false));
}

void check_utf8(const std::string &bytes, bool counted) {
  char *out = stringprep_utf8_nfkc_normalize(bytes.c_str(),
                                             counted ? static_cast<ssize_t>(bytes.size()) : -1);
  const std::string checked = counted ? bytes : std::string(bytes.c_str());
  if (xnprep::utf8_find_invalid(checked.data(), checked.size()) != nullptr) {
    FUZZ_CHECK(out == nullptr);
    return;
  }
  FUZZ_CHECK(out != nullptr);
  const std::string normalized = xnprep_test::take_string(out);
  std::uint32_t *input = stringprep_utf8_to_ucs4(bytes.c_str(), -1, nullptr);
  FUZZ_CHECK(input != nullptr);
  const CodePoints expected = reference::nfkc(xnprep_test::take_code_points(input));
  std::uint32_t *got = stringprep_utf8_to_ucs4(normalized.c_str(), -1, nullptr);
  FUZZ_CHECK(got != nullptr);
  FUZZ_CHECK(xnprep_test::take_code_points(got) == expected);
}

void check_ucs4(const CodePoints &cps, bool counted) {
  CodePoints terminated = cps;
  terminated.push_back(0);
  std::uint32_t *out = stringprep_ucs4_nfkc_normalize(
      terminated.data(), counted ? static_cast<ssize_t>(cps.size()) : -1);
  const CodePoints scanned = xnprep_test::up_to_zero(cps);
  bool representable = true;
  for (const std::uint32_t c : scanned) representable = representable && c < 0x80000000;
  if (!representable) {
    FUZZ_CHECK(out == nullptr);
    return;
  }
  FUZZ_CHECK(out != nullptr);
  const CodePoints normalized = xnprep_test::take_code_points(out);
  FUZZ_CHECK(normalized == reference::nfkc(scanned));
  check_idempotent(scanned, normalized);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const bool counted = (input.byte() & 1) != 0;
  const std::string bytes = input.rest();
  check_utf8(bytes, counted);
  check_ucs4(fuzz::lenient_code_points_of(bytes), counted);
  return 0;
}
