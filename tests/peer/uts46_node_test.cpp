// SPDX-License-Identifier: MIT
// UTS #46 ToASCII and ToUnicode with the library's WHATWG options compared with Node's
// url.domainToASCII and url.domainToUnicode (the URL Standard's host parsing, with
// "domain to ASCII" at beStrict false), on the generated names and the sources of
// IdnaTestV2.txt.  Node runs once per batch (uts46_node_driver.js).  domainToASCII gives
// "" on failure; domainToUnicode gives ToUnicode's value whatever errors ToUnicode
// records, and "" when the host cannot be parsed, so the library's side of it is the
// verdict of ToASCII with the value of ToUnicode.  Every difference must belong to one
// of the named classes below, each with its cause tested; a summary of the counts per
// operation and class is printed, and any other difference fails the test.
#include <gtest/gtest.h>

#include <xnprep/punycode.h>
#include <xnprep/uts46.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "subprocess.hpp"
#include "text.hpp"
#include "uts46_causes.hpp"
#include "uts46_code_point_ages.hpp"
#include "uts46_differences.hpp"
#include "uts46_names.hpp"
#include "uts46_outcome.hpp"

namespace {

using namespace xnprep_test;

// ---- Node's side ---------------------------------------------------------------------------

struct NodeAnswer {
  CodePoints ascii;
  CodePoints unicode;
};

std::string json_string(const CodePoints &text) {
  std::string out = "\"";
  char buffer[16];
  for (const auto c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else if (c < 0x10000) {
      std::snprintf(buffer, sizeof buffer, "\\u%04X", c);
      out += buffer;
    } else {
      std::snprintf(buffer, sizeof buffer, "\\u%04X\\u%04X", 0xD7C0 + (c >> 10),
                    0xDC00 + (c & 0x3FF));
      out += buffer;
    }
  }
  return out + "\"";
}

CodePoints hex_code_points(const std::string &text) {
  std::istringstream in(text);
  CodePoints out;
  for (std::uint32_t c; in >> std::hex >> c;) out.push_back(c);
  return out;
}

std::vector<NodeAnswer> ask_node(const std::vector<CodePoints> &names) {
  std::string input;
  for (const auto &name : names) input += json_string(name) + "\n";
  const auto result = run_process_with_input(NODE_EXECUTABLE, {"node", NODE_DRIVER}, input);
  if (result.status != 0) throw std::runtime_error("node failed: " + result.err);
  std::vector<NodeAnswer> answers;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    const auto tab = line.find('\t');
    answers.push_back(
        {hex_code_points(line.substr(0, tab)), hex_code_points(line.substr(tab + 1))});
  }
  if (answers.size() != names.size()) throw std::runtime_error("node answered too few names");
  return answers;
}

Uts46Outcome node_outcome(const CodePoints &value) {
  return {!value.empty(), value, 0};
}

// ---- the library's side, and what the classes ask of it ----------------------------------

// The verdict of ToASCII, the value of ToUnicode (the URL Standard's domain to Unicode
// signals ToUnicode's errors but returns its value).
Uts46Outcome ours_host_to_unicode(const CodePoints &name, int flags) {
  const auto ascii = ours_to_ascii(name, flags);
  auto unicode = ours_to_unicode(name, flags);
  return {ascii.passed, unicode.value, ascii.errors};
}

const CodePointAges &ages() {
  static const CodePointAges table(DERIVED_AGE_PATH);
  return table;
}

// The mapping table behind Node 20's url.domainToASCII is that of Unicode 15.0 (it comes
// with the URL parser, not with Node's ICU); the test Uts46NodePeer.UnicodeVersion checks
// this.
constexpr UnicodeAge node_table_age = unicode_age(15, 0);

// The input, and the text after processing (Punycode decoded), hold a code point of the
// set.
bool meets_any(const Uts46Difference &d, const std::function<bool(std::uint32_t)> &in_set) {
  const auto processed = ours_to_unicode(d.input, d.flags).value;
  return std::any_of(d.input.begin(), d.input.end(), in_set) ||
         std::any_of(processed.begin(), processed.end(), in_set);
}

bool only_node_refuses(const Uts46Difference &d) {
  return d.ours.passed && !d.peer.passed;
}

