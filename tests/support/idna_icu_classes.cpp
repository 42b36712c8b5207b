// SPDX-License-Identifier: MIT
// ToASCII and ToUnicode of the library and of ICU's IDNA2003 calls, and the known classes
// of their differences on labels, shared by the peer test and the ICU differential fuzz
// target.
#include "idna_icu_classes.hpp"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uset.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "nfkc_icu_classes.hpp"
#include "stringprep/stringprep_tables.hpp"

namespace xnprep_test::idna_icu {

// ---- the two sides ------------------------------------------------------------------------

// A result: the code (an idna_rc, or ICU's UErrorCode) and the output text.

namespace {

// Unpaired surrogates stay single units; the corpus never puts a high one before a low one.
// A zero unit follows the text, so that even an empty text has an address.
std::vector<UChar> utf16(const CodePoints &text) {
  std::vector<UChar> units;
  for (const auto c : text) {
    if (c > 0xFFFF) {
      units.push_back(static_cast<UChar>(0xD7C0 + (c >> 10)));
      units.push_back(static_cast<UChar>(0xDC00 + (c & 0x3FF)));
    } else {
      units.push_back(static_cast<UChar>(c));
    }
  }
  units.push_back(0);
  return units;
}

CodePoints from_utf16(const UChar *units, std::int32_t length) {
  CodePoints text;
  for (std::int32_t i = 0; i < length; ++i) {
    const std::uint32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      text.push_back(0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      text.push_back(u);
    }
  }
  return text;
}

}  // namespace

Outcome icu_idna(IcuFunction function, const CodePoints &input, int flags) {
  const auto source = utf16(input);
  UChar output[1024];
  UParseError where;
  UErrorCode status = U_ZERO_ERROR;
  const std::int32_t length = function(source.data(), static_cast<std::int32_t>(source.size() - 1),
                                       output, 1024, flags, &where, &status);
  return {status, U_SUCCESS(status) ? from_utf16(output, length) : CodePoints{}};
}

Outcome ours_label_to_ascii(const CodePoints &label, int flags) {
  char out[64];
  const int rc = idna_to_ascii_4i(label.data(), label.size(), out, flags);
  return {rc, rc == IDNA_SUCCESS ? CodePoints(out, out + std::strlen(out)) : CodePoints{}};
}

// On failure the output is the input.
Outcome ours_label_to_unicode(const CodePoints &label, int flags) {
  // Nameprep may make the ACE form longer before it is decoded (U+00DF becomes "ss"), so
  // the decoded label may be longer than the input: room for the longest Nameprep result.
  CodePoints out(label.size() * 18 + 1);
  std::size_t length = out.size();
  const int rc = idna_to_unicode_44i(label.data(), label.size(), out.data(), &length, flags);
  out.resize(length);
  return {rc, out};
}

Outcome ours_name_to_ascii(const CodePoints &name, int flags) {
  char *out = nullptr;
  const int rc = idna_to_ascii_8z(utf8_of(name).c_str(), &out, flags);
  Outcome outcome{rc, rc == IDNA_SUCCESS ? CodePoints(out, out + std::strlen(out)) : CodePoints{}};
  std::free(out);
  return outcome;
}

Outcome ours_name_to_unicode(const CodePoints &name, int flags) {
  char *out = nullptr;
  const int rc = idna_to_unicode_8z8z(utf8_of(name).c_str(), &out, flags);
  Outcome outcome{rc, {}};
  if (rc == IDNA_SUCCESS) {
    std::size_t length = 0;
    std::uint32_t *points = stringprep_utf8_to_ucs4(out, -1, &length);
    outcome.text.assign(points, points + length);
    std::free(points);
  }
  std::free(out);
  return outcome;
}

namespace {

// ICU names each failure of ToASCII more finely or differently; these are the codes of the
// library that report the same failure.
bool codes_agree(int ours, UErrorCode theirs) {
  switch (theirs) {
    case U_ZERO_ERROR:
      return ours == IDNA_SUCCESS;
    case U_STRINGPREP_PROHIBITED_ERROR:
    case U_STRINGPREP_UNASSIGNED_ERROR:
    case U_STRINGPREP_CHECK_BIDI_ERROR:
    case U_INVALID_CHAR_FOUND:  // an unpaired surrogate
      return ours == IDNA_STRINGPREP_ERROR;
    case U_IDNA_STD3_ASCII_RULES_ERROR:
      return ours == IDNA_CONTAINS_NON_LDH || ours == IDNA_CONTAINS_MINUS;
    case U_IDNA_ACE_PREFIX_ERROR:
      return ours == IDNA_CONTAINS_ACE_PREFIX;
    case U_IDNA_ZERO_LENGTH_LABEL_ERROR:
      return ours == IDNA_INVALID_LENGTH;
    case U_IDNA_LABEL_TOO_LONG_ERROR:
      // A label of at most 63 code points whose ACE form is longer fails in the library's
      // Punycode step, whose output room is what the 63 characters leave after the prefix.
      return ours == IDNA_INVALID_LENGTH || ours == IDNA_PUNYCODE_ERROR;
    default:
      return false;
  }
}

}  // namespace

bool to_ascii_agrees(const Outcome &ours, const Outcome &theirs) {
  return codes_agree(ours.code, static_cast<UErrorCode>(theirs.code)) &&
         (ours.code != IDNA_SUCCESS || ours.text == theirs.text);
}

// ToUnicode hands its input back on failure (RFC 3490 section 4.2), so the outputs say it
// all; ICU reports hardly any failure of ToUnicode as a code.
bool to_unicode_agrees(const Outcome &ours, const Outcome &theirs) {
  return ours.text == theirs.text &&
         (U_SUCCESS(static_cast<UErrorCode>(theirs.code)) || ours.code != IDNA_SUCCESS);
}

namespace {

// ---- properties of labels ------------------------------------------------------------------

bool holds_nul(const CodePoints &text) {
  return up_to_zero(text).size() != text.size();
}

// The first steps of Nameprep, as the library does them, through profiles of their own.
constexpr stringprep_profile_step nameprep_mapping[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
    {}};
constexpr stringprep_profile_step nameprep_normalization[] = {
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS},
    {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
    {STRINGPREP_NFKC, 0, nullptr, 0},
    {}};

CodePoints prepared_by(const stringprep_profile_step *profile, const CodePoints &text) {
  CodePoints buffer = up_to_zero(text);
  std::size_t length = buffer.size();
  buffer.resize(4 * length + 16);
  const int rc = stringprep_4i(buffer.data(), &length, buffer.size(), 0, profile);
  buffer.resize(rc == STRINGPREP_OK ? length : 0);
  return buffer;
}

// ICU's Unicode data, restricted to Unicode 3.2 as its IDNA2003 code restricts it.
class IcuUnicode32 {
 public:
  IcuUnicode32() {
    UErrorCode status = U_ZERO_ERROR;
    assigned_ = uset_openPattern(u"[:age=3.2:]", -1, &status);
    nfkd_ = unorm2_openFiltered(unorm2_getNFKDInstance(&status), assigned_, &status);
    nfkc_ = unorm2_openFiltered(unorm2_getNFKCInstance(&status), assigned_, &status);
    nfc_ = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) {
      std::fprintf(stderr, "ICU's Unicode 3.2 data: %s\n", u_errorName(status));
      std::abort();
    }
  }
  ~IcuUnicode32() {
    unorm2_close(nfkd_);
    unorm2_close(nfkc_);
    uset_close(assigned_);
  }
  IcuUnicode32(const IcuUnicode32 &) = delete;
  IcuUnicode32 &operator=(const IcuUnicode32 &) = delete;

