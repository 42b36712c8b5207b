// SPDX-License-Identifier: MIT
#include "rfc3492_samples.hpp"

#include <fstream>
#include <regex>

// "U+" marks a code point whose case flag is set, "u+" one whose flag is clear; long
// Punycode strings continue on the next line after a backslash.
std::vector<Rfc3492Sample> read_rfc3492_samples(const std::string &path) {
  std::ifstream file(path);
  std::vector<Rfc3492Sample> samples;
  std::string line;
  bool in_section = false, continued = false;
  // Captures the sample's letter from a heading indented three spaces, such as "   (A) "; the
  // range A to S keeps other parenthesized lines out.
  const std::regex heading(R"(^   \(([A-S])\) )");
  const std::regex code_point(R"(([uU])\+([0-9A-F]{4}))");
  while (std::getline(file, line)) {
    // rfind at position 0 is a prefix test: reading starts at the 7.1 heading and stops at 7.2, so
    // the decoding traces never add code points.
    if (line.rfind("7.1 Sample strings", 0) == 0) in_section = true;
    if (line.rfind("7.2 Decoding traces", 0) == 0) break;
    if (!in_section) continue;
    std::smatch m;
    if (continued) {
      // A continuation line loses its indentation; a trailing backslash is cut off and means
      // another line follows.
      const auto text = line.substr(line.find_first_not_of(' '));
      continued = !text.empty() && text.back() == '\\';
      samples.back().punycode += continued ? text.substr(0, text.size() - 1) : text;
    } else if (std::regex_search(line, m, heading)) {
      samples.push_back({m[1], {}, {}, {}});
    } else if (const auto at = line.find("Punycode: "); at != std::string::npos) {
      auto text = line.substr(at + 10);
      continued = text.back() == '\\';
      samples.back().punycode = continued ? text.substr(0, text.size() - 1) : text;
    } else if (!samples.empty()) {
      // Any other line after a heading adds its code points in order, group 1 giving the case flag
      // and group 2 the hex value.
      for (std::sregex_iterator it(line.begin(), line.end(), code_point), end; it != end; ++it) {
        samples.back().code_points.push_back(std::stoul((*it)[2], nullptr, 16));
        samples.back().flags.push_back((*it)[1] == "U");
      }
    }
  }
  return samples;
}
