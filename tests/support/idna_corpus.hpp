// SPDX-License-Identifier: MIT
// A deterministic set of IDNA inputs for the comparisons with other IDNA2003
// implementations: labels across scripts and character classes, ACE labels and damaged ACE
// labels, and whole domain names in both directions.
#ifndef XNPREP_TESTS_IDNA_CORPUS_HPP
#define XNPREP_TESTS_IDNA_CORPUS_HPP

#include <string>
#include <vector>

#include "text.hpp"

using xnprep_test::CodePoints;

struct IdnaCorpus {
  // Inputs of ToASCII of one label.  They may hold U+0000 and unpaired surrogates, never a
  // high surrogate directly before a low one (so that UTF-16 keeps them apart).
  std::vector<CodePoints> labels;
  // Inputs of ToUnicode of one label: ACE labels made by ToASCII, damaged copies of them,
  // published Punycode behind the prefix, and labels that are not ACE at all.
  std::vector<CodePoints> ace_labels;
  // Inputs of ToASCII of a name: labels joined by the four label separators.  No U+0000
  // and no surrogates, so that they are valid UTF-8.
  std::vector<CodePoints> names;
  // Inputs of ToUnicode of a name, with the same limits.
  std::vector<CodePoints> ace_names;
};

// The same corpus on every run and platform: generated from a fixed seed, plus the samples
// of RFC 3492 section 7.1 read from the RFC at rfc3492_path.
IdnaCorpus make_idna_corpus(const std::string &rfc3492_path);

#endif  // XNPREP_TESTS_IDNA_CORPUS_HPP
