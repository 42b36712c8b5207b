// SPDX-License-Identifier: MIT
// The command line of xnprep: a command, its options and the items to convert.
#ifndef XNPREP_CLI_COMMAND_LINE_HPP
#define XNPREP_CLI_COMMAND_LINE_HPP

#include <string>
#include <vector>

namespace xnprep::cli {

enum class Command {
  to_ascii,
  to_unicode,
  prep,
  punycode_encode,
  punycode_decode,
  nfkc,
  tld_check,
  tld_get,
  pr29,
  idna2008_check,
};

struct Settings {
  Command command = Command::to_ascii;
  bool allow_unassigned = false;
  bool use_std3_ascii_rules = false;
  bool uts46 = false;               // to-ascii, to-unicode: UTS #46 instead of IDNA2003
  int uts46_flags = 0;              // with uts46: xnprep_uts46 flags
  bool locale = false;              // text in the charset named by CHARSET
  bool with_input = false;          // each output line: the item, a tab, the result
  const char *profile = nullptr;    // prep: a name from stringprep_profiles
  unsigned jobs = 0;                // threads for standard input; 0: one per available core
  std::vector<const char *> items;  // empty: read standard input
};

// The most threads --jobs takes.
constexpr unsigned max_jobs = 1024;

struct ParsedCommandLine {
  enum class Action { run, help, version, usage_error } action = Action::run;
  Settings settings;
  std::string help_topic;  // the command word ("punycode"), or "" for none and the general help
  std::string message;     // what is wrong, for a usage error
};

ParsedCommandLine parse_command_line(int argc, char **argv);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_COMMAND_LINE_HPP