  CodePoints nfkd(const CodePoints &text) const { return normalize(nfkd_, text); }
  CodePoints nfkc(const CodePoints &text) const { return normalize(nfkc_, text); }
  int combining_class(std::uint32_t c) const {
    return uset_contains(assigned_, static_cast<UChar32>(c)) ? u_getCombiningClass(c) : 0;
  }
  // The primary composite of a and b, or 0.
  std::uint32_t compose(std::uint32_t a, std::uint32_t b) const {
    const UChar32 composite = unorm2_composePair(nfc_, a, b);
    return composite < 0 ? 0 : static_cast<std::uint32_t>(composite);
  }

 private:
  static CodePoints normalize(const UNormalizer2 *normalizer, const CodePoints &text) {
    const auto source = utf16(text);
    UChar output[4096];
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        unorm2_normalize(normalizer, source.data(), static_cast<std::int32_t>(source.size() - 1),
                         output, 4096, &status);
    return U_SUCCESS(status) ? from_utf16(output, length) : CodePoints{};
  }

  USet *assigned_ = nullptr;
  UNormalizer2 *nfkd_ = nullptr;
  UNormalizer2 *nfkc_ = nullptr;
  const UNormalizer2 *nfc_ = nullptr;
};

const IcuUnicode32 &icu_unicode() {
  static const IcuUnicode32 data;
  return data;
}

// The composition of the library's NFKC on ICU's data: a character of class 0 is still
// offered to the last starter when marks of another class stand between them (the class
// kept after a composition is the one of the element two places back, as in nfkc.cpp).
CodePoints compose_across_marks(const CodePoints &decomposed) {
  const auto &data = icu_unicode();
  CodePoints out;
  std::size_t last_start = 0;
  int last_class = 0;
  for (const auto c : decomposed) {
    const int cc = data.combining_class(c);
    if (!out.empty() && (last_class == 0 || last_class != cc)) {
      if (const auto composite = data.compose(out[last_start], c); composite != 0) {
        out[last_start] = composite;
        last_class = out.size() - 1 == last_start ? 0 : data.combining_class(out[out.size() - 2]);
        continue;
      }
    }
    if (cc == 0) last_start = out.size();
    last_class = cc;
    out.push_back(c);
  }
  return out;
}

// The library's normalization of this label differs from ICU's, and is exactly what the
// composition across marks makes of ICU's own decomposition (given the decompositions of
// Unicode 3.2 where ICU's data has the corrected ones, as ICU's IDNA2003 code does).
bool composes_across_marks(const CodePoints &label) {
  const auto mapped = nfkc_icu::with_decompositions_of_3_2(prepared_by(nameprep_mapping, label));
  const auto across = compose_across_marks(icu_unicode().nfkd(mapped));
  return across != icu_unicode().nfkc(mapped) &&
         across == prepared_by(nameprep_normalization, label);
}

bool in_table(std::uint32_t c, const stringprep_table_row *table, std::size_t rows) {
  return xnprep::stringprep_table_lookup(c, table, rows) >= 0;
}

// A code point of the normalized label whose bidirectional category in ICU's current data
// disagrees with the tables D.1 (RandALCat) and D.2 (LCat) of RFC 3454.
bool has_newer_bidi_data(const CodePoints &label) {
  for (const auto c : prepared_by(nameprep_normalization, label)) {
    const auto direction = u_charDirection(static_cast<UChar32>(c));
    const bool ral = direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
    if (ral != in_table(c, stringprep_rfc3454_D_1, STRINGPREP_RFC3454_D_1_ROWS) ||
        (direction == U_LEFT_TO_RIGHT) !=
            in_table(c, stringprep_rfc3454_D_2, STRINGPREP_RFC3454_D_2_ROWS))
      return true;
  }
  return false;
}

// The code of the library's Nameprep of the label.
int nameprep_code(const CodePoints &label, int flags) {
  const std::string text = utf8_of(up_to_zero(label));
  std::vector<char> buffer(text.begin(), text.end());
  buffer.resize(4 * text.size() + 16);
  return stringprep(buffer.data(), buffer.size(),
                    (flags & IDNA_ALLOW_UNASSIGNED) ? 0 : STRINGPREP_NO_UNASSIGNED,
                    stringprep_nameprep);
}

bool nameprep_passes(const CodePoints &label, int flags) {
  return nameprep_code(label, flags) == STRINGPREP_OK;
}

bool fails_bidi_rule(const CodePoints &label, int flags) {
  const int rc = nameprep_code(label, flags);
  return rc == STRINGPREP_BIDI_BOTH_L_AND_RAL || rc == STRINGPREP_BIDI_LEADTRAIL_NOT_RAL ||
         rc == STRINGPREP_BIDI_CONTAINS_PROHIBITED;
}

bool is_stringprep_failure(int icu_code) {
  return icu_code == U_STRINGPREP_PROHIBITED_ERROR || icu_code == U_STRINGPREP_UNASSIGNED_ERROR ||
         icu_code == U_STRINGPREP_CHECK_BIDI_ERROR;
}

// ---- the difference classes ---------------------------------------------------------------

// The library works on zero-terminated labels: a U+0000 ends the label, where ICU goes on.
// ICU must agree once it sees the label cut there, or differ only by another class of
// ToASCII (the cut label holds no U+0000, so this class does not explain it again).
const DifferenceClass nul_ends_label_to_ascii = {
    "nul_ends_label", [](const Difference &d) {
      if (!holds_nul(d.input)) return false;
      const auto cut = up_to_zero(d.input);
      const auto theirs = icu_idna(uidna_toASCII, cut, d.flags);
      if (to_ascii_agrees(d.ours, theirs)) return true;
      const Difference rest{d.flags, cut, d.ours, theirs};
      return std::any_of(label_to_ascii_classes.begin(), label_to_ascii_classes.end(),
                         [&](const DifferenceClass &c) { return c.explains(rest); });
    }};
const DifferenceClass nul_ends_label_to_unicode = {
    "nul_ends_label", [](const Difference &d) {
      if (!holds_nul(d.input)) return false;
      const auto cut = up_to_zero(d.input);
      const auto decoded = icu_idna(uidna_toUnicode, cut, d.flags);
      // A label that fails comes back whole.
      if (d.ours.text == (decoded.text == cut ? d.input : decoded.text)) return true;
      // Or the library's answer is its answer on the cut label, which differs from ICU's by
      // another class of ToUnicode (the cut label holds no U+0000).
      const auto ours_cut = ours_label_to_unicode(cut, d.flags);
      if (d.ours.text != (ours_cut.text == cut ? d.input : ours_cut.text)) return false;
      const Difference rest{d.flags, cut, ours_cut, decoded};
      return std::any_of(label_to_unicode_classes.begin(), label_to_unicode_classes.end(),
                         [&](const DifferenceClass &c) { return c.explains(rest); });
    }};

// The library's NFKC lets a character of class 0 compose with the last starter across marks
// (U+1100 U+0301 U+1161 gives U+AC00 U+0301), as Unicode 3.2 normalization did before the
// correction of Public Review Issue 29; ICU normalizes with the corrected algorithm.  ICU
// must agree when given the label as the library normalizes it.
const DifferenceClass composition_across_marks = {
    "composition_across_marks", [](const Difference &d) {
      if (!composes_across_marks(d.input)) return false;
      const auto normalized = prepared_by(nameprep_normalization, d.input);
      return icu_unicode().nfkc(normalized) == normalized &&
             to_ascii_agrees(d.ours, icu_idna(uidna_toASCII, normalized, d.flags));
    }};

// The same, where the composition absorbed a character that kept marks of different classes
// apart, so that they stand out of canonical order: ICU cannot be given the library's form,
// since its own normalization reorders it.
const DifferenceClass composition_across_marks_unordered = {
    "composition_across_marks_unordered", [](const Difference &d) {
      if (!composes_across_marks(d.input)) return false;
      const auto normalized = prepared_by(nameprep_normalization, d.input);
      return icu_unicode().nfkc(normalized) != normalized;
    }};

// ICU's bidirectional rule reads the categories of its current Unicode data, not the
// tables D.1 and D.2 of RFC 3454 (Unicode 3.2): characters whose category was corrected or
// that were unassigned in 3.2 count differently.  Only the verdict of the rule may differ:
// where ICU fails on it, the library's Nameprep passes (and a later step may still fail);
// where the library fails on it, ICU's Nameprep passes.
const DifferenceClass newer_bidi_data = {"newer_bidi_data", [](const Difference &d) {
                                           if (!has_newer_bidi_data(d.input)) return false;
                                           if (d.theirs.code == U_STRINGPREP_CHECK_BIDI_ERROR)
                                             return nameprep_passes(d.input, d.flags);
                                           return d.ours.code == IDNA_STRINGPREP_ERROR &&
                                                  fails_bidi_rule(d.input, d.flags) &&
                                                  !is_stringprep_failure(d.theirs.code);
                                         }};

// The library tests the length (63 code points after Nameprep) before the ACE prefix; ICU
// tests the prefix first.  A long label that starts with "xn--" after Nameprep fails in
// both, with different codes.
const DifferenceClass length_tested_before_ace_prefix = {
    "length_tested_before_ace_prefix", [](const Difference &d) {
      const auto prepared = prepared_by(nameprep_normalization, d.input);
      return d.ours.code == IDNA_INVALID_LENGTH && d.theirs.code == U_IDNA_ACE_PREFIX_ERROR &&
             prepared.size() > 63 &&
             CodePoints(prepared.begin(), prepared.begin() + 4) == CodePoints{'x', 'n', '-', '-'};
    }};

}  // namespace