// URL Standard: the forbidden domain code points, which the host parser refuses after
// domain to ASCII.
bool is_forbidden_domain_code_point(std::uint32_t c) {
  static const std::string forbidden = " #%/:<>?@[\\]^|";
  return c <= 0x1F || c == 0x7F ||
         (c < 0x80 && forbidden.find(static_cast<char>(c)) != std::string::npos);
}

// URL Standard "ends in a number": the last label (or the one before an empty last one)
// is all digits, or "0x"/"0X" and hexadecimal digits.
bool ends_in_number(const CodePoints &host) {
  std::vector<CodePoints> labels(1);
  for (const auto c : host) {
    if (c == '.') {
      labels.emplace_back();
    } else {
      labels.back().push_back(c);
    }
  }
  if (labels.back().empty() && labels.size() > 1) labels.pop_back();
  const CodePoints &last = labels.back();
  if (last.empty()) return false;
  const auto all = [](auto first, auto end, int (*test)(int)) {
    return std::all_of(first, end,
                       [&](std::uint32_t c) { return c < 0x80 && test(static_cast<int>(c)); });
  };
  if (all(last.begin(), last.end(), std::isdigit)) return true;
  return last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X') &&
         all(last.begin() + 2, last.end(), std::isxdigit);
}

// URL Standard percent-decoding of the host, then UTF-8 decoding with U+FFFD for
// ill-formed bytes.
CodePoints percent_decoded(const CodePoints &name) {
  const std::string text = utf8_of(name);
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0 &&
        std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  if (const auto decoded = well_formed_code_points(bytes)) return *decoded;
  CodePoints lossy;  // the well-formed prefix, then a replacement character
  for (std::size_t end = bytes.size(); end > 0; --end)
    if (const auto prefix = well_formed_code_points(std::string_view(bytes).substr(0, end))) {
      lossy = *prefix;
      break;
    }
  lossy.push_back(0xFFFD);
  return lossy;
}

// The input with each code point mapped on its own (U+FF0D to "-", for one).
CodePoints mapped(const CodePoints &name) {
  CodePoints out;
  for (const auto c : name) {
    const auto value = ours_to_unicode({c}, 0).value;
    out.insert(out.end(), value.begin(), value.end());
  }
  return out;
}

// Labels of the name that start with "xn--" (in any case) and decode to all-ASCII text.
bool has_ace_label_decoding_to_ascii(const CodePoints &name) {
  for (const auto &label : labels_of(name)) {
    if (label.size() < 5) continue;
    std::string ace;
    for (const auto c : label)
      ace += static_cast<char>(c < 0x80 ? std::tolower(static_cast<int>(c)) : 0x7F);
    if (ace.compare(0, 4, "xn--") != 0) continue;
    std::vector<std::uint32_t> decoded(ace.size());
    std::size_t length = decoded.size();
    if (punycode_decode(ace.size() - 4, ace.data() + 4, &length, decoded.data(), nullptr) !=
        PUNYCODE_SUCCESS)
      continue;
    decoded.resize(length);
    if (!decoded.empty() &&
        std::all_of(decoded.begin(), decoded.end(), [](std::uint32_t c) { return c < 0x80; }))
      return true;
  }
  return false;
}

// The code points whose property, in a UCD file of "XXXX..YYYY ; VALUE" lines, is one of
// `values` (code points only the file's defaults cover are unassigned, and disallowed).
std::vector<bool> code_points_with(const std::string &path,
                                   std::initializer_list<const char *> values) {
  std::vector<bool> members(0x110000, false);
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  for (std::string line; std::getline(file, line);) {
    line = line.substr(0, line.find('#'));
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    std::istringstream field(line.substr(semicolon + 1));
    std::string value;
    field >> value;
    if (std::none_of(values.begin(), values.end(), [&](const char *v) { return value == v; }))
      continue;
    const auto first = std::stoul(line, nullptr, 16);
    const auto dots = line.find("..");
    const auto last = dots < semicolon ? std::stoul(line.substr(dots + 2), nullptr, 16) : first;
    for (auto c = first; c <= last; ++c) members[c] = true;
  }
  return members;
}

