// UTS #46 ToASCII and ToUnicode compared with ICU's UTS #46 processing (uidna_openUTS46,
// uidna_nameToASCII_UTF8, uidna_nameToUnicodeUTF8) on the generated names and the sources
// of IdnaTestV2.txt, for the library's strict, Transitional and WHATWG options against the
// closest ICU options.  ICU has no switch for CheckHyphens or VerifyDnsLength: it always
// checks hyphens, and in ToASCII always checks lengths (but lets a name end with a dot).
// Verdicts are compared, and values where both pass; every difference must belong to one
// of the named classes below, each a known difference with its cause tested.  A summary of
// the counts per operation and class is printed, with how often the error sets of two
// failures correspond; any other difference fails the test.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/uidna.h>

#include <xnprep/punycode.h>
#include <xnprep/uts46.h>

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text.hpp"
#include "uts46_code_point_ages.hpp"
#include "uts46_differences.hpp"
#include "uts46_names.hpp"
#include "uts46_outcome.hpp"

namespace {

using namespace xnprep_test;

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
                             XNPREP_UTS46_ERROR_B4 | XNPREP_UTS46_ERROR_B5 |
                             XNPREP_UTS46_ERROR_B6},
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
  for (const auto &[bit, name] : names)
    if (errors & bit) out += (out.empty() ? "" : " ") + std::string(name);
  return "ICU errors {" + out + "}";
}

struct IcuOutcome {
  Uts46Outcome outcome;
  std::uint32_t errors;  // UIDNA_ERROR_* bits
};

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
    const std::int32_t length =
        function(idna_, input.data(), static_cast<std::int32_t>(input.size()), output.data(),
                 static_cast<std::int32_t>(output.size()), &info, &status);
    if (U_FAILURE(status))
      throw std::runtime_error("ICU on " + describe(name) + ": " + u_errorName(status));
    output.resize(static_cast<std::size_t>(length));
    return {{info.errors == 0, code_points_of(output), codes_of(info.errors, to_ascii)},
            info.errors};
  }

 private:
  UIDNA *idna_ = nullptr;
};

IcuOutcome icu(const CodePoints &name, int flags, bool to_ascii) {
  static std::map<std::uint32_t, std::unique_ptr<IcuUts46>> instances;
  auto &instance = instances[icu_options(flags)];
  if (!instance) instance = std::make_unique<IcuUts46>(icu_options(flags));
  return instance->process(name, to_ascii);
}

// ---- the library's side, and what the classes ask of it ----------------------------------

