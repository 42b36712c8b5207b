// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <cstring>
#include <string_view>

#include <xnprep/stringprep.h>

#include "uts46_options.hpp"

namespace xnprep::cli {

namespace {

enum Option : unsigned {
  allow_unassigned_option = 1,
  std3_option = 2,
  profile_option = 4,
  locale_option = 8,
  uts46_option = 16,       // --uts46, --whatwg and the options that adjust them
  dns_length_option = 32,  // --no-verify-dns-length, which only ToASCII has
};

struct Action {
  const char *word;  // null for a command that takes none
  Command command;
};

// A command word, the options it takes, and its actions ("punycode encode").
struct CommandEntry {
  const char *word;
  unsigned options;
  Action actions[2];
};

constexpr CommandEntry commands[] = {
    {"to-ascii",
     allow_unassigned_option | std3_option | locale_option | uts46_option | dns_length_option,
     {{nullptr, Command::to_ascii}}},
    {"to-unicode",
     allow_unassigned_option | std3_option | locale_option | uts46_option,
     {{nullptr, Command::to_unicode}}},
    {"prep", allow_unassigned_option | profile_option | locale_option, {{nullptr, Command::prep}}},
    {"punycode",
     locale_option,
     {{"encode", Command::punycode_encode}, {"decode", Command::punycode_decode}}},
    {"nfkc", locale_option, {{nullptr, Command::nfkc}}},
    {"tld", locale_option, {{"check", Command::tld_check}, {"get", Command::tld_get}}},
    {"pr29", locale_option, {{nullptr, Command::pr29}}},
    {"idna2008", locale_option, {{"check", Command::idna2008_check}}},
};

const CommandEntry *find_command(std::string_view word) {
  for (const auto &entry : commands)
    if (word == entry.word) return &entry;
  return nullptr;
}

bool takes_action_word(const CommandEntry &entry) {
  return entry.actions[0].word != nullptr;
}

std::string action_words(const CommandEntry &entry) {
  std::string words = std::string("'") + entry.actions[0].word + "'";
  if (entry.actions[1].word != nullptr) words += std::string(" or '") + entry.actions[1].word + "'";
  return words;
}

bool is_profile_name(const char *name) {
  for (const stringprep_profile_entry *p = stringprep_profiles; p->name != nullptr; ++p)
    if (std::strcmp(p->name, name) == 0) return true;
  return false;
}

std::string profile_names() {
  std::string names;
  for (const stringprep_profile_entry *p = stringprep_profiles; p->name != nullptr; ++p) {
    if (!names.empty()) names += ", ";
    names += p->name;
  }
  return names;
}

ParsedCommandLine usage_error(std::string topic, std::string message) {
  ParsedCommandLine parsed;
  parsed.action = ParsedCommandLine::Action::usage_error;
  parsed.help_topic = std::move(topic);
  parsed.message = std::move(message);
  return parsed;
}

ParsedCommandLine help(std::string topic) {
  ParsedCommandLine parsed;
  parsed.action = ParsedCommandLine::Action::help;
  parsed.help_topic = std::move(topic);
  return parsed;
}

ParsedCommandLine version() {
  ParsedCommandLine parsed;
  parsed.action = ParsedCommandLine::Action::version;
  return parsed;
}

bool is_option(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, char **argv) {
  int i = 1;
  for (; i < argc && is_option(argv[i]); ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return help("");
    if (arg == "--version") return version();
    return usage_error("", "unknown option '" + std::string(arg) + "'");
  }
  if (i == argc) return usage_error("", "no command given");
  const CommandEntry *entry = find_command(argv[i]);
  if (entry == nullptr) return usage_error("", "unknown command '" + std::string(argv[i]) + "'");
  const std::string topic = entry->word;
  ++i;

  ParsedCommandLine parsed;
  Settings &settings = parsed.settings;
  const Action *action = takes_action_word(*entry) ? nullptr : &entry->actions[0];
  Uts46Options uts46;
  bool options_ended = false;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && is_option(arg)) {
      const auto allowed = [&](unsigned option) { return (entry->options & option) != 0; };
      if (arg == "--help" || arg == "-h") return help(topic);
      if (arg == "--version") return version();
      if (arg == "--allow-unassigned" && allowed(allow_unassigned_option)) {
        settings.allow_unassigned = true;
        uts46.note_idna2003_option(argv[i]);
      } else if (arg == "--use-std3-ascii-rules" && allowed(std3_option)) {
        settings.use_std3_ascii_rules = true;
        uts46.note_idna2003_option(argv[i]);
      } else if (allowed(uts46_option) && uts46.read(arg, allowed(dns_length_option))) {
        // Checked with the other options once all are read.
      } else if (arg == "--locale" && allowed(locale_option)) {
        settings.locale = true;
      } else if (arg == "--profile" && allowed(profile_option)) {
        if (++i == argc) return usage_error(topic, "option '--profile' needs a profile name");
        settings.profile = argv[i];
      } else if (arg.substr(0, 10) == "--profile=" && allowed(profile_option)) {
        settings.profile = argv[i] + 10;
      } else {
        return usage_error(topic, "unknown option '" + std::string(arg) + "' for " + topic);
      }
    } else if (action == nullptr) {
      for (const auto &candidate : entry->actions)
        if (candidate.word != nullptr && arg == candidate.word) action = &candidate;
      if (action == nullptr)
        return usage_error(
            topic, topic + " needs " + action_words(*entry) + ", not '" + std::string(arg) + "'");
    } else {
      settings.items.push_back(argv[i]);
    }
  }
  if (action == nullptr) return usage_error(topic, topic + " needs " + action_words(*entry));
  settings.command = action->command;
  if (const std::string problem = uts46.problem(); !problem.empty())
    return usage_error(topic, problem);
  settings.uts46 = uts46.chosen();
  settings.uts46_flags = uts46.flags();
  if ((entry->options & profile_option) != 0) {
    if (settings.profile == nullptr) return usage_error(topic, "prep needs --profile NAME");
    if (!is_profile_name(settings.profile))
      return usage_error(topic, "unknown profile '" + std::string(settings.profile) +
                                    "' (profiles: " + profile_names() + ")");
  }
  return parsed;
}

}  // namespace xnprep::cli
