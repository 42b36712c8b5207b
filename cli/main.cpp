// SPDX-License-Identifier: MIT
// xnprep: converts and checks internationalized domain names and strings from the shell.
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "command_line.hpp"
#include "exit_status.hpp"
#include "help.hpp"
#include "locale_charset.hpp"
#include "output_buffer.hpp"
#include "run.hpp"
#include "version.hpp"

namespace {

using namespace xnprep::cli;

// Flushes before returning so that a failed write shows in error() and becomes the exit status;
// the destructor's own flush then has nothing left to write.
int print(std::string_view text) {
  OutputBuffer out(STDOUT_FILENO);
  out.append(text);
  out.flush();
  if (out.error() != 0) return io_failure("write standard output", out.error());
  return exit_all_converted;
}

// The hint names the help of the topic, so topic "to-ascii" gives "Try 'xnprep to-ascii --help'.";
// an empty topic drops the space and points at the general help.
int usage_error(const std::string &topic, const std::string &message) {
  std::fprintf(stderr, "xnprep: %s\nTry 'xnprep%s%s --help'.\n", message.c_str(),
               topic.empty() ? "" : " ", topic.c_str());
  return exit_usage_error;
}

}  // namespace

int main(int argc, char **argv) {
  const ParsedCommandLine parsed = parse_command_line(argc, argv);
  switch (parsed.action) {
    case ParsedCommandLine::Action::help:
      return print(help_text(parsed.help_topic));
    case ParsedCommandLine::Action::version:
      return print(version_text());
    case ParsedCommandLine::Action::usage_error:
      return usage_error(parsed.help_topic, parsed.message);
    case ParsedCommandLine::Action::run:
      break;
  }
  // The locale charset is prepared only when the settings ask for it, and only for a run, since
  // help, version and usage errors have returned above; its problem is reported like a usage
  // error.
  if (parsed.settings.locale) {
    if (const std::string problem = prepare_locale_charset(); !problem.empty())
      return usage_error(parsed.help_topic, problem);
  }
  return run(parsed.settings);
}
