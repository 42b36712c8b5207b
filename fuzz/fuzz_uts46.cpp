// SPDX-License-Identifier: MIT
// UTS #46 ToASCII and ToUnicode of a name with fuzzer-chosen flags.  Both keep the
// interface's promises on results, outputs and error sets; ToASCII is ToUnicode's processed
// name with every non-ASCII label in Punycode, and its errors are processing's with the
// encoding and length errors (UTS #46 section 4.2) in place of the empty-label one; the
// ASCII form of a name gives back the name's processed form and errors unless a label
// failed as Punycode (P4); and in Nontransitional processing a name that passes is its own
// ToUnicode.  The IDNA2008 checks of the same text report positions within it, and judge a
// text without "." alike as a name and as a label.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <xnprep/punycode.h>
#include <xnprep/uts46.h>

#include "fuzz_support.hpp"

namespace {

using xnprep_test::CodePoints;
using Errors = std::uint64_t;

constexpr int transitional = XNPREP_UTS46_TRANSITIONAL;

bool has(int flags, int flag) {
  return (flags & flag) != 0;
}

// The status codes a call may record with the given flags: each check's codes only with its
// flag; the length and encoding codes only in ToASCII, the empty-label code only in
// ToUnicode.  P1, V5 and V8 never occur with the current data.
Errors possible_errors(int flags, bool to_ascii) {
  Errors none = XNPREP_UTS46_ERROR_P1 | XNPREP_UTS46_ERROR_V5 | XNPREP_UTS46_ERROR_V8;
  none |= to_ascii
              ? Errors{XNPREP_UTS46_ERROR_X4_2}
              : Errors{XNPREP_UTS46_ERROR_A3 | XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2};
  if (!has(flags, XNPREP_UTS46_CHECK_HYPHENS))
    none |= XNPREP_UTS46_ERROR_V2 | XNPREP_UTS46_ERROR_V3;
  if (!has(flags, XNPREP_UTS46_CHECK_BIDI))
    none |= XNPREP_UTS46_ERROR_B1 | XNPREP_UTS46_ERROR_B2 | XNPREP_UTS46_ERROR_B3 |
            XNPREP_UTS46_ERROR_B4 | XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6;
  if (!has(flags, XNPREP_UTS46_CHECK_JOINERS))
    none |= XNPREP_UTS46_ERROR_C1 | XNPREP_UTS46_ERROR_C2;
  if (!has(flags, XNPREP_UTS46_USE_STD3_ASCII_RULES)) none |= XNPREP_UTS46_ERROR_U1;
  if (!has(flags, XNPREP_UTS46_VERIFY_DNS_LENGTH))
    none |= XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2;
  Errors all = 0;
#define XNPREP_ADD_CODE(name, bit) all |= Errors{1} << (bit);
  XNPREP_UTS46_STATUS_CODES(XNPREP_ADD_CODE)
#undef XNPREP_ADD_CODE
  return all & ~none;
}

struct Result {
  int rc;
  bool has_output;
  std::string output;  // up to its terminator
  Errors errors;
  bool operator==(const Result &) const = default;
};

using Uts46 = int (*)(const char *, std::size_t, char **, int, std::uint64_t *);

// A pointer value every call must overwrite.
char *untouched() {
  static char marker;
  return &marker;
}

// One call, checked against the interface: the result code, the output (present exactly
// when promised), the error set (empty exactly on success, within what the flags allow),
// and the same result without an error set to fill.
Result run(Uts46 convert, const std::string &input, int flags) {
  const bool to_ascii = convert == xnprep_uts46_to_ascii;
  const char *data = input.empty() ? nullptr : input.data();
  char *out = untouched();
  Errors errors = ~Errors{0};
  const int rc = convert(data, input.size(), &out, flags, &errors);
  FUZZ_CHECK(out != untouched());
  Result result{rc, out != nullptr, out != nullptr ? xnprep_test::take_string(out) : "", errors};

  FUZZ_CHECK(rc == XNPREP_UTS46_SUCCESS || rc == XNPREP_UTS46_ERRORS_RECORDED ||
             rc == XNPREP_UTS46_INVALID_UTF8);
  const bool well_formed = xnprep_test::well_formed_code_points(input).has_value();
  FUZZ_CHECK(well_formed == (rc != XNPREP_UTS46_INVALID_UTF8));
  FUZZ_CHECK((errors == 0) == (rc != XNPREP_UTS46_ERRORS_RECORDED));
  FUZZ_CHECK((errors & ~possible_errors(flags, to_ascii)) == 0);
  FUZZ_CHECK(result.has_output ==
             (rc == XNPREP_UTS46_SUCCESS || (rc == XNPREP_UTS46_ERRORS_RECORDED && !to_ascii)));
  if (result.has_output)
    FUZZ_CHECK(xnprep_test::well_formed_code_points(result.output).has_value());

  out = untouched();
  const int rc_alone = convert(data, input.size(), &out, flags, nullptr);
  FUZZ_CHECK(out != untouched());
  FUZZ_CHECK(rc_alone == rc && (out != nullptr) == result.has_output);
  if (out != nullptr) FUZZ_CHECK(xnprep_test::take_string(out) == result.output);
  return result;
}

std::vector<CodePoints> split_at_full_stops(const CodePoints &name) {
  std::vector<CodePoints> labels(1);
  for (const std::uint32_t c : name) {
    if (c == '.') {
      labels.emplace_back();
    } else {
      labels.back().push_back(c);
    }
  }
  return labels;
}

// ToASCII steps 3 and 4 on ToUnicode's processed name: each non-ASCII label in "xn--" form
// (kept as it is, with A3, when Punycode cannot encode it), then the DNS lengths in code
// points.  The text, and the codes these steps add.
struct AsciiForm {
  CodePoints text;
  Errors errors = 0;
};

AsciiForm ascii_form(const CodePoints &processed, int flags) {
  AsciiForm form;
  const std::vector<CodePoints> labels = split_at_full_stops(processed);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const CodePoints &label = labels[i];
    if (i > 0) form.text.push_back('.');
    const std::size_t start = form.text.size();
    bool ascii = true;
    for (const std::uint32_t c : label) ascii = ascii && c < 0x80;
    std::string encoded(4 + 1 + 11 * label.size(), '\0');
    std::size_t length = encoded.size();
    if (ascii) {
      form.text.insert(form.text.end(), label.begin(), label.end());
    } else if (punycode_encode(label.size(), label.data(), nullptr, &length, encoded.data()) ==
               PUNYCODE_SUCCESS) {
      const std::string ace = "xn--" + encoded.substr(0, length);
      form.text.insert(form.text.end(), ace.begin(), ace.end());
    } else {
      form.errors |= XNPREP_UTS46_ERROR_A3;
      form.text.insert(form.text.end(), label.begin(), label.end());
    }
    const std::size_t label_length = form.text.size() - start;
    if (has(flags, XNPREP_UTS46_VERIFY_DNS_LENGTH) && (label_length == 0 || label_length > 63))
      form.errors |= XNPREP_UTS46_ERROR_A4_2;
  }
  std::size_t name_length = form.text.size();
  if (labels.size() > 1 && labels.back().empty()) --name_length;
  if (has(flags, XNPREP_UTS46_VERIFY_DNS_LENGTH) && (name_length == 0 || name_length > 253))
    form.errors |= XNPREP_UTS46_ERROR_A4_1;
  return form;
}