bool is_right_to_left(std::uint32_t c) {
  static const auto members = code_points_with(DERIVED_BIDI_CLASS_PATH, {"R", "AL"});
  return c < members.size() && members[c];
}

bool joins_to_the_left(std::uint32_t c) {
  static const auto members = code_points_with(DERIVED_JOINING_TYPE_PATH, {"L", "D"});
  return c < members.size() && members[c];
}

constexpr std::uint64_t bidi_codes = XNPREP_UTS46_ERROR_B1 | XNPREP_UTS46_ERROR_B2 |
                                     XNPREP_UTS46_ERROR_B3 | XNPREP_UTS46_ERROR_B4 |
                                     XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6;
constexpr std::uint64_t joiner_codes = XNPREP_UTS46_ERROR_C1 | XNPREP_UTS46_ERROR_C2;

bool is_joiner(std::uint32_t c) {
  return c == 0x200C || c == 0x200D;
}

// Every label with a joiner error either owes it to a later joiner than its first (the
// label without its later joiners passes), or starts its joiners with a U+200C that has a
// left- or dual-joining code point somewhere before it.
bool joiner_errors_only_where_node_is_laxer(const Uts46Difference &d) {
  if (!(ours_to_ascii(d.input, d.flags).errors & joiner_codes)) return false;
  for (const auto &label : split_at_dots(ours_to_unicode(d.input, d.flags).value)) {
    const auto first = std::find_if(label.begin(), label.end(), is_joiner);
    if (first == label.end() || !(ours_to_ascii(label, d.flags).errors & joiner_codes)) continue;
    CodePoints first_joiner_only(label.begin(), first + 1);
    std::copy_if(first + 1, label.end(), std::back_inserter(first_joiner_only),
                 [](std::uint32_t c) { return !is_joiner(c); });
    if (!(ours_to_ascii(first_joiner_only, d.flags).errors & joiner_codes)) continue;
    if (*first != 0x200C || std::none_of(label.begin(), first, joins_to_the_left)) return false;
  }
  return true;
}

// The library records a Bidi error, and only in labels that Node does not check: each
// label that starts with an R or AL code point and holds no joiner passes the Bidi rule
// on its own.
bool bidi_errors_only_in_labels_node_skips(const Uts46Difference &d) {
  if (!(ours_to_ascii(d.input, d.flags).errors & bidi_codes)) return false;
  for (const auto &label : split_at_dots(ours_to_unicode(d.input, d.flags).value)) {
    const bool checked_by_node =
        !label.empty() && is_right_to_left(label[0]) && !holds_any(label, {0x200C, 0x200D});
    if (checked_by_node && (ours_to_ascii(label, d.flags).errors & bidi_codes)) return false;
  }
  return true;
}

bool starts_with_leading_delimiter(const CodePoints &label) {
  return label.size() > 5 && label[0] == 'x' && label[1] == 'n' && label[2] == '-' &&
         label[3] == '-' && label[4] == '-';
}

// The labels at `positions` without the "-" after "xn--".
CodePoints without_leading_delimiter(const std::vector<CodePoints> &labels,
                                     const std::vector<bool> &positions) {
  CodePoints out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) out.push_back('.');
    const bool drop =
        i < positions.size() && positions[i] && starts_with_leading_delimiter(labels[i]);
    for (std::size_t k = 0; k < labels[i].size(); ++k)
      if (!(drop && k == 4)) out.push_back(labels[i][k]);
  }
  return out;
}

// ---- the difference classes ----------------------------------------------------------------

