// SPDX-License-Identifier: MIT
#include "diagnostics.hpp"

#include <cstdio>

#include "unicode/utf8.hpp"

namespace xnprep::cli {

namespace {

void append_hex_escape(OutputBuffer &out, unsigned char byte) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const char escape[4] = {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
  out.append(escape, sizeof escape);
}

// Length of the well-formed character at p, or 0; C1 controls count as not printable.
std::size_t printable_sequence_length(const unsigned char *p, std::size_t left) {
  const std::size_t length = utf8_well_formed_length(p, left);
  if (length == 2 && p[0] == 0xC2 && p[1] < 0xA0) return 0;
  return length;
}

// Items longer than this are shown in part, so that a stray huge line does not flood
// the terminal.
constexpr std::size_t shown_bytes = 256;

}  // namespace

void append_escaped(OutputBuffer &out, const char *bytes, std::size_t size) {
  auto p = reinterpret_cast<const unsigned char *>(bytes);
  const auto end = p + size;
  while (p < end) {
    const unsigned char b = *p;
    if (b == '\\' || b == '"') {
      out.append('\\');
      out.append(static_cast<char>(b));
      ++p;
    } else if (b >= 0x20 && b < 0x7F) {
      out.append(static_cast<char>(b));
      ++p;
    } else if (const std::size_t length = b >= 0x80 ? printable_sequence_length(p, end - p) : 0) {
      out.append(reinterpret_cast<const char *>(p), length);
      p += length;
    } else {
      append_hex_escape(out, b);
      ++p;
    }
  }
}

void report_failure(OutputBuffer &err, const char *origin, std::size_t number, Item item,
                    const Outcome &outcome) {
  char number_text[32];
  const int n = std::snprintf(number_text, sizeof number_text, "%zu", number);
  err.append("xnprep: ");
  err.append(origin);
  err.append(' ');
  err.append(number_text, static_cast<std::size_t>(n));
  err.append(": \"");
  if (item.size <= shown_bytes) {
    append_escaped(err, item.text, item.size);
    err.append("\": ");
  } else {
    // Cut at the start of a character, so that a well-formed one is not shown broken.
    std::size_t shown = shown_bytes;
    while (shown > shown_bytes - 3 && (static_cast<unsigned char>(item.text[shown]) & 0xC0) == 0x80)
      --shown;
    append_escaped(err, item.text, shown);
    char size_text[48];
    const int m = std::snprintf(size_text, sizeof size_text, "\"... (%zu bytes): ", item.size);
    err.append(size_text, static_cast<std::size_t>(m));
  }
  if (outcome.code_name != nullptr) {
    err.append(outcome.code_name);
    err.append(": ");
  }
  err.append(outcome.message != nullptr ? outcome.message : "failed");
  if (outcome.detail[0] != '\0') {
    err.append(" (");
    err.append(outcome.detail);
    err.append(')');
  }
  err.append('\n');
}

const char *failure_name(const Outcome &outcome) {
  if (outcome.detail_names_failure) return outcome.detail;
  if (outcome.code_name != nullptr) return outcome.code_name;
  if (outcome.tool_code != nullptr) return outcome.tool_code;
  return outcome.detail;  // a code the library has no name for: "idna code 77"
}

}  // namespace xnprep::cli
