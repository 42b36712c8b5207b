// SPDX-License-Identifier: MIT
// xnprep: converts and checks internationalized domain names and strings from the shell.
#include <cstdio>

#include <xnprep/stringprep.h>

#include "command_line.hpp"
#include "help.hpp"
#include "run.hpp"

int main(int argc, char **argv) {
  using xnprep::cli::ParsedCommandLine;
  const ParsedCommandLine parsed = xnprep::cli::parse_command_line(argc, argv);
  switch (parsed.action) {
    case ParsedCommandLine::Action::help: {
      const auto text = xnprep::cli::help_text(parsed.help_topic);
      std::fwrite(text.data(), 1, text.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    case ParsedCommandLine::Action::version:
      std::printf("xnprep %s\n", stringprep_check_version(nullptr));
      return std::fflush(stdout) == 0 ? 0 : 1;
    case ParsedCommandLine::Action::usage_error:
      std::fprintf(stderr, "xnprep: %s\nTry 'xnprep%s%s --help'.\n", parsed.message.c_str(),
                   parsed.help_topic.empty() ? "" : " ", parsed.help_topic.c_str());
      return 2;
    case ParsedCommandLine::Action::run:
      break;
  }
  return xnprep::cli::run(parsed.settings);
}