const std::vector<Uts46DifferenceClass> classes = {
    // The hostname setter ends the host at "/", "?", "#" and "\" (path, query, fragment).
    {"url_host_ends_at_delimiter",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       const auto end = std::find_if(d.input.begin(), d.input.end(), [](std::uint32_t c) {
         return c == '/' || c == '?' || c == '#' || c == '\\';
       });
       if (end == d.input.end()) return {};
       return Uts46Run{CodePoints(d.input.begin(), end), d.flags, {}};
     }},
    // The URL parser removes ASCII tab and newline from its input.
    {"url_parser_drops_tab_and_newline",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!holds_any(d.input, {'\t', '\n', '\r'})) return {};
       CodePoints input;
       std::copy_if(d.input.begin(), d.input.end(), std::back_inserter(input),
                    [](std::uint32_t c) { return c != '\t' && c != '\n' && c != '\r'; });
       return Uts46Run{input, d.flags, {}};
     }},
    // The host parser percent-decodes the host before domain to ASCII.
    {"url_host_percent_decoded",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       const auto decoded = percent_decoded(d.input);
       if (decoded == d.input) return {};
       return Uts46Run{decoded, d.flags, {}};
     }},
    // The host parser refuses a result of domain to ASCII that holds a forbidden domain
    // code point (ASCII controls, space, "#%/:<>?@[\]^|", DEL), which UTS #46 allows
    // without UseSTD3ASCIIRules.
    {"url_forbidden_domain_code_point",
     [](const Uts46Difference &d) {
       return d.ours.passed && !d.peer.passed &&
              std::any_of(d.ours.value.begin(), d.ours.value.end(),
                          is_forbidden_domain_code_point) &&
              d.peer.value.empty();
     },
     {}},
    // The URL Standard refuses an empty result of domain to ASCII.
    {"url_empty_host",
     [](const Uts46Difference &d) {
       return d.ours.passed && !d.peer.passed && ours_to_ascii(d.input, d.flags).value.empty();
     },
     {}},
    // A host whose last label is a number is parsed as an IPv4 address (or refused).
    {"url_ipv4_host",
     [](const Uts46Difference &d) {
       return d.ours.passed && ends_in_number(ours_to_ascii(d.input, d.flags).value);
     },
     {}},
    // Node's mapping table is that of Unicode 15.0: code points assigned later are
    // unassigned there, and so disallowed.
    {"code_point_newer_than_node_table",
     [](const Uts46Difference &d) {
       return only_node_refuses(d) &&
              meets_any(d, [](std::uint32_t c) { return ages().age(c) > node_table_age; });
     },
     {}},
    // UTS #46 16.0 gave up the mapping table's exceptions for IDNA2003 compatibility
    // (table_entry_changed_in_16): Node's 15.0 table still refuses those code points.
    {"idna2003_exceptions_dropped_in_16",
     [](const Uts46Difference &d) {
       return only_node_refuses(d) && meets_any(d, table_entry_changed_in_16);
     },
     {}},
    // UTS #46 16.0 maps U+1E9E to U+00DF (ß) instead of "ss".
    {"capital_sharp_s_maps_to_sharp_s_since_16",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!holds_any(d.input, {0x1E9E})) return {};
       return Uts46Run{replaced(d.input, 0x1E9E, {'s', 's'}), d.flags, {}};
     }},
    // UTS #46 15.1 made an "xn--" label that decodes to ASCII only an error (P4), and
    // without CheckHyphens a decoded label that starts with "xn--" (V4, which such a label
    // often is); Node's 15.0 processing accepts both.
    {"ace_label_decoding_to_ascii_fails_since_15_1",
     [](const Uts46Difference &d) {
       return !d.ours.passed && d.peer.passed && (d.ours.errors & XNPREP_UTS46_ERROR_P4) &&
              (d.ours.errors & ~(XNPREP_UTS46_ERROR_P4 | XNPREP_UTS46_ERROR_V4)) == 0 &&
              has_ace_label_decoding_to_ascii(mapped(d.input));
     },
     {}},
    {"decoded_label_starting_xn_fails_since_15_1",
     [](const Uts46Difference &d) {
       if (d.ours.passed || !d.peer.passed || d.ours.errors != XNPREP_UTS46_ERROR_V4) return false;
       for (const auto &label : split_at_dots(ours_to_unicode(d.input, d.flags).value))
         if (label.size() >= 4 && label[0] == 'x' && label[1] == 'n' && label[2] == '-' &&
             label[3] == '-')
           return true;
       return false;
     },
     {}},
    // Node's Punycode decoder takes a "-" right after "xn--" for the delimiter of an empty
    // basic part ("xn---eeeee" decodes as "xn--eeeee" would), where RFC 3492 section 6.2
    // copies nothing and reads that "-" as a digit, which it is not (P4).  The library
    // agrees when given "xn--eeeee", and Node's ASCII result read the same way.
    {"node_punycode_skips_leading_delimiter",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!(d.ours.errors & XNPREP_UTS46_ERROR_P4) || !d.peer.passed) return {};
       const auto labels = split_at_dots(ours_to_unicode(d.input, d.flags).value);
       std::vector<bool> positions;
       for (const auto &label : labels) positions.push_back(starts_with_leading_delimiter(label));
       if (std::none_of(positions.begin(), positions.end(), [](bool p) { return p; })) return {};
       const Uts46Outcome peer{
           true,
           d.to_ascii ? without_leading_delimiter(split_at_dots(d.peer.value), positions)
                      : d.peer.value,
           0};
       return Uts46Run{without_leading_delimiter(labels, positions), d.flags, peer};
     }},
    // Node applies the Bidi rule only to labels that start with an R or AL code point
    // (conditions B2 to B4 there) and hold no joiner: it records nothing for a label that
    // starts otherwise in a Bidi domain name (B1, B5, B6: "0\u05D0", "a\u05D0"), nor for
    // one with a U+200C or U+200D ("\u0628\u200C\u0628a" passes, "\u0628\u0628a" fails
    // B2).  Without CheckBidi the library agrees.
    {"node_checks_bidi_only_in_rtl_labels_without_joiners",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!(d.flags & XNPREP_UTS46_CHECK_BIDI) || !d.peer.passed ||
           !bidi_errors_only_in_labels_node_skips(d))
         return {};
       return Uts46Run{d.input, d.flags & ~XNPREP_UTS46_CHECK_BIDI, {}};
     }},
    // Node's CONTEXTJ check is laxer than RFC 5892 A.1 and A.2: in a label it checks only
    // the first joiner ("\u0930\u094D\u200D\u091B\u0935\u200D" passes, the second U+200D
    // following no virama), and for U+200C it looks back past code points that do not join
    // ("\u0628\u0648\u200C\u0643" and "\u0628a\u200C\u0643" pass, U+0648 being
    // right-joining).  Without CheckJoiners the library agrees.
    {"node_contextj_laxer",
     {},
     [](const Uts46Difference &d) -> std::optional<Uts46Run> {
       if (!(d.flags & XNPREP_UTS46_CHECK_JOINERS) || !d.peer.passed ||
           !joiner_errors_only_where_node_is_laxer(d))
         return {};
       return Uts46Run{d.input, d.flags & ~XNPREP_UTS46_CHECK_JOINERS, {}};
     }},
};

