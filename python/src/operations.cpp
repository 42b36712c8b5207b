// SPDX-License-Identifier: MIT
#include "operations.hpp"

#include <utility>

#include "idna_label_failure.hpp"

namespace xnprep::python {

namespace {

// The value stays std::monostate. Only ok and failure describe the failure.
Outcome failed(const error &e) {
  Outcome outcome;
  outcome.ok = false;
  outcome.failure = e;
  return outcome;
}

// std::move moves the result's value into the variant, and T selects the alternative. For example,
// a std::string result becomes UTF-8 text and a std::u32string becomes code points.
template <typename T>
Outcome from(result<T> r) {
  if (!r) return failed(r.error());
  Outcome outcome;
  outcome.value = std::move(*r);
  return outcome;
}

// A check that returns result<void> succeeds with a default Outcome, whose monostate value is
// returned to Python as None.
Outcome from(result<void> r) {
  return r ? Outcome{} : failed(r.error());
}

// The code points of UTF-8 text, or the error of the family that reads them.
result<std::u32string> code_points(std::string_view utf8, family f, int code) {
  // Any read failure is replaced by the family and code the caller passes in. For example,
  // punycode_encode reports it as PUNYCODE_BAD_INPUT.
  auto points = utf8_to_ucs4(utf8);
  if (!points) return error(f, code);
  return points;
}

// A domain name through one of the IDNA functions on zero-terminated UTF-8, without a
// copy of the text or of the result.  Text holding a zero would be cut short there, so it
// is refused as xnprep.hpp refuses it.
Outcome idna_name(std::string_view utf8, idna_rc (*function)(const char *, char **, int),
                  int flags) {
  // Embedded zeros get the same IDNA_ICONV_ERROR that code_points uses for text it cannot read.
  if (utf8.find('\0') != std::string_view::npos)
    return failed(error(family::idna, IDNA_ICONV_ERROR));
  char *out = nullptr;
  // utf8.data() relies on the Operation rule that the text is zero-terminated at
  // utf8[utf8.size()].
  const int rc = function(utf8.data(), &out, flags);
  if (rc != IDNA_SUCCESS) return failed(error(family::idna, rc));
  Outcome outcome;
  // The library allocates the result block. Holding it in unique_block<char> keeps the block in
  // the Outcome without copying the text.
  outcome.value = unique_block<char>(out);
  return outcome;
}

}  // namespace

Outcome to_ascii(std::string_view utf8, const Settings &settings) {
  Outcome outcome = idna_name(utf8, ::idna_to_ascii_8z, settings.flags);
  // code() is read only after a failure. A successful Outcome keeps the default code 0 and returns
  // on ok.
  const int code = outcome.failure.code();
  // Unreadable text and allocation failures do not come from any one label, so there is no label
  // to search for.
  if (outcome.ok || code == IDNA_ICONV_ERROR || code == IDNA_MALLOC_ERROR) return outcome;
  // When the failing label is found, its index and the Stringprep reason are added to the failed
  // Outcome. Otherwise both keep their defaults.
  if (const auto label = cli::find_idna_label_failure(utf8, settings.flags)) {
    outcome.label_index = label->index;
    outcome.stringprep_code = label->stringprep_code;
  }
  return outcome;
}

Outcome to_unicode(std::string_view utf8, const Settings &settings) {
  return idna_name(utf8, ::idna_to_unicode_8z8z, settings.flags);
}

Outcome label_to_ascii(std::string_view utf8, const Settings &settings) {
  const auto label = code_points(utf8, family::idna, IDNA_ICONV_ERROR);
  if (!label) return failed(label.error());
  Outcome outcome = from(xnprep::label_to_ascii(*label, settings.flags));
  // Only IDNA_STRINGPREP_ERROR has a Nameprep reason to report, and it is looked up on the same
  // code points and flags.
  if (!outcome.ok && outcome.failure.code() == IDNA_STRINGPREP_ERROR)
    outcome.stringprep_code = cli::nameprep_refusal(*label, settings.flags);
  return outcome;
}

Outcome label_to_unicode(std::string_view utf8, const Settings &settings) {
  const auto label = code_points(utf8, family::idna, IDNA_ICONV_ERROR);
  if (!label) return failed(label.error());
  return from(xnprep::label_to_unicode(*label, settings.flags));
}

Outcome prepare(std::string_view utf8, const Settings &settings) {
  // c_str gives the zero-terminated profile name that the library call takes.
  return from(xnprep::prepare(utf8, settings.profile.c_str(), settings.flags));
}

Outcome nfkc(std::string_view utf8, const Settings &) {
  return from(xnprep::nfkc(utf8));
}

Outcome punycode_encode(std::string_view utf8, const Settings &) {
  const auto text = code_points(utf8, family::punycode, PUNYCODE_BAD_INPUT);
  if (!text) return failed(text.error());
  return from(xnprep::punycode_encode(*text));
}

Outcome punycode_decode(std::string_view utf8, const Settings &) {
  return from(xnprep::punycode_decode(utf8));
}

Outcome tld_get(std::string_view utf8, const Settings &) {
  return from(xnprep::tld_get(utf8));
}

Outcome tld_check(std::string_view utf8, const Settings &) {
  return from(xnprep::tld_check(utf8));
}

Outcome pr29_check(std::string_view utf8, const Settings &) {
  return from(xnprep::pr29_check(utf8));
}

Outcome uts46_to_ascii(std::string_view utf8, const Settings &settings) {
  return from(uts46::to_ascii(utf8, settings.uts46));
}

// ToUnicode always produces the name; a name with status codes is a failure here that
// keeps the name beside them.
Outcome uts46_to_unicode(std::string_view utf8, const Settings &settings) {
  auto processed = uts46::to_unicode(utf8, settings.uts46);
  if (!processed) return failed(processed.error());
  if (!processed->passed()) {
    // The error carries the status codes that were recorded, which UTS46Error exposes as
    // uts46_errors.
    Outcome outcome = failed(error(family::uts46, XNPREP_UTS46_ERRORS_RECORDED, processed->errors));
    // The processed name is kept beside the error, so the exception can still offer it as output.
    outcome.output = std::move(processed->value);
    return outcome;
  }
  // A name that passed is returned as plain UTF-8 text, through the same path as the other string
  // results.
  return from(result<std::string>(std::move(processed->value)));
}

Outcome idna2008_check(std::string_view utf8, const Settings &) {
  return from(idna2008::check(utf8));
}

}  // namespace xnprep::python