Uts46Outcome ours(const CodePoints &name, int flags, bool to_ascii) {
  return to_ascii ? ours_to_ascii(name, flags) : ours_to_unicode(name, flags);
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

CodePoints replaced(const CodePoints &text, std::uint32_t c, const CodePoints &by) {
  CodePoints out;
  for (const auto x : text) {
    if (x == c) {
      out.insert(out.end(), by.begin(), by.end());
    } else {
      out.push_back(x);
    }
  }
  return out;
}

bool holds_any(const CodePoints &text, std::initializer_list<std::uint32_t> set) {
  return std::any_of(text.begin(), text.end(), [&](std::uint32_t c) {
    return std::find(set.begin(), set.end(), c) != set.end();
  });
}

bool subset(std::uint64_t codes, std::uint64_t of) { return (codes & ~of) == 0; }

// The library's outcome with more checks switched on fails, and the peer's errors are
// among the codes those checks record: the peer made those checks.
bool peer_checks_what(const Uts46Difference &d, int added, std::uint64_t codes) {
  if (!d.ours.passed || d.peer.passed || (d.flags & added) == added) return false;
  const Uts46Outcome stricter = ours(d.input, d.flags | added, d.to_ascii);
  return !stricter.passed && subset(stricter.errors, codes) && subset(d.peer.errors, codes);
}

// Labels of the input that start with "xn--" (in any case) and decode to all-ASCII text.
bool has_ace_label_decoding_to_ascii(const CodePoints &name) {
  for (const auto &label : labels_of(name)) {
    if (label.size() < 5) continue;
    std::string ace;
    for (const auto c : label) ace += static_cast<char>(c < 0x80 ? std::tolower(static_cast<int>(c)) : 0x7F);
    if (ace.compare(0, 4, "xn--") != 0) continue;
    std::vector<std::uint32_t> decoded(ace.size());
    std::size_t length = decoded.size();
    if (punycode_decode(ace.size() - 4, ace.data() + 4, &length, decoded.data(), nullptr) !=
        PUNYCODE_SUCCESS)
      continue;
    decoded.resize(length);
    if (!decoded.empty() && std::all_of(decoded.begin(), decoded.end(),
                                        [](std::uint32_t c) { return c < 0x80; }))
      return true;
  }
  return false;
}

constexpr std::uint64_t hyphen_codes = XNPREP_UTS46_ERROR_V2 | XNPREP_UTS46_ERROR_V3;
constexpr std::uint64_t length_codes = XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2;

// ---- the difference classes ----------------------------------------------------------------

const std::vector<Uts46DifferenceClass> classes = {
    // ICU 72 has Unicode 15.0 data: code points assigned later are unassigned there, and so
    // disallowed.  The processed text (Punycode decoded) holds one, and ICU refuses it.
    {"code_point_newer_than_icu",
     [](const Uts46Difference &d) {
       const auto processed = ours(d.input, d.flags, false).value;
       return d.ours.passed && !d.peer.passed &&
              (d.peer.errors & (XNPREP_UTS46_ERROR_V7 | XNPREP_UTS46_ERROR_V1)) != 0 &&
              ages().holds_newer_than(processed, icu_unicode_age());
     }},
    // UTS #46 16.0 maps U+1E9E to U+00DF (ß) instead of "ss" (Nontransitional processing
    // then keeps it); ICU 72 has the 15.0 mapping.  The library agrees with ICU when given
    // "ss" for it.
    {"capital_sharp_s_maps_to_sharp_s_since_16",
     [](const Uts46Difference &d) {
       return holds_any(d.input, {0x1E9E}) && !(d.flags & XNPREP_UTS46_TRANSITIONAL) &&
              outcomes_agree(ours(replaced(d.input, 0x1E9E, {'s', 's'}), d.flags, d.to_ascii),
                             d.peer);
     }},
    // Up to UTS #46 15.1, U+2260, U+226E and U+226F (whose decompositions hold "=", "<",
    // ">") were disallowed_STD3_valid; since 16.0 they are valid and UseSTD3ASCIIRules only
    // restricts ASCII.  ICU refuses them under its STD3 rules, and accepts the name with
    // the same value without them.
    {"negated_relations_valid_under_std3_since_16",
     [](const Uts46Difference &d) {
       if (!(d.flags & XNPREP_UTS46_USE_STD3_ASCII_RULES) || !d.ours.passed || d.peer.passed)
         return false;
       const auto processed = ours(d.input, d.flags, false).value;
       const auto without_std3 =
           icu(d.input, d.flags & ~XNPREP_UTS46_USE_STD3_ASCII_RULES, d.to_ascii).outcome;
       return holds_any(processed, {0x2260, 0x226E, 0x226F}) &&
              subset(d.peer.errors, XNPREP_UTS46_ERROR_V7 | XNPREP_UTS46_ERROR_U1) &&
              outcomes_agree(d.ours, without_std3);
     }},
    // UTS #46 15.1 made an "xn--" label that decodes to ASCII only an error (P4); ICU 72
    // accepts it.
    {"ace_label_decoding_to_ascii_fails_since_15_1",
     [](const Uts46Difference &d) {
       return !d.ours.passed && d.peer.passed && d.ours.errors == XNPREP_UTS46_ERROR_P4 &&
              has_ace_label_decoding_to_ascii(d.input);
     }},
    // ICU always checks hyphens (V2, V3); the library's WHATWG options do not.
    {"icu_always_checks_hyphens",
     [](const Uts46Difference &d) {
       return peer_checks_what(d, XNPREP_UTS46_CHECK_HYPHENS, hyphen_codes);
     }},
    // ICU's ToASCII always checks label and name lengths, empty labels included; the
    // library's WHATWG options do not.
    {"icu_to_ascii_always_checks_lengths",
     [](const Uts46Difference &d) {
       return d.to_ascii && peer_checks_what(d, XNPREP_UTS46_VERIFY_DNS_LENGTH, length_codes);
     }},
    {"icu_always_checks_hyphens_and_lengths",
     [](const Uts46Difference &d) {
       return d.to_ascii &&
              peer_checks_what(d, XNPREP_UTS46_CHECK_HYPHENS | XNPREP_UTS46_VERIFY_DNS_LENGTH,
                               hyphen_codes | length_codes);
     }},
    // VerifyDnsLength makes the empty root label of a name ending with a dot an error
    // (A4_2); ICU lets a name end with a dot.  Without VerifyDnsLength the library gives
    // ICU's value.
    {"root_label_under_verify_dns_length",
     [](const Uts46Difference &d) {
       if (!d.to_ascii || d.ours.errors != XNPREP_UTS46_ERROR_A4_2 || !d.peer.passed ||
           d.peer.value.empty() || d.peer.value.back() != '.')
         return false;
       const auto lenient = ours(d.input, d.flags & ~XNPREP_UTS46_VERIFY_DNS_LENGTH, true);
       return lenient.passed && lenient.value == d.peer.value;
     }},
    // The library's ToUnicode output is a C string: a U+0000 in it (valid without
    // UseSTD3ASCIIRules since UTS #46 16.0) ends it.
    {"output_cut_at_nul",
     [](const Uts46Difference &d) {
       return !d.to_ascii && d.ours.passed && d.peer.passed && holds_any(d.peer.value, {0}) &&
              d.ours.value == up_to_zero(d.peer.value);
     }},
};

// ---- running the comparisons ---------------------------------------------------------------

struct Variant {
  const char *name;
  int flags;
};

const Variant variants[] = {{"strict", XNPREP_UTS46_STRICT},
                            {"transitional", XNPREP_UTS46_STRICT | XNPREP_UTS46_TRANSITIONAL},
                            {"WHATWG", XNPREP_UTS46_WHATWG}};

void compare(Uts46Tally &tally, const std::vector<CodePoints> &names) {
  for (const auto &variant : variants) {
    for (const bool to_ascii : {true, false}) {
      const std::string operation =
          std::string(to_ascii ? "ToASCII " : "ToUnicode ") + variant.name;
      for (const auto &name : names) {
        const Uts46Outcome mine = ours(name, variant.flags, to_ascii);
        const IcuOutcome theirs = icu(name, variant.flags, to_ascii);
        tally.record({operation, to_ascii, variant.flags, name, mine, theirs.outcome,
                      icu_error_names(theirs.errors)},
                     classes);
        if (!mine.passed && !theirs.outcome.passed)
          tally.note(operation, error_sets_correspond(mine.errors, theirs.errors, to_ascii)
                                    ? "(both failed, error sets correspond)"
                                    : "(both failed, error sets differ)");
      }
    }
  }
}

void report(const Uts46Tally &tally) {
  std::cout << "UTS #46 against ICU " << U_ICU_VERSION << " (Unicode "
            << icu_unicode_age() / 100 << "." << icu_unicode_age() % 100 << "):\n"
            << tally.summary();
  report_unexplained(tally);
}

TEST(Uts46IcuPeer, GeneratedNames) {
  Uts46Tally tally;
  compare(tally, generated_uts46_names(ages(), 30000));
  report(tally);
}

TEST(Uts46IcuPeer, IdnaTestV2Sources) {
  Uts46Tally tally;
  compare(tally, idna_test_v2_sources(IDNA_TEST_V2_PATH));
  report(tally);
}

}  // namespace