const std::vector<DifferenceClass> label_to_ascii_classes = {
    nul_ends_label_to_ascii, composition_across_marks, composition_across_marks_unordered,
    newer_bidi_data, length_tested_before_ace_prefix};

namespace {

// Differences of ToUnicode that come from ToASCII, of the input or of the decoded label
// inside the round-trip check: the ToASCII difference must be one of the classes above.
std::vector<DifferenceClass> through_to_ascii(const std::vector<DifferenceClass> &classes) {
  std::vector<DifferenceClass> result;
  for (const auto &c : classes) {
    result.push_back(
        {c.name, [c](const Difference &d) {
           std::vector<CodePoints> candidates = {d.input, d.ours.text, d.theirs.text};
           for (const auto &label : candidates) {
             const auto ours = ours_label_to_ascii(label, d.flags);
             const auto theirs = icu_idna(uidna_toASCII, label, d.flags);
             if (!to_ascii_agrees(ours, theirs) && c.explains({d.flags, label, ours, theirs}))
               return true;
           }
           return false;
         }});
  }
  return result;
}

}  // namespace

const std::vector<DifferenceClass> label_to_unicode_classes = [] {
  auto classes = through_to_ascii(
      {composition_across_marks, composition_across_marks_unordered, newer_bidi_data});
  classes.insert(classes.begin(), nul_ends_label_to_unicode);
  return classes;
}();

}  // namespace xnprep_test::idna_icu
