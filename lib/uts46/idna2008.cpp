// SPDX-License-Identifier: MIT
// The public IDNA2008 registration checks: one label, a domain name label by label, and
// the messages of their result codes.
#include <algorithm>

#include <xnprep/uts46.h>

#include "support/code_messages.hpp"
#include "support/small_buffer.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/idna2008_label.hpp"
#include "uts46/label_criteria.hpp"
#include "uts46/label_rules.hpp"

namespace xnprep::uts46 {

namespace {

constexpr std::uint32_t full_stop = '.';

// The code points of UTF-8 input, or the result code that refuses it.
int decode_input(const char *text, std::size_t length, CodePointBuffer &out) {
  if (text == nullptr && length != 0) return XNPREP_IDNA2008_INVALID_UTF8;
  switch (append_decoded({text, length}, out)) {
    case Utf8Result::ill_formed:
      return XNPREP_IDNA2008_INVALID_UTF8;
    case Utf8Result::no_memory:
      return XNPREP_IDNA2008_MALLOC_ERROR;
    case Utf8Result::ok:
      break;
  }
  return XNPREP_IDNA2008_SUCCESS;
}

int report(const Idna2008Verdict &verdict, std::size_t *position) {
  if (position != nullptr && verdict.rc != XNPREP_IDNA2008_SUCCESS &&
      verdict.rc != XNPREP_IDNA2008_MALLOC_ERROR)
    *position = verdict.position;
  return verdict.rc;
}

// A label of a name: where it starts in the name (in code points), where its U-label is in
// the U-labels of the name, and how reading it went.
struct NameLabel {
  std::size_t start;
  std::size_t begin, end;
  Idna2008Verdict read;
};

// The labels of a name split at every ".", the root label (an empty last label after a
// ".") left out, each read into `u_labels`.  False when memory runs out.
bool read_labels(std::span<const std::uint32_t> name, CodePointBuffer &u_labels,
                 SmallBuffer<NameLabel, 16> &labels) {
  CodePointBuffer u_label;
  std::size_t start = 0;
  for (;;) {
    const auto stop = static_cast<std::size_t>(
        std::find(name.begin() + start, name.end(), full_stop) - name.begin());
    const bool root = stop == name.size() && start == stop && start > 0;
    if (!root) {
      const Idna2008Verdict read = read_label(name.subspan(start, stop - start), u_label);
      if (read.rc == XNPREP_IDNA2008_MALLOC_ERROR) return false;
      // A label that failed to read holds no U-label, and no right-to-left text.
      const std::size_t begin = u_labels.size();
      if (read.rc == XNPREP_IDNA2008_SUCCESS && !u_labels.append(u_label.data(), u_label.size()))
        return false;
      if (!labels.push_back({start, begin, u_labels.size(), read})) return false;
    }
    if (stop == name.size()) return true;
    start = stop + 1;
  }
}

// Every label in order, with the Bidi rule on all of them when one is right-to-left, then
// the length of the whole name.  Positions count from the start of the name: the start of
// the label plus the position within it (within the decoded U-label for an A-label).
Idna2008Verdict check_labels(std::span<const std::uint32_t> name) {
  CodePointBuffer u_labels;
  SmallBuffer<NameLabel, 16> labels;
  if (!read_labels(name, u_labels, labels)) return {XNPREP_IDNA2008_MALLOC_ERROR, 0};
  const auto u_label_of = [&u_labels](const NameLabel &label) {
    return std::span<const std::uint32_t>{u_labels.data() + label.begin, label.end - label.begin};
  };
  const bool bidi = std::any_of(labels.begin(), labels.end(), [&](const NameLabel &label) {
    return has_right_to_left(u_label_of(label));
  });
  ByteBuffer ace_form;  // the name in A-label form, without the root label
  for (const NameLabel &label : labels) {
    if (!ace_form.empty() && !ace_form.push_back('.')) return {XNPREP_IDNA2008_MALLOC_ERROR, 0};
    Idna2008Verdict verdict = label.read;
    if (verdict.rc == XNPREP_IDNA2008_SUCCESS)
      verdict = check_u_label(u_label_of(label), bidi, ace_form);
    if (verdict.rc != XNPREP_IDNA2008_SUCCESS) return {verdict.rc, label.start + verdict.position};
  }
  if (!dns_name_length_ok({ace_form.data(), ace_form.size()}))
    return {XNPREP_IDNA2008_NAME_TOO_LONG, 0};
  return {};
}

}  // namespace

}  // namespace xnprep::uts46

using namespace xnprep;
using namespace xnprep::uts46;

extern "C" {

int xnprep_idna2008_check_label(const char *label, size_t length, size_t *position) {
  CodePointBuffer code_points;
  const int rc = decode_input(label, length, code_points);
  if (rc != XNPREP_IDNA2008_SUCCESS) return rc;
  CodePointBuffer u_label;
  Idna2008Verdict verdict = read_label({code_points.data(), code_points.size()}, u_label);
  if (verdict.rc == XNPREP_IDNA2008_SUCCESS) {
    const std::span<const std::uint32_t> text{u_label.data(), u_label.size()};
    ByteBuffer ace_form;
    verdict = check_u_label(text, has_right_to_left(text), ace_form);
  }
  return report(verdict, position);
}

int xnprep_idna2008_check_name(const char *name, size_t length, size_t *position) {
  CodePointBuffer code_points;
  const int rc = decode_input(name, length, code_points);
  if (rc != XNPREP_IDNA2008_SUCCESS) return rc;
  return report(check_labels({code_points.data(), code_points.size()}), position);
}

const char *xnprep_idna2008_strerror(int rc) {
  switch (rc) { XNPREP_IDNA2008_CODES(XNPREP_MESSAGE_CASE) }
  return unknown_code_message;
}

}  // extern "C"
