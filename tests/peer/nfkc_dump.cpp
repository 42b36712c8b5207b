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

#include "nfkc.hpp"
#include "normalization_data.hpp"

namespace {

using Ucs4 = std::vector<std::uint32_t>;

Ucs4 take(std::uint32_t *ucs4) {
  Ucs4 result;
  if (ucs4 == nullptr) {
    std::fprintf(stderr, "null result\n");
    std::exit(2);
  }
  for (const std::uint32_t *p = ucs4; *p != 0; ++p) result.push_back(*p);
  std::free(ucs4);
  return result;
}

std::string hex(const Ucs4 &code_points) {
  if (code_points.empty()) return "-";
  std::string text;
  char buffer[16];
  for (const std::uint32_t c : code_points) {
    std::snprintf(buffer, sizeof buffer, "%s%04X", text.empty() ? "" : " ", c);
    text += buffer;
  }
  return text;
}

// NFKC through both public entry points, which must agree.
Ucs4 nfkc(const Ucs4 &input) {
  Ucs4 result = take(stringprep_ucs4_nfkc_normalize(input.data(), ssize_t(input.size())));
  char *utf8 = stringprep_ucs4_to_utf8(input.data(), ssize_t(input.size()), nullptr, nullptr);
  char *normalized = stringprep_utf8_nfkc_normalize(utf8, -1);
  // Well-formed UTF-8 cannot carry surrogates; the UCS-4 entry point passes them through.
  bool has_surrogate = false;
  for (const std::uint32_t c : input) has_surrogate |= c >= 0xD800 && c <= 0xDFFF;
  if (!has_surrogate &&
      (normalized == nullptr || take(stringprep_utf8_to_ucs4(normalized, -1, nullptr)) != result))
    std::printf("mismatch %s\n", hex(input).c_str());
  std::free(normalized);
  std::free(utf8);
  return result;
}

Ucs4 decode(const char *utf8) {
  return take(stringprep_utf8_to_ucs4(utf8, -1, nullptr));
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
    const Ucs4 single{c};
    if (const int cc = xnprep::lookup_combining_class(c); cc != 0)
      std::printf("class %04X %d\n", c, cc);
    const char *canonical = xnprep::lookup_decomposition(c, false);
    const char *compatibility = xnprep::lookup_decomposition(c, true);
    if (compatibility != nullptr)
      std::printf("decomposition %04X %s|%s\n", c,
                  canonical != nullptr ? hex(decode(canonical)).c_str() : "none",
                  hex(decode(compatibility)).c_str());
    for (const auto &form : forms) {
      const Ucs4 result = take(xnprep::normalize_ucs4(single, form.mode));
      if (result != single) std::printf("%s %04X %s\n", form.name, c, hex(result).c_str());
    }
    const Ucs4 result = nfkc(single);
    if (result != single) std::printf("nfkc %04X %s\n", c, hex(result).c_str());
  }
}

void dump_sequences() {
  char line[1024];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    Ucs4 input;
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
