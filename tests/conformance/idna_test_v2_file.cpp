// SPDX-License-Identifier: MIT
// Reading IdnaTestV2.txt: seven fields a line, blank ones inherited from earlier fields,
// values with \uXXXX and \x{X...} escapes, statuses as bracketed lists of code names.
#include "idna_test_v2_file.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <xnprep/uts46.h>

namespace xnprep_conformance {

namespace {

// The seven fields are the source, then a value and a status for each of ToUnicode, ToASCII
// Nontransitional and ToASCII Transitional, in that order.
constexpr std::size_t field_count = 7;

// An all-space field becomes an empty view, which the callers read as a blank field.
std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A limit of six digits keeps the value under 2^24, so the shifts cannot overflow before the range
// check. For example, "1E924" gives 0x1E924, while "110000" is read and then refused.
std::uint32_t hex_value(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) throw std::invalid_argument("bad escape");
  std::uint32_t value = 0;
  for (const char c : digits) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) throw std::invalid_argument("bad hex digit in escape");
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  if (value > 0x10FFFF) throw std::invalid_argument("escape beyond U+10FFFF");
  return value;
}

// The literal text between escapes must itself be well-formed UTF-8. Its code points are appended
// in order.
void append_utf8(std::string_view bytes, CodePoints &out) {
  const auto decoded = xnprep_test::well_formed_code_points(bytes);
  if (!decoded) throw std::invalid_argument("ill-formed UTF-8 in a value");
  out.insert(out.end(), decoded->begin(), decoded->end());
}

