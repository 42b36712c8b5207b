// SPDX-License-Identifier: MIT
// ToASCII and ToUnicode of one label with fuzzer-chosen flags and output capacity.
// ToASCII's result is a short ASCII label; ToUnicode of it gives back the label as
// Nameprep prepared it; ToUnicode either succeeds with a label that survives the round
// trip or hands back its input, exactly as much as fits.
#include <cstdint>
#include <cstring>
#include <vector>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "support/support.hpp"

namespace {

using xnprep_test::CodePoints;

bool all_ascii(const CodePoints &cps) {
  for (const std::uint32_t c : cps)
    if (c > 0x7F) return false;
  return true;
}

struct Unicode {
  idna_rc rc;
  CodePoints cps;
};

// ToUnicode into exactly `capacity` code points.
Unicode to_unicode(const CodePoints &input, std::size_t capacity, int flags) {
  CodePoints output(capacity, 0xDEADBEEF);
  std::size_t length = capacity;
  const idna_rc rc = idna_to_unicode_44i(input.data(), input.size(), output.data(), &length, flags);
  if (rc != IDNA_SUCCESS) {
    // The input comes back, as much of it as fits, and its full length.
    FUZZ_CHECK(length == input.size());
    const std::size_t copied = std::min(input.size(), capacity);
    FUZZ_CHECK(std::equal(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(copied),
                          output.begin()));
    return {rc, {}};
  }
  FUZZ_CHECK(length < capacity);
  FUZZ_CHECK(output[length] == 0);
  output.resize(length);
  return {rc, output};
}

// Nameprep as ToASCII applies it, or the label itself when it is all ASCII up to the zero
// that ends it.
bool nameprep(const CodePoints &label, int flags, CodePoints *prepared) {
  const CodePoints scanned = xnprep_test::up_to_zero(label);
  if (all_ascii(scanned)) {
    *prepared = scanned;
    return true;
  }
  char *utf8 =
      stringprep_ucs4_to_utf8(label.data(), static_cast<ssize_t>(label.size()), nullptr, nullptr);
  if (utf8 == nullptr) return false;
  char *out = nullptr;
  const stringprep_rc rc = stringprep_profile(
      utf8, &out, "Nameprep", (flags & IDNA_ALLOW_UNASSIGNED) ? 0 : STRINGPREP_NO_UNASSIGNED);
  std::free(utf8);
  if (rc != STRINGPREP_OK) return false;
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(out, -1, nullptr);
  std::free(out);
  FUZZ_CHECK(ucs4 != nullptr);
  *prepared = xnprep_test::take_code_points(ucs4);
  return true;
}

void check_to_ascii(const CodePoints &label, int flags) {
  std::vector<char> out(64);
  const idna_rc rc = idna_to_ascii_4i(label.data(), label.size(), out.data(), flags);
  CodePoints prepared;
  const bool prepares = nameprep(label, flags, &prepared);
  if (!prepares) FUZZ_CHECK(rc == IDNA_STRINGPREP_ERROR || rc == IDNA_MALLOC_ERROR);
  if (rc != IDNA_SUCCESS) return;
  FUZZ_CHECK(prepares);

  const std::size_t length = std::strlen(out.data());
  FUZZ_CHECK(length >= 1 && length <= 63);
  CodePoints ascii;
  for (std::size_t i = 0; i < length; ++i) {
    FUZZ_CHECK(static_cast<unsigned char>(out[i]) <= 0x7F);
    ascii.push_back(static_cast<unsigned char>(out[i]));
  }
  const bool ace = xnprep::ascii_strncasecmp(out.data(), "xn--", 4) == 0;
  const Unicode back = to_unicode(ascii, ascii.size() + 1, flags);
  if (all_ascii(prepared)) {
    // The prepared label is its own ASCII form: no prefix was added.
    FUZZ_CHECK(ascii == prepared);
    if (!ace) FUZZ_CHECK(back.rc == IDNA_NO_ACE_PREFIX);
    return;
  }
  FUZZ_CHECK(ace);
  // Nameprep is not idempotent on every label: the Unicode 3.2 composition across marks
  // can leave marks out of order (PR#29), which a second NFKC then sorts.  ToUnicode's own
  // round-trip check (RFC 3490 section 4.2) refuses such a label.
  CodePoints again;
  if (!nameprep(prepared, flags, &again) || again != prepared) {
    FUZZ_CHECK(back.rc != IDNA_SUCCESS);
    return;
  }
  FUZZ_CHECK(back.rc == IDNA_SUCCESS);
  FUZZ_CHECK(back.cps == prepared);
}

void check_to_unicode(const CodePoints &label, std::size_t capacity, int flags) {
  const Unicode got = to_unicode(label, capacity, flags);
  if (got.rc != IDNA_SUCCESS) return;
  // What came out goes back through ToASCII to the (prepared) input, ignoring case.
  std::vector<char> ascii(64);
  FUZZ_CHECK(idna_to_ascii_4i(got.cps.data(), got.cps.size(), ascii.data(), flags) == IDNA_SUCCESS);
  CodePoints prepared;
  FUZZ_CHECK(nameprep(label, flags, &prepared));
  const std::string utf8 = xnprep_test::take_string(stringprep_ucs4_to_utf8(
      prepared.data(), static_cast<ssize_t>(prepared.size()), nullptr, nullptr));
  FUZZ_CHECK(xnprep::ascii_strcasecmp(ascii.data(), utf8.c_str()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const int flags = input.byte() & 3;
  const std::size_t capacity = input.byte();
  const CodePoints label = fuzz::lenient_code_points_of(input.rest());
  check_to_ascii(label, flags);
  check_to_unicode(label, capacity, flags);
  check_to_unicode(label, label.size() + 1, flags);
  return 0;
}
