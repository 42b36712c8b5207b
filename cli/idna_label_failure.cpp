// SPDX-License-Identifier: MIT
#include "idna_label_failure.hpp"

#include <xnprep/xnprep.hpp>

namespace xnprep::cli {

namespace {

// The label separators of RFC 3490 section 3.1.
bool is_separator(char32_t c) {
  return c == U'.' || c == U'\u3002' || c == U'\uFF0E' || c == U'\uFF61';
}

}  // namespace

int nameprep_refusal(std::u32string_view label, int flags) {
  // ToASCII's flag and Nameprep's are opposite: unless IDNA_ALLOW_UNASSIGNED is set, Nameprep runs
  // with STRINGPREP_NO_UNASSIGNED and so refuses unassigned code points.
  const int prep_flags = (flags & IDNA_ALLOW_UNASSIGNED) != 0 ? 0 : STRINGPREP_NO_UNASSIGNED;
  const auto prepared = prepare(label, ::stringprep_nameprep, prep_flags);
  return prepared ? STRINGPREP_OK : prepared.error().code();
}

std::optional<IdnaLabelFailure> find_idna_label_failure(std::string_view utf8_name, int flags) {
  const auto name = utf8_to_ucs4(utf8_name);
  if (!name) return std::nullopt;
  const std::u32string_view text = *name;
  std::size_t start = 0, index = 0;
  // p runs to one past the end so that the last label, with no separator after it, is cut too: for
  // "a.b", "a" is cut at p = 1 and "b" at p = 3.
  for (std::size_t p = 0; p <= text.size(); ++p) {
    if (p < text.size() && !is_separator(text[p])) continue;
    const std::u32string_view label = text.substr(start, p - start);
    // A final empty label, after a trailing dot, stands for the root and is no label.
    if (p == text.size() && label.empty()) return std::nullopt;
    // The first label refused on its own is returned at once, and the labels after it are not
    // checked.
    if (const auto ascii = label_to_ascii(label, flags); !ascii) {
      const int code = ascii.error().code();
      return IdnaLabelFailure{index, code,
                              code == IDNA_STRINGPREP_ERROR ? nameprep_refusal(label, flags) : 0};
    }
    start = p + 1;
    ++index;
  }
  return std::nullopt;
}

}  // namespace xnprep::cli
