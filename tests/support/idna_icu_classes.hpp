// SPDX-License-Identifier: MIT
// IDNA2003 compared with ICU's uidna calls: both sides' outcomes, what agreement means,
// and the known classes of difference on labels, each a predicate that tests its cause.
// The peer test and the ICU differential fuzz target share these lists.
#ifndef XNPREP_TESTS_SUPPORT_IDNA_ICU_CLASSES_HPP
#define XNPREP_TESTS_SUPPORT_IDNA_ICU_CLASSES_HPP

#include <unicode/uidna.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "text.hpp"

namespace xnprep_test::idna_icu {

// A result: the code (an idna_rc, or ICU's UErrorCode) and the output text.
struct Outcome {
  int code;
  CodePoints text;
};

using IcuFunction = std::int32_t (*)(const UChar *, std::int32_t, UChar *, std::int32_t,
                                     std::int32_t, UParseError *, UErrorCode *);

// ICU's function on the input (as UTF-16) under the flags, whose values are the library's.
Outcome icu_idna(IcuFunction function, const CodePoints &input, int flags);

Outcome ours_label_to_ascii(const CodePoints &label, int flags);
// On failure the output is the input.
Outcome ours_label_to_unicode(const CodePoints &label, int flags);
Outcome ours_name_to_ascii(const CodePoints &name, int flags);
Outcome ours_name_to_unicode(const CodePoints &name, int flags);

bool to_ascii_agrees(const Outcome &ours, const Outcome &theirs);
bool to_unicode_agrees(const Outcome &ours, const Outcome &theirs);

struct Difference {
  int flags;
  const CodePoints &input;
  const Outcome &ours;
  const Outcome &theirs;
};

struct DifferenceClass {
  const char *name;
  std::function<bool(const Difference &)> explains;
};

extern const std::vector<DifferenceClass> label_to_ascii_classes;
extern const std::vector<DifferenceClass> label_to_unicode_classes;

}  // namespace xnprep_test::idna_icu

#endif  // XNPREP_TESTS_SUPPORT_IDNA_ICU_CLASSES_HPP
