// SPDX-License-Identifier: MIT
// The lines of the UTS #46 conformance file IdnaTestV2.txt, read into code points and
// status sets with every blank field resolved, and the escaped form the file writes
// values in, for failure messages.
#ifndef XNPREP_TESTS_CONFORMANCE_IDNA_TEST_V2_FILE_HPP
#define XNPREP_TESTS_CONFORMANCE_IDNA_TEST_V2_FILE_HPP

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text.hpp"

namespace xnprep_conformance {

using xnprep_test::CodePoints;

// What one operation should give: its value, and its status codes as a set of
// XNPREP_UTS46_ERROR_* bits.
struct Expectation {
  CodePoints value;
  std::uint64_t status = 0;
};

struct IdnaTestLine {
  std::size_t line_number = 0;
  CodePoints source;
  Expectation to_unicode;
  Expectation to_ascii_n;
  Expectation to_ascii_t;
};

struct SkippedLine {
  std::size_t line_number;
  std::string reason;
};

struct IdnaTestFile {
  std::vector<IdnaTestLine> lines;
  // Lines whose text UTF-8 cannot carry (surrogate code points).
  std::vector<SkippedLine> skipped;
  // "line N: what is wrong" for every data line that could not be read.
  std::vector<std::string> unreadable;
};

// One data line (its comment included or not); std::invalid_argument when it is not in
// the file's format.  Escapes are taken one code point each, so that two adjacent \u
// escapes of a surrogate pair stay two surrogate code points.
IdnaTestLine parse_idna_test_line(std::string_view text, std::size_t line_number);

// Every line of the file at `path`; a file that cannot be opened gives one unreadable
// entry.
IdnaTestFile read_idna_test_file(const std::string &path);

// The bit of the status code named `name` ("B1", "X4_2"); std::invalid_argument for a
// name the header does not list.
std::uint64_t status_bit(std::string_view name);

// Text as the file writes it: printable ASCII other than "\" as it is, everything else
// as \uXXXX or \x{XXXXX}; the empty text as "".
std::string escaped(const CodePoints &text);

}  // namespace xnprep_conformance

#endif  // XNPREP_TESTS_CONFORMANCE_IDNA_TEST_V2_FILE_HPP
