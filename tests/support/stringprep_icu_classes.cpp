// SPDX-License-Identifier: MIT
// The two sides of the Stringprep comparison with ICU's usprep, and the known classes of
// their differences, shared by the peer test and the ICU differential fuzz target.
#include "stringprep_icu_classes.hpp"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nfkc_icu_classes.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace xnprep_test::stringprep_icu {
namespace {

// Collapses the library's return code to the class compared with ICU; the three bidi codes become
// one bidi class, so which bidi rule failed never counts as a difference, and any code not listed
// is other.
Outcome outcome_of(int rc) {
  switch (rc) {
    case STRINGPREP_OK:
      return ok;
    case STRINGPREP_CONTAINS_UNASSIGNED:
      return unassigned;
    case STRINGPREP_CONTAINS_PROHIBITED:
      return prohibited;
    case STRINGPREP_BIDI_BOTH_L_AND_RAL:
    case STRINGPREP_BIDI_LEADTRAIL_NOT_RAL:
    case STRINGPREP_BIDI_CONTAINS_PROHIBITED:
      return bidi;
    default:
      return other;
  }
}

// U_SUCCESS also holds for ICU warnings, so a warning status counts as ok; error codes without a
// counterpart here become other.
Outcome outcome_of(UErrorCode status) {
  if (U_SUCCESS(status)) return ok;
  switch (status) {
    case U_STRINGPREP_UNASSIGNED_ERROR:
      return unassigned;
    case U_STRINGPREP_PROHIBITED_ERROR:
      return prohibited;
    case U_STRINGPREP_CHECK_BIDI_ERROR:
      return bidi;
    default:
      return other;
  }
}

}  // namespace

// Through the UTF-8 entry point, as IDNA and stringprep_profile call the engine.
void ours_utf8(const stringprep_profile_step *profile, int flags, const CodePoints &input,
               Result &result) {
  std::string utf8 = xnprep_test::utf8_of(input);
  // stringprep rewrites the buffer in place and must fit its output in the given size; the NUL
  // padding also ends the string. For U+FDFA alone, 3 UTF-8 bytes give 3 * 18 + 16 = 70 bytes, and
  // the 16 covers empty input.
  utf8.resize(utf8.size() * 18 + 16, '\0');  // U+FDFA alone gives 18 code points
  const int rc = stringprep(utf8.data(), utf8.size(), flags, profile);
  // The text stays empty unless the call succeeded; code keeps the raw return value for messages.
  result = {outcome_of(rc), {}, rc};
  if (rc == STRINGPREP_OK) {
    std::size_t count = 0;
    // With -1 the conversion runs up to the first NUL after the prepared bytes; the caller owns
    // the returned array and frees it below.
    std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(utf8.c_str(), -1, &count);
    result.text.assign(ucs4, ucs4 + count);
    std::free(ucs4);
  }
}

// Through the UCS-4 entry point, sparing the conversions and reusing the buffers, so that
// the sweep over every code point stays fast under sanitizers.
void ours_ucs4(const stringprep_profile_step *profile, int flags, const CodePoints &input,
               Result &result) {
  // thread_local keeps the capacity across calls, one buffer per thread, so the per-code-point
  // sweep allocates rarely.
  static thread_local CodePoints buffer;
  buffer.assign(input.begin(), input.end());
  buffer.resize(input.size() * 18 + 16);
  // length goes in as the input's length and comes back as the output's; buffer.size() is the room
  // the call may fill.
  std::size_t length = input.size();
  const int rc = stringprep_4i(buffer.data(), &length, buffer.size(), flags, profile);
  result.outcome = outcome_of(rc);
  result.code = rc;
  result.text.clear();
  if (rc == STRINGPREP_OK) result.text.assign(buffer.begin(), buffer.begin() + length);
}

void icu_prepare(const UStringPrepProfile *profile, int32_t options, const CodePoints &input,
                 Result &result) {
  static thread_local std::vector<UChar> source, destination;
  source.clear();
  // Supplementary code points become surrogate pairs: U+1D400 gives D835 DC00.
  for (std::uint32_t c : input) {
    if (c > 0xFFFF) {
      source.push_back(U16_LEAD(c));
      source.push_back(U16_TRAIL(c));
    } else {
      source.push_back(static_cast<UChar>(c));
    }
  }
  // The same 18-fold room as the library's, counted in UTF-16 units.
  destination.resize(source.size() * 18 + 16);
  UErrorCode status = U_ZERO_ERROR;
  UParseError parse_error;
  const int32_t length = usprep_prepare(
      profile, source.data(), static_cast<int32_t>(source.size()), destination.data(),
      static_cast<int32_t>(destination.size()), options, &parse_error, &status);
  result.outcome = outcome_of(status);
  result.code = status;
  result.text.clear();
  if (U_SUCCESS(status)) {
    // U16_NEXT joins each surrogate pair back into one code point, so both sides' texts compare as
    // code points.
    for (int32_t i = 0; i < length;) {
      UChar32 c;
      U16_NEXT(destination.data(), i, length, c);
      result.text.push_back(static_cast<std::uint32_t>(c));
    }
  }
}

