// SPDX-License-Identifier: MIT
// The library against ICU in one process: IDNA2003 ToASCII and ToUnicode of labels under
// the four combinations of IDNA_ALLOW_UNASSIGNED and IDNA_USE_STD3_ASCII_RULES (ToUnicode
// of labels given the ACE prefix, which takes the Punycode decoder through both sides),
// the Stringprep profiles ICU has, in both unassigned modes, and NFKC against ICU's NFKC
// filtered to the code points assigned in Unicode 3.2.  A difference must belong
// to one of the known classes that the peer tests use (tests/support/*_icu_classes); any
// other is a finding.
#include <cstdint>
#include <cstdio>
#include <iterator>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "fuzz_support.hpp"
#include "idna_icu_classes.hpp"
#include "nfkc_icu_classes.hpp"
#include "stringprep_icu_classes.hpp"

namespace {

using xnprep_test::stringprep_icu::profile_pairs;
using xnprep_test::stringprep_icu::ProfilePair;

using xnprep_test::CodePoints;
using xnprep_test::describe;

// Code points as both sides can be given them: values beyond Unicode folded into it, and
// no low surrogate after a high one (in UTF-16 the two would make one code point to ICU,
// and two to the library, even with other code points between them that Nameprep maps to
// nothing).  `scalar_values` also drops every surrogate and U+0000, which the UTF-8 entry
// point of Stringprep cannot carry.
CodePoints comparable(const CodePoints &text, bool scalar_values, std::size_t limit) {
  CodePoints out;
  bool after_high_surrogate = false;
  for (std::uint32_t c : text) {
    if (out.size() == limit) break;
    if (c > 0x10FFFF) c %= 0x110000;
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (scalar_values && (surrogate || c == 0)) continue;
    if (c >= 0xDC00 && surrogate && after_high_surrogate) continue;
    after_high_surrogate = after_high_surrogate || (surrogate && c < 0xDC00);
    out.push_back(c);
  }
  return out;
}

[[noreturn]] void finding(const char *what, int flags, const CodePoints &input, int ours,
                          const CodePoints &ours_text, int theirs, const CodePoints &their_text) {
  std::fprintf(stderr, "%s, flags %d, input [%s]: library %d [%s], ICU %s [%s]\n", what, flags,
               describe(input).c_str(), ours, describe(ours_text).c_str(),
               u_errorName(static_cast<UErrorCode>(theirs)), describe(their_text).c_str());
  fuzz::fail("a difference no known class explains", __FILE__, __LINE__);
}

void compare_label(int flags, const CodePoints &label, bool to_ascii) {
  using namespace xnprep_test::idna_icu;
  const Outcome ours =
      to_ascii ? ours_label_to_ascii(label, flags) : ours_label_to_unicode(label, flags);
  const Outcome theirs =
      to_ascii ? icu_idna(uidna_toASCII, label, flags) : icu_idna(uidna_toUnicode, label, flags);
  if (to_ascii ? to_ascii_agrees(ours, theirs) : to_unicode_agrees(ours, theirs)) return;
  const Difference d{flags, label, ours, theirs};
  for (const auto &c : to_ascii ? label_to_ascii_classes : label_to_unicode_classes)
    if (c.explains(d)) return;
  finding(to_ascii ? "label ToASCII" : "label ToUnicode", flags, label, ours.code, ours.text,
          theirs.code, theirs.text);
}

void compare_profile(const ProfilePair &pair, bool rejects_unassigned, const CodePoints &input) {
  using namespace xnprep_test::stringprep_icu;
  static UStringPrepProfile *profiles[std::size(profile_pairs)] = {};
  const auto index = static_cast<std::size_t>(&pair - profile_pairs);
  if (profiles[index] == nullptr) {
    UErrorCode status = U_ZERO_ERROR;
    profiles[index] = usprep_openByType(pair.icu_type, &status);
    FUZZ_CHECK(U_SUCCESS(status));
  }
  Result ours, theirs;
  ours_utf8(pair.steps, rejects_unassigned ? STRINGPREP_NO_UNASSIGNED : 0, input, ours);
  icu_prepare(profiles[index], rejects_unassigned ? USPREP_DEFAULT : USPREP_ALLOW_UNASSIGNED, input,
              theirs);
  if (ours.outcome == theirs.outcome && ours.text == theirs.text) return;
  if (known_difference_of({pair.name, rejects_unassigned, input, ours, theirs}) != nullptr) return;
  finding(pair.name, rejects_unassigned, input, ours.code, ours.text, theirs.code, theirs.text);
}

void compare_nfkc(const CodePoints &input) {
  using namespace xnprep_test::nfkc_icu;
  const auto mine = ours_nfkc(input);
  FUZZ_CHECK(mine.has_value());
  const CodePoints theirs = icu_nfkc(input);
  if (*mine == theirs || known_difference_of({input, *mine, theirs}) != nullptr) return;
  finding("NFKC", 0, input, 0, *mine, 0, theirs);
}

}  // namespace

// ICU keeps blocks of its own data and caches without a pointer LeakSanitizer can see; no
// leak of the library is hidden by this, since the library does not link ICU.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libicuuc.so\n";
}

// The first byte chooses the comparison and its flags; the rest is the text.  Of the
// choices that pick a profile, the top four pick NFKC.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.byte();
  const CodePoints text = fuzz::lenient_code_points_of(input.rest());
  const int flags = choice & 3;
  switch (choice >> 2 & 3) {
    case 0:
      compare_label(flags, comparable(text, false, 80), true);
      break;
    case 1: {
      CodePoints label = {'x', 'n', '-', '-'};
      const CodePoints rest = comparable(text, false, 80);
      label.insert(label.end(), rest.begin(), rest.end());
      compare_label(flags, label, false);
      break;
    }
    case 2:
      compare_label(flags, comparable(text, false, 80), false);
      break;
    default: {
      if (choice >> 4 >= 2 * std::size(profile_pairs)) {
        compare_nfkc(comparable(text, true, 64));
        break;
      }
      const ProfilePair &pair = profile_pairs[(choice >> 4) % std::size(profile_pairs)];
      compare_profile(pair, (choice & 1) != 0, comparable(text, true, 64));
      break;
    }
  }
  return 0;
}