void check_name(const std::string &name, int flags) {
  const Result unicode = run(xnprep_uts46_to_unicode, name, flags);
  const Result ascii = run(xnprep_uts46_to_ascii, name, flags);
  FUZZ_CHECK((unicode.rc == XNPREP_UTS46_INVALID_UTF8) == (ascii.rc == XNPREP_UTS46_INVALID_UTF8));
  if (unicode.rc == XNPREP_UTS46_INVALID_UTF8) return;

  // Both run the same processing.
  constexpr Errors ascii_only =
      XNPREP_UTS46_ERROR_A3 | XNPREP_UTS46_ERROR_A4_1 | XNPREP_UTS46_ERROR_A4_2;
  FUZZ_CHECK((ascii.errors & ~ascii_only) == (unicode.errors & ~Errors{XNPREP_UTS46_ERROR_X4_2}));
  if (ascii.has_output) {
    for (const char c : ascii.output)
      FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80 && !(c >= 'A' && c <= 'Z'));
  }
  // Outputs are cut at a zero byte: the rest needs whole outputs.
  if (name.find('\0') != std::string::npos) return;

  const CodePoints processed = xnprep_test::code_points_of(unicode.output);
  const AsciiForm form = ascii_form(processed, flags);
  FUZZ_CHECK(ascii.errors == ((unicode.errors & ~Errors{XNPREP_UTS46_ERROR_X4_2}) | form.errors));
  if (ascii.rc == XNPREP_UTS46_SUCCESS)
    FUZZ_CHECK(CodePoints(ascii.output.begin(), ascii.output.end()) == form.text);

  // The ASCII form, decoded label by label, is the processed name with its errors again:
  // the labels are the same text, those in "xn--" form now checked as decoded labels
  // (Nontransitionally, which accepts whatever Transitional mapping leaves).  Not so for
  // a label that failed as Punycode: "xn--a-ä" would become "xn--xn--a--gua", "xn--ab-"
  // would become "ab", and a decoded "xn--ab" would decode once more.
  if ((form.errors & XNPREP_UTS46_ERROR_A3) == 0) {
    const std::string ace(form.text.begin(), form.text.end());
    const Result back = run(xnprep_uts46_to_unicode, ace, flags);
    const Result back_ascii = run(xnprep_uts46_to_ascii, ace, flags);
    if ((unicode.errors & XNPREP_UTS46_ERROR_P4) == 0) {
      FUZZ_CHECK(back == unicode);
      FUZZ_CHECK(back_ascii == ascii);
    }
    // ASCII text holds no character that Transitional processing treats otherwise.
    FUZZ_CHECK(run(xnprep_uts46_to_unicode, ace, flags ^ transitional) == back);
    FUZZ_CHECK(run(xnprep_uts46_to_ascii, ace, flags ^ transitional) == back_ascii);
  }

  // A name that passes is its own ToUnicode (empty labels stay where they are); not in
  // Transitional processing, which maps the deviations a decoded label may hold.
  if (!has(flags, transitional) && (unicode.errors & ~Errors{XNPREP_UTS46_ERROR_X4_2}) == 0)
    FUZZ_CHECK(run(xnprep_uts46_to_unicode, unicode.output, flags) == unicode);
}

