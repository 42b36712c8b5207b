// SPDX-License-Identifier: MIT
#include "idna_diagnosis.hpp"

#include <cstdio>
#include <string>

namespace xnprep::cli {

namespace {

// The label separators of RFC 3490 section 3.1.
bool is_separator(char32_t c) {
  return c == U'.' || c == U'\u3002' || c == U'\uFF0E' || c == U'\uFF61';
}

// The diagnosis of one label that ToASCII refuses with `code`.
void explain_label(std::u32string_view label, std::size_t number, int code, int flags,
                   Outcome &outcome) {
  std::snprintf(outcome.detail, sizeof outcome.detail, "label %zu", number);
  if (code != IDNA_STRINGPREP_ERROR) return;
  const int prep_flags = (flags & IDNA_ALLOW_UNASSIGNED) != 0 ? 0 : STRINGPREP_NO_UNASSIGNED;
  const auto prepared = prepare(label, ::stringprep_nameprep, prep_flags);
  if (!prepared)
    std::snprintf(outcome.detail, sizeof outcome.detail, "label %zu: %s: %s", number,
                  prepared.error().name(), prepared.error().message());
}

}  // namespace

void explain_to_ascii_failure(std::string_view utf8_name, int flags, Outcome &outcome) {
  const auto name = utf8_to_ucs4(utf8_name);
  if (!name) return;
  const std::u32string_view text = *name;
  std::size_t start = 0, number = 1;
  for (std::size_t p = 0; p <= text.size(); ++p) {
    if (p < text.size() && !is_separator(text[p])) continue;
    const std::u32string_view label = text.substr(start, p - start);
    // A final empty label, after a trailing dot, stands for the root and is no label.
    if (p == text.size() && label.empty()) return;
    if (const auto ascii = label_to_ascii(label, flags); !ascii)
      return explain_label(label, number, ascii.error().code(), flags, outcome);
    start = p + 1;
    ++number;
  }
}

}  // namespace xnprep::cli