// ---- running the comparisons ---------------------------------------------------------------

void compare(Uts46Tally &tally, const std::vector<CodePoints> &names) {
  const auto answers = ask_node(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto &name = names[i];
    const int flags = XNPREP_UTS46_WHATWG;
    tally.record({"domainToASCII", true, ours_to_ascii, flags, name, ours_to_ascii(name, flags),
                  node_outcome(answers[i].ascii), "Node"},
                 classes);
    tally.record({"domainToUnicode", false, ours_host_to_unicode, flags, name,
                  ours_host_to_unicode(name, flags), node_outcome(answers[i].unicode), "Node"},
                 classes);
  }
}

void report(const Uts46Tally &tally) {
  std::cout << "UTS #46 WHATWG against Node's url.domainToASCII and url.domainToUnicode:\n"
            << tally.summary();
  report_unexplained(tally);
}

TEST(Uts46NodePeer, UnicodeVersion) {
  // U+1FAE8 is new in 15.0, U+2FFC in 15.1.
  const auto answers = ask_node({{'a', 0x1FAE8}, {'a', 0x2FFC}});
  EXPECT_FALSE(answers[0].ascii.empty());
  EXPECT_TRUE(answers[1].ascii.empty());
}

TEST(Uts46NodePeer, GeneratedNames) {
  Uts46Tally tally;
  compare(tally, generated_uts46_names(ages(), 30000));
  report(tally);
}

TEST(Uts46NodePeer, IdnaTestV2Sources) {
  Uts46Tally tally;
  compare(tally, idna_test_v2_sources(IDNA_TEST_V2_PATH));
  report(tally);
}

}  // namespace
