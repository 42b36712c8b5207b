// SPDX-License-Identifier: MIT
#include "text.hpp"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace xnprep_test {

// Values below 0x80 are one byte each. Larger ones get a lead byte plus 1 to 5 continuation bytes;
// for example U+00E9 becomes C3 A9.
std::string utf8_of(const CodePoints &text) {
  std::string out;
  for (const std::uint32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Checked before any bytes for `c` are written, so the throw leaves no partial sequence
    // behind.
    if (c >= 0x80000000) throw std::invalid_argument("no UTF-8 form for " + describe({c}));
    // Continuation bytes carry six bits each; the first byte carries what is left.
    const int continuations = c < 0x800       ? 1
                              : c < 0x10000   ? 2
                              : c < 0x200000  ? 3
                              : c < 0x4000000 ? 4
                                              : 5;
    // The lead byte gets continuations+1 leading one bits: 1 gives (0xFF00 >> 2) & 0xFF = 0xC0,
    // and 5 gives 0xFC. The range chosen above keeps c >> (6 * continuations) below those bits.
    const unsigned lead = (0xFF00u >> (continuations + 1)) & 0xFF;
    out += static_cast<char>(lead | (c >> (6 * continuations)));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6)
      out += static_cast<char>(0x80 | ((c >> shift) & 0x3F));
  }
  return out;
}

std::optional<CodePoints> well_formed_code_points(std::string_view utf8) {
  CodePoints out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
    const unsigned char b = byte(i);
    // Lead bytes 0x80–0xC1 (stray continuation bytes, or over-long two-byte leads) and 0xF5 and up
    // (beyond U+10FFFF) get length 0 and are refused.
    const std::size_t length = b < 0x80   ? 1
                               : b < 0xC2 ? 0
                               : b < 0xE0 ? 2
                               : b < 0xF0 ? 3
                               : b < 0xF5 ? 4
                                          : 0;
    // A sequence cut short by the end of the text is refused before any of its missing bytes is
    // read.
    if (length == 0 || i + length > utf8.size()) return std::nullopt;
    // 0x7F >> length keeps the payload bits of the lead byte, e.g. 0x1F for two bytes, so C3 A9
    // gives 3, then (3 << 6) | 0x29 = 0xE9.
    std::uint32_t c = length == 1 ? b : b & (0x7Fu >> length);
    for (std::size_t k = i + 1; k < i + length; ++k) {
      if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (byte(k) & 0x3F);
    }
    // Over-long three- and four-byte forms, surrogates and values beyond U+10FFFF.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    // least is indexed by length. For example E0 80 80 decodes to 0, which is below 0x800, so it
    // is refused.
    if (c < least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
    out.push_back(c);
    i += length;
  }
  return out;
}

// Empty input and malformed input both give an empty result here, so callers cannot tell the two
// apart.
CodePoints code_points_of(std::string_view utf8) {
  return well_formed_code_points(utf8).value_or(CodePoints{});
}

CodePoints up_to_zero(const CodePoints &text) {
  CodePoints out;
  for (const std::uint32_t c : text) {
    if (c == 0) break;
    out.push_back(c);
  }
  return out;
}

CodePoints copy_terminated(const std::uint32_t *text) {
  CodePoints out;
  // The null check in the loop condition gives an empty result for a null pointer.
  for (const std::uint32_t *p = text; p != nullptr && *p != 0; ++p) out.push_back(*p);
  return out;
}

// Copies first and frees after, so the caller must not use or free `block` again.
CodePoints take_code_points(std::uint32_t *block) {
  CodePoints out = copy_terminated(block);
  std::free(block);
  return out;
}

std::string take_string(char *block) {
  // Takes the text before freeing; free of a null pointer does nothing.
  std::string out = block != nullptr ? block : "(null)";
  std::free(block);
  return out;
}

// Starts with one label, so an empty name gives one empty label and "a.." gives "a", "" and "".
std::vector<CodePoints> labels_of(const CodePoints &name) {
  std::vector<CodePoints> labels(1);
  for (const std::uint32_t c : name) {
    if (is_label_separator(c)) {
      labels.emplace_back();
    } else {
      labels.back().push_back(c);
    }
  }
  return labels;
}

std::string describe(const CodePoints &text) {
  std::string out;
  char buffer[16];
  for (const std::uint32_t c : text) {
    // %04X pads to at least four digits, but longer values print in full (U+1F600). The buffer
    // fits the longest form, " U+" and eight digits.
    std::snprintf(buffer, sizeof buffer, out.empty() ? "U+%04X" : " U+%04X", c);
    out += buffer;
  }
  return out;
}

std::string escaped(std::string_view bytes) {
  std::string out;
  char buffer[8];
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // The backslash itself is escaped too (\x5C), so every \x in the output stands for exactly one
    // byte.
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out += c;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
      out += buffer;
    }
  }
  return out;
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace xnprep_test
