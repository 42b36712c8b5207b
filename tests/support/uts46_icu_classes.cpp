// SPDX-License-Identifier: MIT
// ICU's side of the UTS #46 comparison (uidna_openUTS46 with the closest options) and the
// named classes of known differences between it and the library, shared by the peer test
// and the ICU differential fuzz target.
#include "uts46_icu_classes.hpp"

#include <unicode/uchar.h>
#include <unicode/uidna.h>

#include <xnprep/uts46.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "uts46_causes.hpp"

namespace xnprep_test::uts46_icu {

namespace {

// ---- ICU's side ----------------------------------------------------------------------------

// ICU's options closest to the library's: ICU checks Bidi and joiners here as the library
// does, and has nothing for CheckHyphens and VerifyDnsLength.
std::uint32_t icu_options(int flags) {
  std::uint32_t options = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ;
  if (flags & XNPREP_UTS46_USE_STD3_ASCII_RULES) options |= UIDNA_USE_STD3_RULES;
  if (!(flags & XNPREP_UTS46_TRANSITIONAL))
    options |= UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE;
  return options;
}

// The library's status codes each of ICU's errors stands for.
std::uint64_t codes_of(std::uint32_t icu_errors, bool to_ascii) {
  static const std::pair<std::uint32_t, std::uint64_t> meanings[] = {
      {UIDNA_ERROR_LABEL_TOO_LONG, XNPREP_UTS46_ERROR_A4_2},
      {UIDNA_ERROR_DOMAIN_NAME_TOO_LONG, XNPREP_UTS46_ERROR_A4_1},
      {UIDNA_ERROR_LEADING_HYPHEN, XNPREP_UTS46_ERROR_V3},
      {UIDNA_ERROR_TRAILING_HYPHEN, XNPREP_UTS46_ERROR_V3},
      {UIDNA_ERROR_HYPHEN_3_4, XNPREP_UTS46_ERROR_V2},
      {UIDNA_ERROR_LEADING_COMBINING_MARK, XNPREP_UTS46_ERROR_V6},
      {UIDNA_ERROR_DISALLOWED, XNPREP_UTS46_ERROR_V7 | XNPREP_UTS46_ERROR_U1},
      {UIDNA_ERROR_PUNYCODE, XNPREP_UTS46_ERROR_P4},
      {UIDNA_ERROR_LABEL_HAS_DOT, XNPREP_UTS46_ERROR_V5},
      // A decoded label that is not NFC or fails a check that ICU calls severe.
      {UIDNA_ERROR_INVALID_ACE_LABEL, XNPREP_UTS46_ERROR_V1 | XNPREP_UTS46_ERROR_P4 |
                                          XNPREP_UTS46_ERROR_V6 | XNPREP_UTS46_ERROR_V7 |
                                          XNPREP_UTS46_ERROR_U1 | XNPREP_UTS46_ERROR_V5},
      {UIDNA_ERROR_BIDI, XNPREP_UTS46_ERROR_B1 | XNPREP_UTS46_ERROR_B2 | XNPREP_UTS46_ERROR_B3 |
                             XNPREP_UTS46_ERROR_B4 | XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6},
      {UIDNA_ERROR_CONTEXTJ, XNPREP_UTS46_ERROR_C1 | XNPREP_UTS46_ERROR_C2}};
  std::uint64_t codes = 0;
  if (icu_errors & UIDNA_ERROR_EMPTY_LABEL)
    codes |= to_ascii ? XNPREP_UTS46_ERROR_A4_2 : XNPREP_UTS46_ERROR_X4_2;
  for (const auto &[bit, meaning] : meanings)
    if (icu_errors & bit) codes |= meaning;
  return codes;
}

// Each ICU error has one of its codes among the library's, and each of the library's codes
// is one that some ICU error stands for.
class IcuUts46 {
 public:
  explicit IcuUts46(std::uint32_t options) {
    UErrorCode status = U_ZERO_ERROR;
    idna_ = uidna_openUTS46(options, &status);
    if (U_FAILURE(status)) throw std::runtime_error(u_errorName(status));
  }
  ~IcuUts46() { uidna_close(idna_); }
  IcuUts46(const IcuUts46 &) = delete;
  IcuUts46 &operator=(const IcuUts46 &) = delete;

