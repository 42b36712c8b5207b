// SPDX-License-Identifier: MIT
// UTS #46 processing compared with ICU's (uidna_openUTS46, uidna_nameToASCII_UTF8,
// uidna_nameToUnicodeUTF8) for the library's options against the closest ICU options: ICU
// has no switch for CheckHyphens or VerifyDnsLength (it always checks hyphens, and in
// ToASCII always checks lengths but lets a name end with a dot).  ICU's side, and the named
// classes of known differences, one list for the peer test and the fuzz target.
#ifndef XNPREP_TESTS_SUPPORT_UTS46_ICU_CLASSES_HPP
#define XNPREP_TESTS_SUPPORT_UTS46_ICU_CLASSES_HPP

#include <cstdint>
#include <string>
#include <vector>

#include <xnprep/uts46.h>

#include "text.hpp"
#include "uts46_code_point_ages.hpp"
#include "uts46_difference_classes.hpp"
#include "uts46_outcome.hpp"

namespace xnprep_test::uts46_icu {

struct IcuOutcome {
  Uts46Outcome outcome;  // errors: the library's codes ICU's errors stand for
  std::uint32_t errors;  // UIDNA_ERROR_* bits
};

// ICU's ToASCII or ToUnicode of the name with the options closest to the library's
// `flags`.  Throws std::runtime_error when ICU fails as a call.
IcuOutcome icu_uts46(const CodePoints &name, int flags, bool to_ascii);

// Each ICU error has one of its codes among the library's, and each of the library's codes
// is one that some ICU error stands for.
bool error_sets_correspond(std::uint64_t ours, std::uint32_t icu_errors, bool to_ascii);

// "ICU errors {BIDI DISALLOWED}".
std::string icu_error_names(std::uint32_t errors);

// The ages of DerivedAge.txt of the Unicode version the library implements.
const CodePointAges &ages();

// The Unicode version of ICU's data.
UnicodeAge icu_unicode_age();

extern const std::vector<Uts46DifferenceClass> classes;

// The option sets compared with ICU's.
struct Variant {
  const char *name;
  int flags;
};

inline const Variant variants[] = {
    {"strict", XNPREP_UTS46_STRICT},
    {"transitional", XNPREP_UTS46_STRICT | XNPREP_UTS46_TRANSITIONAL},
    {"WHATWG", XNPREP_UTS46_WHATWG}};

}  // namespace xnprep_test::uts46_icu

#endif  // XNPREP_TESTS_SUPPORT_UTS46_ICU_CLASSES_HPP