// The IDNA2008 checks: a code point position within the text on a rule failure, none
// otherwise; and a text without "." is one label, which the name check and the label check
// judge alike.
void check_idna2008(const std::string &text) {
  constexpr std::size_t unset = ~std::size_t{0};
  std::size_t name_position = unset, label_position = unset;
  const int name_rc = xnprep_idna2008_check_name(text.data(), text.size(), &name_position);
  const int label_rc = xnprep_idna2008_check_label(text.data(), text.size(), &label_position);
  for (const auto &[rc, position] :
       {std::pair{name_rc, name_position}, std::pair{label_rc, label_position}}) {
    FUZZ_CHECK(std::string(xnprep_idna2008_strerror(rc)) != "Unknown error");
    const bool rule_failed = rc != XNPREP_IDNA2008_SUCCESS && rc != XNPREP_IDNA2008_INVALID_UTF8 &&
                             rc != XNPREP_IDNA2008_MALLOC_ERROR;
    FUZZ_CHECK(rule_failed ? position <= text.size() : position == unset);
  }
  if (text.find('.') == std::string::npos) {
    FUZZ_CHECK(name_rc == label_rc);
    FUZZ_CHECK(name_position == label_position);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input input(data, size);
  const int flags = input.byte() & 0x7F;
  const std::string name = input.rest();
  check_name(name, flags);
  check_idna2008(name);
  return 0;
}