// A value field, not blank: "" or text with escapes.
CodePoints parse_value(std::string_view field) {
  CodePoints out;
  // The two-character field "" stands for the empty text and is not read as two literal quotes.
  if (field == "\"\"") return out;
  std::size_t literal_start = 0;
  std::size_t i = 0;
  while (i < field.size()) {
    if (field[i] != '\\') {
      ++i;
      continue;
    }
    // Literal bytes since the previous escape are flushed before each escape, so the output keeps
    // the field's order.
    append_utf8(field.substr(literal_start, i - literal_start), out);
    const std::string_view rest = field.substr(i);
    if (rest.size() >= 6 && rest[1] == 'u') {
      out.push_back(hex_value(rest.substr(2, 4)));
      i += 6;
    } else if (rest.size() >= 4 && rest[1] == 'x' && rest[2] == '{') {
      const auto close = rest.find('}');
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed \\x{");
      // hex_value refuses empty or over-long brace contents and anything beyond U+10FFFF.
      out.push_back(hex_value(rest.substr(3, close - 3)));
      i += close + 1;
    } else {
      throw std::invalid_argument("unknown escape");
    }
    literal_start = i;
  }
  // This appends whatever follows the last escape, or the whole field if it had no escape.
  append_utf8(field.substr(literal_start), out);
  return out;
}

// A status field, not blank: "[]" or "[C1, C2, ...]".
std::uint64_t parse_status(std::string_view field) {
  if (field.size() < 2 || field.front() != '[' || field.back() != ']')
    throw std::invalid_argument("status not in brackets");
  std::uint64_t status = 0;
  std::string_view list = field.substr(1, field.size() - 2);
  // "[]", with spaces allowed inside, is the empty set and gives 0.
  if (trimmed(list).empty()) return status;
  while (true) {
    const auto comma = list.find(',');
    // Each comma-separated name is trimmed and OR-ed in, and a repeated name sets the same bit
    // again. A name status_bit does not know throws, so "[Q9]" is refused.
    status |= status_bit(trimmed(list.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return status;
}

std::array<std::string_view, field_count> split_fields(std::string_view text) {
  // A trailing comment is cut first, so a ';' inside it does not count.
  text = text.substr(0, text.find('#'));
  std::array<std::string_view, field_count> fields;
  for (std::size_t k = 0; k < field_count; ++k) {
    const auto semicolon = text.find(';');
    // Each of the first six fields must end at a ';' and the seventh must have none, so a line
    // with six fields or with eight both throw.
    if ((semicolon == std::string_view::npos) != (k == field_count - 1))
      throw std::invalid_argument("not seven fields");
    fields[k] = trimmed(text.substr(0, semicolon));
    if (semicolon != std::string_view::npos) text.remove_prefix(semicolon + 1);
  }
  return fields;
}

// The first surrogate code point of the line's texts, or 0.
std::uint32_t first_surrogate(const IdnaTestLine &line) {
  // The four texts are scanned in turn and the first surrogate found wins. 0 is never a surrogate,
  // so it can stand for none.
  for (const CodePoints *text :
       {&line.source, &line.to_unicode.value, &line.to_ascii_n.value, &line.to_ascii_t.value}) {
    for (const std::uint32_t c : *text)
      if (c >= 0xD800 && c <= 0xDFFF) return c;
  }
  return 0;
}

std::string hex4(std::uint32_t c) {
  char text[16];
  // The output has at least four uppercase digits, and more when needed: 0xE9 gives 00E9, and
  // 0x1E924 gives 1E924.
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

std::uint64_t status_bit(std::string_view name) {
// The header's list of status codes expands to one comparison per code, each returning the bit
// that code is listed with.
#define XNPREP_STATUS_NAME(code, bit) \
  if (name == #code) return std::uint64_t{1} << (bit);
  XNPREP_UTS46_STATUS_CODES(XNPREP_STATUS_NAME)
#undef XNPREP_STATUS_NAME
  throw std::invalid_argument("unknown status code " + std::string(name));
}

IdnaTestLine parse_idna_test_line(std::string_view text, std::size_t line_number) {
  const auto fields = split_fields(text);
  if (fields[0].empty()) throw std::invalid_argument("blank source");
  // A blank field takes the inherited value handed in, and a non-blank field is parsed.
  const auto value_or = [](std::string_view field, const CodePoints &inherited) {
    return field.empty() ? inherited : parse_value(field);
  };
  const auto status_or = [](std::string_view field, std::uint64_t inherited) {
    return field.empty() ? inherited : parse_status(field);
  };
  IdnaTestLine line;
  line.line_number = line_number;
  line.source = parse_value(fields[0]);
  // ToUnicode inherits its value from the source and its status from nothing, hence 0. Each
  // ToASCII column then inherits from the one to its left, so "A; a; [B1]; ; ; ;" gives a with B1
  // for all three.
  line.to_unicode = {value_or(fields[1], line.source), status_or(fields[2], 0)};
  line.to_ascii_n = {value_or(fields[3], line.to_unicode.value),
                     status_or(fields[4], line.to_unicode.status)};
  line.to_ascii_t = {value_or(fields[5], line.to_ascii_n.value),
                     status_or(fields[6], line.to_ascii_n.status)};
  return line;
}

IdnaTestFile read_idna_test_file(const std::string &path) {
  IdnaTestFile file;
  std::ifstream in(path);
  // A file that cannot be opened yields no lines and a single unreadable entry, so callers still
  // see why.
  if (!in) {
    file.unreadable.push_back("cannot open " + path);
    return file;
  }
  std::string text;
  // Numbering counts every physical line from 1, blanks and comments included, so the numbers
  // reported match the file.
  for (std::size_t line_number = 1; std::getline(in, text); ++line_number) {
    if (trimmed(text).empty() || trimmed(text).front() == '#') continue;
    try {
      IdnaTestLine line = parse_idna_test_line(text, line_number);
      // Lines holding a surrogate are parsed and then set aside, since the UTF-8 inputs cannot
      // carry them.
      if (const std::uint32_t surrogate = first_surrogate(line)) {
        file.skipped.push_back({line_number, "U+" + hex4(surrogate) +
                                                 " is a surrogate code point, which UTF-8 "
                                                 "cannot carry"});
      } else {
        file.lines.push_back(std::move(line));
      }
    } catch (const std::invalid_argument &error) {
      // A bad line is recorded and reading goes on, so one run reports every bad line.
      file.unreadable.push_back("line " + std::to_string(line_number) + ": " + error.what());
    }
  }
  return file;
}

std::string escaped(const CodePoints &text) {
  if (text.empty()) return "\"\"";
  std::string out;
  for (const std::uint32_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else if (c <= 0xFFFF) {
      out += "\\u" + hex4(c);
    } else {
      char braced[16];
      // Beyond U+FFFF the braced form carries as many digits as needed, for example \x{1E924}.
      std::snprintf(braced, sizeof braced, "\\x{%X}", static_cast<unsigned>(c));
      out += braced;
    }
  }
  return out;
}

}  // namespace xnprep_conformance
