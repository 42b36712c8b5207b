// SPDX-License-Identifier: MIT
// The inputs of the UTS #46 peer comparisons: generated domain names across scripts and
// the cases of UTS #46 that the peers may treat differently, and the sources of
// IdnaTestV2.txt.
#ifndef XNPREP_TESTS_PEER_UTS46_NAMES_HPP
#define XNPREP_TESTS_PEER_UTS46_NAMES_HPP

#include <cstddef>
#include <string>
#include <vector>

#include "text.hpp"
#include "uts46_code_point_ages.hpp"

namespace xnprep_test {

// `count` names, the same on every run and platform (a fixed seed).  Unicode scalar values
// only, so that every name is UTF-8; U+0000 may occur.  Labels are drawn from Latin with
// diacritics, Greek, Cyrillic, Arabic, Hebrew, Devanagari with joiners, CJK, Hangul
// (syllables and jamo), emoji, fullwidth forms, symbols that map to ASCII punctuation,
// ASCII punctuation itself, the sharp s and final sigma, code points new in Unicode 16.0
// and 17.0 (from `ages`), any code point at all, "xn--" labels (valid and damaged) and
// hyphens in the positions UTS #46 checks; names join them with the four full stops,
// with empty labels, trailing dots, upper case, and labels and names at the DNS length
// limits.
std::vector<CodePoints> generated_uts46_names(const CodePointAges &ages, std::size_t count);

// The source column of every test line of IdnaTestV2.txt, escapes resolved, except the
// lines whose source holds a surrogate code point (not UTF-8).  Throws std::runtime_error
// when the file cannot be read.
std::vector<CodePoints> idna_test_v2_sources(const std::string &path);

}  // namespace xnprep_test

#endif  // XNPREP_TESTS_PEER_UTS46_NAMES_HPP
