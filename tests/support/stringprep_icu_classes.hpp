// SPDX-License-Identifier: MIT
// Stringprep compared with ICU's usprep: both sides' results as (outcome class, output),
// and the known classes of difference, each a predicate with the reason it is not a fault.
// The peer test and the ICU differential fuzz target share this one list.
#ifndef XNPREP_TESTS_SUPPORT_STRINGPREP_ICU_CLASSES_HPP
#define XNPREP_TESTS_SUPPORT_STRINGPREP_ICU_CLASSES_HPP

#include <unicode/usprep.h>

#include <vector>

#include <xnprep/stringprep.h>

#include "known_differences.hpp"
#include "text.hpp"

namespace xnprep_test::stringprep_icu {

enum Outcome { ok, unassigned, prohibited, bidi, other };

struct Result {
  Outcome outcome;
  CodePoints text;  // the prepared string when outcome is ok
  int code;         // the code of the side that produced it, for messages
};

// The library through the UTF-8 entry point, as IDNA and stringprep_profile call the engine.
void ours_utf8(const stringprep_profile_step *profile, int flags, const CodePoints &input,
               Result &result);

// The library through stringprep_4i, sparing the conversions and reusing the buffers.
void ours_ucs4(const stringprep_profile_step *profile, int flags, const CodePoints &input,
               Result &result);

void icu_prepare(const UStringPrepProfile *profile, int32_t options, const CodePoints &input,
                 Result &result);

struct Comparison {
  const char *profile_name;
  bool rejects_unassigned;  // the call's flags are STRINGPREP_NO_UNASSIGNED / USPREP_DEFAULT
  const CodePoints &input;
  const Result &ours;
  const Result &icu;
};

using KnownDifference = KnownDifferenceOf<Comparison>;

extern const std::vector<KnownDifference> known_differences;

// The first known class that explains a difference, or null.
inline const KnownDifference *known_difference_of(const Comparison &comparison) {
  return first_known_difference(known_differences, comparison);
}

// The profiles compared with ICU's.  KRBprep has no counterpart in ICU, and plain is
// compared through trace (the same steps, checked in stringprep_profile_test).  ICU's RFC
// 4011 profile maps B.1 and is not plain.
struct ProfilePair {
  const char *name;
  const stringprep_profile_step *steps;
  UStringPrepProfileType icu_type;
};

inline const ProfilePair profile_pairs[] = {
    {"Nameprep", stringprep_nameprep, USPREP_RFC3491_NAMEPREP},
    {"Nodeprep", stringprep_xmpp_nodeprep, USPREP_RFC3920_NODEPREP},
    {"Resourceprep", stringprep_xmpp_resourceprep, USPREP_RFC3920_RESOURCEPREP},
    {"SASLprep", stringprep_saslprep, USPREP_RFC4013_SASLPREP},
    {"iSCSI", stringprep_iscsi, USPREP_RFC3722_ISCSI},
    {"trace", stringprep_trace, USPREP_RFC4505_TRACE},
};

}  // namespace xnprep_test::stringprep_icu

#endif  // XNPREP_TESTS_SUPPORT_STRINGPREP_ICU_CLASSES_HPP