  IcuOutcome process(const CodePoints &name, bool to_ascii) const {
    const std::string input = utf8_of(name);
    std::string output(4 * input.size() + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const auto function = to_ascii ? uidna_nameToASCII_UTF8 : uidna_nameToUnicodeUTF8;
    auto length = function(idna_, input.data(), static_cast<std::int32_t>(input.size()),
                           output.data(), static_cast<std::int32_t>(output.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {  // mappings that lengthen the name (U+FDFA)
      output.resize(static_cast<std::size_t>(length));
      info = UIDNA_INFO_INITIALIZER;
      status = U_ZERO_ERROR;
      length = function(idna_, input.data(), static_cast<std::int32_t>(input.size()), output.data(),
                        static_cast<std::int32_t>(output.size()), &info, &status);
    }
    if (U_FAILURE(status))
      throw std::runtime_error("ICU on " + describe(name) + ": " + u_errorName(status));
    output.resize(static_cast<std::size_t>(length));
    return {{info.errors == 0, code_points_of(output), codes_of(info.errors, to_ascii)},
            info.errors};
  }

 private:
  UIDNA *idna_ = nullptr;
};

}  // namespace

bool error_sets_correspond(std::uint64_t ours, std::uint32_t icu_errors, bool to_ascii) {
  std::uint64_t covered = 0;
  for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
    if (!(icu_errors & bit)) continue;
    const std::uint64_t meaning = codes_of(bit, to_ascii);
    if ((ours & meaning) == 0) return false;
    covered |= meaning;
  }
  return (ours & ~covered) == 0;
}

std::string icu_error_names(std::uint32_t errors) {
  static const std::pair<std::uint32_t, const char *> names[] = {
      {UIDNA_ERROR_EMPTY_LABEL, "EMPTY_LABEL"},
      {UIDNA_ERROR_LABEL_TOO_LONG, "LABEL_TOO_LONG"},
      {UIDNA_ERROR_DOMAIN_NAME_TOO_LONG, "DOMAIN_NAME_TOO_LONG"},
      {UIDNA_ERROR_LEADING_HYPHEN, "LEADING_HYPHEN"},
      {UIDNA_ERROR_TRAILING_HYPHEN, "TRAILING_HYPHEN"},
      {UIDNA_ERROR_HYPHEN_3_4, "HYPHEN_3_4"},
      {UIDNA_ERROR_LEADING_COMBINING_MARK, "LEADING_COMBINING_MARK"},
      {UIDNA_ERROR_DISALLOWED, "DISALLOWED"},
      {UIDNA_ERROR_PUNYCODE, "PUNYCODE"},
      {UIDNA_ERROR_LABEL_HAS_DOT, "LABEL_HAS_DOT"},
      {UIDNA_ERROR_INVALID_ACE_LABEL, "INVALID_ACE_LABEL"},
      {UIDNA_ERROR_BIDI, "BIDI"},
      {UIDNA_ERROR_CONTEXTJ, "CONTEXTJ"}};
  std::string out;
  for (const auto &[bit, name] : names) {
    if ((errors & bit) == 0) continue;
    if (!out.empty()) out += ' ';
    out += name;
  }
  return "ICU errors {" + out + "}";
}

IcuOutcome icu_uts46(const CodePoints &name, int flags, bool to_ascii) {
  static std::map<std::uint32_t, std::unique_ptr<IcuUts46>> instances;
  auto &instance = instances[icu_options(flags)];
  if (!instance) instance = std::make_unique<IcuUts46>(icu_options(flags));
  return instance->process(name, to_ascii);
}

const CodePointAges &ages() {
  static const CodePointAges table(DERIVED_AGE_PATH);
  return table;
}

UnicodeAge icu_unicode_age() {
  UVersionInfo version;
  u_getUnicodeVersion(version);
  return unicode_age(version[0], version[1]);
}

namespace {

// ---- the library's side, and what the classes ask of it ----------------------------------

Uts46Outcome ours(const CodePoints &name, int flags, bool to_ascii) {
  return to_ascii ? ours_to_ascii(name, flags) : ours_to_unicode(name, flags);
}

bool subset(std::uint64_t codes, std::uint64_t of) {
  return (codes & ~of) == 0;
}

// The input, and the text after processing (Punycode decoded), hold a code point of the
// set.
bool meets_any(const Uts46Difference &d, const std::function<bool(std::uint32_t)> &in_set) {
  const auto processed = ours(d.input, d.flags, false).value;
  return std::any_of(d.input.begin(), d.input.end(), in_set) ||
         std::any_of(processed.begin(), processed.end(), in_set);
}

// What ICU reports for a code point it does not allow, in a label or in a decoded one.
const std::uint64_t disallowed_codes =
    codes_of(UIDNA_ERROR_DISALLOWED | UIDNA_ERROR_INVALID_ACE_LABEL, true);

// The library passes, and ICU refuses a code point.
bool only_icu_refuses_a_code_point(const Uts46Difference &d) {
  return d.ours.passed && !d.peer.passed && subset(d.peer.errors, disallowed_codes);
}

// Some processed label has "--" in its 3rd and 4th code points and not in its 3rd and 4th
// UTF-16 units (`in_code_points`), or the other way round.
bool hyphens_3_4_differ_in_utf16(const Uts46Difference &d, bool in_code_points) {
  for (const auto &label : split_at_dots(ours(d.input, d.flags, false).value)) {
    std::vector<std::uint32_t> units;
    for (const auto c : label) {
      if (c > 0xFFFF) units.push_back(0xD800);  // the high surrogate stands for the pair
      units.push_back(c > 0xFFFF ? 0xDC00 : c);
    }
    const auto hyphens_3_4 = [](const std::vector<std::uint32_t> &text) {
      return text.size() >= 4 && text[2] == '-' && text[3] == '-';
    };
    if (hyphens_3_4(label) == in_code_points && hyphens_3_4(units) != in_code_points) return true;
  }
  return false;
}

constexpr std::uint64_t hyphen_codes = XNPREP_UTS46_ERROR_V2 | XNPREP_UTS46_ERROR_V3;
constexpr std::uint64_t length_codes = XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2;

std::optional<Uts46Run> with_flags(const Uts46Difference &d, int flags) {
  return Uts46Run{d.input, flags, {}};
}

}  // namespace

const std::vector<Uts46DifferenceClass> classes = {
    // ICU 72 has Unicode 15.0 data: code points assigned later are unassigned there, and so
    // disallowed.
    {"code_point_newer_than_icu",
     [](const Uts46Difference &d) {
       return only_icu_refuses_a_code_point(d) &&
              meets_any(d, [](std::uint32_t c) { return ages().age(c) > icu_unicode_age(); });
     },
     {}},
    // UTS #46 16.0 gave up the mapping table's exceptions for IDNA2003 compatibility
    // (table_entry_changed_in_16): ICU 72 still refuses those code points.
    {"idna2003_exceptions_dropped_in_16",
     [](const Uts46Difference &d) {
       return only_icu_refuses_a_code_point(d) && meets_any(d, table_entry_changed_in_16);
     },
     {}},
    // The same code points in the input, where ICU's refusal also trips other checks (it
    // keeps the code point, as U+FFFD, where UTS #46 16.0 ignores or maps it, so that a
    // label keeps its length or its "--" at the 3rd and 4th places): ICU's behaviour
    // amounts to the library's with U+FFFD, which both refuse, in their place.
    {"idna2003_exceptions_dropped_in_16_seen_by_other_checks",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (d.peer.passed || std::none_of(d.input.begin(), d.input.end(), table_entry_changed_in_16))
         return {};
       CodePoints input = d.input;
       for (auto &c : input)
         if (table_entry_changed_in_16(c)) c = 0xFFFD;
       return Uts46Run{input, d.flags, {}};
     }},
    // UTS #46 16.0 maps U+1E9E to U+00DF (ß) instead of "ss" (Nontransitional processing
    // then keeps it); ICU 72 has the 15.0 mapping, which amounts to the input with "ss".
    {"capital_sharp_s_maps_to_sharp_s_since_16",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!holds_any(d.input, {0x1E9E}) || (d.flags & XNPREP_UTS46_TRANSITIONAL)) return {};
       return Uts46Run{replaced(d.input, 0x1E9E, {'s', 's'}), d.flags, {}};
     }},
    // Up to UTS #46 15.1, U+2260, U+226E and U+226F (whose decompositions hold "=", "<",
    // ">") were disallowed_STD3_valid; since 16.0 they are valid and UseSTD3ASCIIRules only
    // restricts ASCII.  ICU refuses them under its STD3 rules: where the library's
    // outcome is the same without those rules, both sides are compared without them.
    {"negated_relations_valid_under_std3_since_16",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       const int without_std3 = d.flags & ~XNPREP_UTS46_USE_STD3_ASCII_RULES;
       if (without_std3 == d.flags || d.peer.passed ||
           !meets_any(d, [](std::uint32_t c) { return c == 0x2260 || c == 0x226E || c == 0x226F; }))
         return {};
       const Uts46Outcome ours_without = d.ours_of(d.input, without_std3);
       if (!outcomes_agree(ours_without, d.ours) || ours_without.errors != d.ours.errors) return {};
       return Uts46Run{d.input, without_std3, icu_uts46(d.input, without_std3, d.to_ascii).outcome};
     }},
    // ICU tests "--" in the 3rd and 4th UTF-16 units of a label, not code points: a
    // supplementary code point before them shifts the positions.  Where V2 is the whole
    // difference the class explains it; beside other causes, ICU's outcome with its V2 taken
    // away (or the library's V2 given to it) goes on to them.
    {"icu_hyphen_3_4_counted_in_utf16_units",
     [](const Uts46Difference &d) {
       if (!(d.flags & XNPREP_UTS46_CHECK_HYPHENS)) return false;
       if (!d.ours.passed && d.peer.passed)
         return d.ours.errors == XNPREP_UTS46_ERROR_V2 && hyphens_3_4_differ_in_utf16(d, true);
       return d.ours.passed && !d.peer.passed && d.peer.errors == XNPREP_UTS46_ERROR_V2 &&
              hyphens_3_4_differ_in_utf16(d, false);
     },
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!(d.flags & XNPREP_UTS46_CHECK_HYPHENS)) return {};
       const bool only_peer = (d.peer.errors & ~d.ours.errors & XNPREP_UTS46_ERROR_V2) != 0;
       const bool only_ours = (d.ours.errors & ~d.peer.errors & XNPREP_UTS46_ERROR_V2) != 0;
       if (!(only_peer && hyphens_3_4_differ_in_utf16(d, false)) &&
           !(only_ours && hyphens_3_4_differ_in_utf16(d, true)))
         return {};
       Uts46Outcome peer = d.peer;
       peer.errors ^= XNPREP_UTS46_ERROR_V2;
       peer.passed = peer.errors == 0;
       return Uts46Run{d.input, d.flags, peer};
     }},
    // ICU maps a name from the start of the label where its first non-ASCII code point
    // is, and takes the ASCII before as it stands; a last label made only of code points
    // that mapping removes (U+00AD, U+200B) after ASCII alone is then an empty label to
    // ICU (X4_2), where UTS #46 maps the whole name first and finds the root label.  With a
    // non-ASCII code point before that label, ICU agrees.
    {"icu_empty_label_of_removed_code_points_after_ascii",
     [](const Uts46Difference &d) {
       if (d.to_ascii || d.ours.value != d.peer.value ||
           d.peer.errors != (d.ours.errors | XNPREP_UTS46_ERROR_X4_2) ||
           (d.ours.errors & XNPREP_UTS46_ERROR_X4_2) || d.ours.value.empty() ||
           d.ours.value.back() != '.')
         return false;
       const auto last_dot = std::find(d.input.rbegin(), d.input.rend(), '.');
       return last_dot != d.input.rbegin() && last_dot != d.input.rend() &&
              std::all_of(last_dot, d.input.rend(), [](std::uint32_t c) { return c < 0x80; }) &&
              std::all_of(d.input.rbegin(), last_dot, [&d](std::uint32_t c) {
                return ours({c}, d.flags, false).value.empty();
              });
     },
     {}},
    // ICU always checks hyphens (V2, V3); the library's WHATWG options do not.
    {"icu_always_checks_hyphens",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if ((d.flags & XNPREP_UTS46_CHECK_HYPHENS) || !(d.peer.errors & hyphen_codes)) return {};
       return with_flags(d, d.flags | XNPREP_UTS46_CHECK_HYPHENS);
     }},
    // ICU's ToASCII always checks label and name lengths, empty labels included; the
    // library's WHATWG options do not.
    {"icu_to_ascii_always_checks_lengths",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!d.to_ascii || (d.flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) ||
           !(d.peer.errors & length_codes))
         return {};
       return with_flags(d, d.flags | XNPREP_UTS46_VERIFY_DNS_LENGTH);
     }},
    // VerifyDnsLength makes the empty root label of a name ending with a dot an error
    // (A4_2); ICU lets a name end with a dot.  The library without its final dot records
    // no length error, and ICU's behaviour amounts to the library's without VerifyDnsLength
    // (ICU checks the lengths itself).
    {"root_label_under_verify_dns_length",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!d.to_ascii || !(d.flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) ||
           !(d.ours.errors & XNPREP_UTS46_ERROR_A4_2))
         return {};
       const auto processed = ours(d.input, d.flags, false).value;
       if (processed.empty() || processed.back() != '.') return {};
       const CodePoints without_dot(processed.begin(), processed.end() - 1);
       if (ours(without_dot, d.flags, true).errors & length_codes) return {};
       return with_flags(d, d.flags & ~XNPREP_UTS46_VERIFY_DNS_LENGTH);
     }},
    // The library records U+0000 as disallowed (V7), since its zero-terminated results
    // cannot carry it; UTS #46 16.0 made it valid (NV8) like the other ASCII controls, and
    // ICU 72 accepts it without STD3 rules.  With U+0001 in its place (valid in both) the
    // two agree.
    {"nul_refused_by_library",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!holds_any(d.input, {0}) || d.ours.passed || !(d.ours.errors & XNPREP_UTS46_ERROR_V7))
         return {};
       const auto input = replaced(d.input, 0, {1});
       return Uts46Run{input, d.flags, icu_uts46(input, d.flags, d.to_ascii).outcome};
     }},
};

}  // namespace xnprep_test::uts46_icu