namespace {

// A non-negative lookup result means the code point lies in one of the table's rows.
bool contains(const CodePoints &text, const stringprep_table_row *table, std::size_t rows) {
  return std::any_of(text.begin(), text.end(), [&](std::uint32_t c) {
    return xnprep::stringprep_table_lookup(c, table, rows) >= 0;
  });
}

// Table A.1 lists the code points unassigned in Unicode 3.2.
bool contains_unassigned(const CodePoints &text) {
  return contains(text, stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS);
}

}  // namespace

// The order matters: known_difference_of reports the first entry whose predicate holds.
const std::vector<KnownDifference> known_differences = {
    {"composition across combining marks",
     "NFKC here composes a starter with a later starter across intervening combining marks "
     "(the Unicode 3.2 composition algorithm as published, Corrigendum 5 / PR #29 not "
     "applied); ICU applies the corrected rule and leaves such sequences uncomposed",
     [](const Comparison &c) {
       // Composing two starters into one makes our text shorter, and ICU's text must hold the
       // starter, marks, starter sequence it left uncomposed.
       return c.ours.outcome == ok && c.icu.outcome == ok &&
              c.ours.text.size() < c.icu.text.size() &&
              nfkc_icu::has_blocked_composition(c.icu.text);
     }},
    {"bidi classes of code points unassigned in Unicode 3.2",
     "with unassigned code points allowed, ICU takes their bidirectional class from its own, "
     "newer Unicode data, while tables D.1 and D.2 of RFC 3454 hold no unassigned code point; "
     "a string with a RandALCat character and a code point assigned later (as L, for "
     "example) fails ICU's bidi check only, and one that starts with a RandALCat character "
     "and ends with a code point assigned later as R (U+05E0 U+07E0) fails the library's only",
     [](const Comparison &c) {
       // Only with unassigned code points allowed, and in either direction: ours passing while ICU
       // fails bidi, or the reverse.
       return !c.rejects_unassigned && contains_unassigned(c.input) &&
              ((c.ours.outcome == ok && c.icu.outcome == bidi) ||
               (c.ours.outcome == bidi && c.icu.outcome == ok));
     }},
    {"order of the checks",
     "ICU checks each code point for being unassigned as it meets it, before the bidi rule; "
     "the profiles here run every prohibition step and the bidi step before the unassigned "
     "step, so a string with an unassigned code point and another fault is rejected by both "
     "for different reasons",
     [](const Comparison &c) {
       // Only when both reject unassigned code points: ICU reports unassigned while ours stopped
       // earlier at prohibition or bidi.
       return c.rejects_unassigned && c.icu.outcome == unassigned &&
              (c.ours.outcome == prohibited || c.ours.outcome == bidi) &&
              contains_unassigned(c.input);
     }},
    {"trace has no unassigned step",
     "the trace list has the steps of plain and no unassigned step, so STRINGPREP_NO_UNASSIGNED "
     "rejects nothing there; ICU's trace profile rejects unassigned code points under "
     "USPREP_DEFAULT",
     [](const Comparison &c) {
       // Matches by profile name, since only the trace pair lacks an unassigned step on our side.
       return std::strcmp(c.profile_name, "trace") == 0 && c.rejects_unassigned &&
              c.icu.outcome == unassigned && c.ours.outcome == ok && contains_unassigned(c.input);
     }},
    {"ICU's trace prohibits C.7",
     "ICU's trace profile also prohibits RFC 3454 C.7 (U+2FF0..U+2FFB); the trace list here "
     "has exactly the steps of plain, which does not",
     [](const Comparison &c) {
       // Any outcome of ours but other qualifies, as long as ICU prohibits and the input holds a
       // C.7 code point.
       return std::strcmp(c.profile_name, "trace") == 0 && c.icu.outcome == prohibited &&
              c.ours.outcome != other &&
              contains(c.input, stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS);
     }},
};

}  // namespace xnprep_test::stringprep_icu
