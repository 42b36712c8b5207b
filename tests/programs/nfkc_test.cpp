// SPDX-License-Identifier: MIT
// nfkc-test: checks the UTF-8 NFKC entry point against built-in vectors.  Besides two
// compatibility mappings, two vectors have a starter compose with a later character of
// class 0 across a combining mark, the composition rule of Unicode 3.2 normalization.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

#include "harness.hpp"

namespace {

struct nfkc_test_vector {
  const char *input;
  const char *expected;
};

const nfkc_test_vector nfkc_test_vectors[] = {
    // U+00B5 MICRO SIGN -> U+03BC GREEK SMALL LETTER MU
    {"\xC2\xB5", "\xCE\xBC"},
    // U+00AA FEMININE ORDINAL INDICATOR -> "a"
    {"\xC2\xAA", "a"},
    // U+1100 U+0300 U+1161 -> U+AC00 U+0300
    {"\xE1\x84\x80\xCC\x80\xE1\x85\xA1", "\xEA\xB0\x80\xCC\x80"},
    // U+0B47 U+0300 U+0B3E -> U+0B4B U+0300
    {"\xE0\xAD\x87\xCC\x80\xE0\xAC\xBE", "\xE0\xAD\x8B\xCC\x80"},
};

void print_bytes(const char *bytes, std::size_t length) {
  test_print_escaped(bytes, length);
  test_print_hex(bytes, length);
  test_print_bits(bytes, length);
}

}  // namespace

void test_run(void) {
  unsigned n = 0;
  for (const nfkc_test_vector &vector : nfkc_test_vectors) {
    if (test_verbose) std::printf("NFKC entry %u\n", n);

    const std::size_t input_length = std::strlen(vector.input);
    char *out = stringprep_utf8_nfkc_normalize(vector.input, static_cast<ssize_t>(input_length));
    if (out == nullptr) {
      test_fail("NFKC entry %u failed fatally\n", n);
      ++n;
      continue;
    }
    const std::size_t out_length = std::strlen(out);
    const std::size_t expected_length = std::strlen(vector.expected);

    if (test_verbose) {
      std::printf("in:\n");
      print_bytes(vector.input, input_length);
      std::printf("out:\n");
      print_bytes(out, out_length);
      std::size_t count;
      std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(out, -1, &count);
      if (ucs4 != nullptr) {
        test_print_ucs4(ucs4, count);
        std::free(ucs4);
      }
      std::printf("expected out:\n");
      print_bytes(vector.expected, expected_length);
    }

    if (expected_length != out_length || std::memcmp(vector.expected, out, out_length) != 0) {
      test_fail("NFKC entry %u failed\n", n);
      if (test_verbose) std::printf("ERROR\n");
    } else if (test_verbose) {
      std::printf("OK\n");
    }
    std::free(out);
    ++n;
  }
}
