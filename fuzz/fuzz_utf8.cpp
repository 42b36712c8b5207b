// SPDX-License-Identifier: MIT
// UTF-8 and UCS-4 conversions: the strict whole-string decoder against a decoder written
// by value ranges, the UCS-4 round trip, and the one-character codec.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "unicode/utf8.hpp"

namespace {

using xnprep_test::CodePoints;

void check_utf8_to_ucs4(const std::string &bytes, bool counted) {
  const bool valid = xnprep_test::well_formed_code_points(bytes).has_value();
  FUZZ_CHECK((xnprep::utf8_find_invalid(bytes.data(), bytes.size()) == nullptr) == valid);
  // The zero-terminated form reads up to the first zero byte.
  const std::string checked = counted ? bytes : std::string(bytes.c_str());
  const std::optional<CodePoints> expected = xnprep_test::well_formed_code_points(checked);

  std::size_t count = 12345;
  errno = 0;
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(
      bytes.c_str(), counted ? static_cast<ssize_t>(bytes.size()) : -1, &count);
  if (!expected) {
    FUZZ_CHECK(ucs4 == nullptr);
    FUZZ_CHECK(count == 12345);
    return;
  }
  FUZZ_CHECK(ucs4 != nullptr);
  const CodePoints got = xnprep_test::take_code_points(ucs4);
  const CodePoints want = xnprep_test::up_to_zero(*expected);
  FUZZ_CHECK(got == want);
  FUZZ_CHECK(count == want.size());

  // Back to UTF-8: the bytes up to the first zero.
  std::size_t read = 0, written = 0;
  char *utf8 =
      stringprep_ucs4_to_utf8(want.data(), static_cast<ssize_t>(want.size()), &read, &written);
  FUZZ_CHECK(utf8 != nullptr);
  const std::string back = xnprep_test::take_string(utf8);
  FUZZ_CHECK(back == std::string(bytes.c_str()));
  FUZZ_CHECK(read == want.size() && written == back.size());
}

void check_ucs4_to_utf8(const CodePoints &input, bool counted) {
  CodePoints terminated = input;
  terminated.push_back(0);
  std::size_t read = 777, written = 777;
  char *utf8 = stringprep_ucs4_to_utf8(
      terminated.data(), counted ? static_cast<ssize_t>(input.size()) : -1, &read, &written);
  const CodePoints scanned = xnprep_test::up_to_zero(input);
  std::size_t bad = scanned.size();
  for (std::size_t i = 0; i < scanned.size() && bad == scanned.size(); ++i)
    if (scanned[i] >= 0x80000000) bad = i;
  if (bad < scanned.size()) {
    FUZZ_CHECK(utf8 == nullptr);
    FUZZ_CHECK(read == bad && written == 777);
    return;
  }
  FUZZ_CHECK(utf8 != nullptr);
  const std::string text = xnprep_test::take_string(utf8);
  FUZZ_CHECK(read == scanned.size() && written == text.size());

  // Every character comes back through the one-character decoder, with the length that the
  // one-character encoder gives.
  std::size_t at = 0;
  bool scalar_values = true;
  for (const std::uint32_t c : scanned) {
    char one[6];
    const int length = stringprep_unichar_to_utf8(c, one);
    FUZZ_CHECK(length >= 1 && length <= 6);
    FUZZ_CHECK(length == stringprep_unichar_to_utf8(c, nullptr));
    FUZZ_CHECK(text.compare(at, static_cast<std::size_t>(length), one, length) == 0);
    FUZZ_CHECK(stringprep_utf8_to_unichar(text.c_str() + at) == c);
    at += static_cast<std::size_t>(length);
    scalar_values = scalar_values && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  }
  FUZZ_CHECK(at == text.size());

  // The strict decoder takes it back exactly when every value is a Unicode scalar value.
  std::size_t count = 0;
  std::uint32_t *back = stringprep_utf8_to_ucs4(text.c_str(), -1, &count);
  FUZZ_CHECK((back != nullptr) == scalar_values);
  if (back != nullptr) FUZZ_CHECK(xnprep_test::take_code_points(back) == scanned);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t mode = input.byte();
  const std::string bytes = input.rest();
  const bool counted = (mode & 1) != 0;

  check_utf8_to_ucs4(bytes, counted);
  check_ucs4_to_utf8(fuzz::lenient_code_points_of(bytes), counted);

  // The one-character decoder on raw bytes stops at a byte that continues nothing, and so
  // never reads past the terminator.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    (void)stringprep_utf8_to_unichar(bytes.c_str() + i);
  return 0;
}
