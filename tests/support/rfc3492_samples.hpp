// SPDX-License-Identifier: MIT
// The sample strings of RFC 3492 section 7.1, read from the RFC text.
#ifndef XNPREP_TESTS_RFC3492_SAMPLES_HPP
#define XNPREP_TESTS_RFC3492_SAMPLES_HPP

#include <cstdint>
#include <string>
#include <vector>

struct Rfc3492Sample {
  std::string name;                        // the sample's letter, "A" to "S"
  std::vector<std::uint32_t> code_points;  // the Unicode string
  std::vector<unsigned char> flags;        // 1 where the RFC writes "U+" (upper-case annotation)
  std::string punycode;                    // the published encoding, without the ACE prefix
};

// The 19 samples in the order of the RFC; empty when the file cannot be read.
std::vector<Rfc3492Sample> read_rfc3492_samples(const std::string &path);

#endif  // XNPREP_TESTS_RFC3492_SAMPLES_HPP
