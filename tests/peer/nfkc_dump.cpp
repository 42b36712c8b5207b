// SPDX-License-Identifier: MIT
// Prints the library's normalization data and results for comparison with an independent
// implementation (check_nfkc_with_python.py).
//   nfkc_dump code-points: for every code point U+0001..U+10FFFF, the lines
//     "class CP N" when its combining class N is not 0,
//     "decomposition CP canonical|compatibility" when it has a table decomposition,
//     "FORM CP RESULT" for FORM in nfd, nfc, nfkd, nfkc when the result is not CP itself;
//   nfkc_dump sequences: for each line of hexadecimal code points on standard input, the
//     line "INPUT -> RESULT" with its NFKC.
// Code points are upper-case hexadecimal separated by blanks; an empty string is "-".
// A disagreement between the UTF-8 and UCS-4 entry points is printed as a "mismatch" line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "text.hpp"
#include "unicode/nfkc.hpp"
#include "unicode/normalization_data.hpp"

namespace {

using xnprep_test::CodePoints;

// Every call here has valid input, so a null result (no memory) ends the dump.
template <typename T>
T *checked(T *result) {
  if (result == nullptr) {
    std::fprintf(stderr, "null result\n");
    std::exit(2);
  }
  return result;
}

CodePoints take(std::uint32_t *ucs4) {
  return xnprep_test::take_code_points(checked(ucs4));
}

std::string hex(const CodePoints &code_points) {
  if (code_points.empty()) return "-";
  std::string text;
  char buffer[16];
  for (const std::uint32_t c : code_points) {
    std::snprintf(buffer, sizeof buffer, "%s%04X", text.empty() ? "" : " ", c);
    text += buffer;
  }
  return text;
}

bool same(const std::uint32_t *a, const std::uint32_t *b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// NFKC through both public entry points, which must agree (but for surrogates, which
// well-formed UTF-8 cannot carry).
std::uint32_t *nfkc_raw(const std::uint32_t *input, std::size_t count) {
  std::uint32_t *result = checked(stringprep_ucs4_nfkc_normalize(input, ssize_t(count)));
  bool has_surrogate = false;
  for (std::size_t i = 0; i < count; ++i) has_surrogate |= input[i] >= 0xD800 && input[i] <= 0xDFFF;
  if (has_surrogate) return result;
  char *utf8 = checked(stringprep_ucs4_to_utf8(input, ssize_t(count), nullptr, nullptr));
  char *normalized = stringprep_utf8_nfkc_normalize(utf8, -1);
  std::uint32_t *decoded =
      normalized != nullptr ? stringprep_utf8_to_ucs4(normalized, -1, nullptr) : nullptr;
  if (decoded == nullptr || !same(decoded, result))
    std::printf("mismatch %s\n", hex(CodePoints(input, input + count)).c_str());
  std::free(decoded);
  std::free(normalized);
  std::free(utf8);
  return result;
}

std::uint32_t *nfkc_single(std::uint32_t c) {
  return nfkc_raw(&c, 1);
}

CodePoints nfkc(const CodePoints &input) {
  return take(nfkc_raw(input.data(), input.size()));
}

// Prints "NAME CP RESULT" unless the result is CP alone, and releases the result.
void print_unless_unchanged(const char *name, std::uint32_t c, std::uint32_t *result) {
  if (result[0] != c || result[1] != 0)
    std::printf("%s %04X %s\n", name, c, hex(take(result)).c_str());
  else
    std::free(result);
}

void dump_code_points() {
  const struct {
    const char *name;
    xnprep::NormalizationMode mode;
  } forms[] = {
      {"nfd", xnprep::NormalizationMode::nfd},
      {"nfc", xnprep::NormalizationMode::nfc},
      {"nfkd", xnprep::NormalizationMode::nfkd},
  };
  for (std::uint32_t c = 1; c <= 0x10FFFF; ++c) {
    if (const int cc = xnprep::lookup_combining_class(c); cc != 0)
      std::printf("class %04X %d\n", c, cc);
    const char *canonical = xnprep::lookup_decomposition(c, false);
    const char *compatibility = xnprep::lookup_decomposition(c, true);
    if (compatibility != nullptr)
      std::printf(
          "decomposition %04X %s|%s\n", c,
          canonical != nullptr ? hex(xnprep_test::code_points_of(canonical)).c_str() : "none",
          hex(xnprep_test::code_points_of(compatibility)).c_str());
    for (const auto &form : forms)
      print_unless_unchanged(form.name, c, checked(xnprep::normalize_ucs4({&c, 1}, form.mode)));
    print_unless_unchanged("nfkc", c, nfkc_single(c));
  }
}

void dump_sequences() {
  char line[1024];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    CodePoints input;
    char *p = line;
    for (;;) {
      char *end;
      const unsigned long c = std::strtoul(p, &end, 16);
      if (end == p) break;
      input.push_back(static_cast<std::uint32_t>(c));
      p = end;
    }
    std::printf("%s -> %s\n", hex(input).c_str(), hex(nfkc(input)).c_str());
  }
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::strcmp(argv[1], "code-points") == 0) {
    dump_code_points();
  } else if (argc == 2 && std::strcmp(argv[1], "sequences") == 0) {
    dump_sequences();
  } else {
    std::fprintf(stderr, "usage: %s code-points|sequences\n", argv[0]);
    return 2;
  }
  return 0;
}
