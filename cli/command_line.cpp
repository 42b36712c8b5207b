// SPDX-License-Identifier: MIT
#include "command_line.hpp"

#include <charconv>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <xnprep/stringprep.h>

#include "long_options.hpp"
#include "uts46_options.hpp"

namespace xnprep::cli {

namespace {

// Bit flags: a CommandEntry ORs together those its command accepts, and an OptionEntry's group
// names the one bit it needs.
enum Option : unsigned {
  allow_unassigned_option = 1,
  std3_option = 2,
  profile_option = 4,
  locale_option = 8,
  uts46_option = 16,       // --uts46, --whatwg and the options that adjust them
  dns_length_option = 32,  // --no-verify-dns-length, which only ToASCII has
};

// Maps the word that follows a command, if it takes one, to the Command it selects.
struct Action {
  const char *word;  // null for a command that takes none
  Command command;
};

// A command word, the options it takes, and its actions ("punycode encode").
struct CommandEntry {
  const char *word;
  unsigned options;
  // A command with a single action leaves the second slot value-initialized, so its word is null,
  // which action_words and the action loop in parse_command_line test for.
  Action actions[2];
};

// Searched in order by find_command; help also checks its argument against this table, so a
// command missing here cannot be run or asked about.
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

// Compares the string_view against each zero-terminated word and returns null when none matches.
const CommandEntry *find_command(std::string_view word) {
  for (const auto &entry : commands)
    if (word == entry.word) return &entry;
  return nullptr;
}

// Each entry either has one word-less action or only worded ones, so the first slot decides.
bool takes_action_word(const CommandEntry &entry) {
  return entry.actions[0].word != nullptr;
}

// Called only for entries whose first action has a word: "punycode" gives 'encode' or 'decode',
// and "idna2008" gives just 'check'.
std::string action_words(const CommandEntry &entry) {
  std::string words = std::string("'") + entry.actions[0].word + "'";
  if (entry.actions[1].word != nullptr) words += std::string(" or '") + entry.actions[1].word + "'";
  return words;
}

// Walks stringprep_profiles up to its terminating entry, the one with a null name.
bool is_profile_name(const char *name) {
  for (const stringprep_profile_entry *p = stringprep_profiles; p->name != nullptr; ++p)
    if (std::strcmp(p->name, name) == 0) return true;
  return false;
}

// The comma-separated list shown when --profile names an unknown profile.
std::string profile_names() {
  std::string names;
  for (const stringprep_profile_entry *p = stringprep_profiles; p->name != nullptr; ++p) {
    if (!names.empty()) names += ", ";
    names += p->name;
  }
  return names;
}

// The number of threads that --jobs gives, or 0 when it is not a whole number from 1 to
// max_jobs.
unsigned jobs_value(std::string_view text) {
  // from_chars takes no sign or spaces: "8" gives 8, while "8x" stops before the end, "-1" fails
  // to parse and "65536" exceeds max_jobs, so all of these give 0; "0" also gives 0, which the
  // caller likewise rejects.
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs > max_jobs) return 0;
  return jobs;
}

// help_topic names the command whose usage is shown with the message, or "" for the general usage.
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

// Nothing but the action is set.
ParsedCommandLine version() {
  ParsedCommandLine parsed;
  parsed.action = ParsedCommandLine::Action::version;
  return parsed;
}

// A lone "-" is not an option, so it falls through to the action word or the items.
bool is_option(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-';
}

// An option of the table below; the UTS #46 options are Uts46Options' own.
struct OptionEntry {
  std::string_view name;
  char short_name;  // '\0' for none
  unsigned group;   // the bit of Option a command must have, or 0 for every command
  bool takes_value;
};

// --help and --version must stay first, since general_options takes the first two entries.
constexpr OptionEntry command_options[] = {
    {"--help", 'h', 0, false},
    {"--version", '\0', 0, false},
    {"--with-input", 'i', 0, false},
    {"--jobs", 'j', 0, true},
    {"--allow-unassigned", '\0', allow_unassigned_option, false},
    {"--use-std3-ascii-rules", '\0', std3_option, false},
    {"--locale", '\0', locale_option, false},
    {"--profile", '\0', profile_option, true},
};

// Before the command word: --help and --version, the first two.
constexpr std::span<const OptionEntry> general_options(command_options, 2);

// The options of the table that a command with the option bits `options` takes.
std::vector<const OptionEntry *> options_of(std::span<const OptionEntry> table, unsigned options) {
  // With options 0 only group-0 entries pass, which is how general_options yields --help and
  // --version.
  std::vector<const OptionEntry *> entries;
  for (const OptionEntry &entry : table)
    if (entry.group == 0 || (options & entry.group) != 0) entries.push_back(&entry);
  return entries;
}

// The long names of a command's options, its UTS #46 options included.
std::vector<std::string_view> long_names(const std::vector<const OptionEntry *> &entries,
                                         unsigned options) {
  // These are the names that match_long_option matches against; the UTS #46 names come in only for
  // a command with uts46_option, and the DNS-length one only when it also has dns_length_option.
  std::vector<std::string_view> names;
  for (const OptionEntry *entry : entries) names.push_back(entry->name);
  if ((options & uts46_option) != 0)
    Uts46Options::add_names(names, (options & dns_length_option) != 0);
  return names;
}

// A UTS #46 name matched by match_long_option is not in this table, so this returns null for it,
// and read_options treats it as taking no value.
const OptionEntry *find_entry(const std::vector<const OptionEntry *> &entries,
                              std::string_view name) {
  for (const OptionEntry *entry : entries)
    if (entry->name == name) return entry;
  return nullptr;
}

const OptionEntry *find_short(const std::vector<const OptionEntry *> &entries, char c) {
  for (const OptionEntry *entry : entries)
    if (entry->short_name == c) return entry;
  return nullptr;
}

// One option as read from the command line: its full name and, for one that takes it, its
// value (zero-terminated, within argv).
struct ReadOption {
  std::string_view name;
  const char *value = nullptr;
};

// Reads the option at argv[i], a long option or a cluster of short ones ("-ih"), into
// `read`, moving i past a value given as the next argument; a short option that takes a
// value takes the rest of its cluster ("-j4") or else the next argument.  Returns what is
// wrong, or ""; the message of an unknown option ends with `unknown_context` (" for
// to-ascii").
std::string read_options(int argc, char **argv, int &i,
                         const std::vector<const OptionEntry *> &entries,
                         const std::vector<std::string_view> &names,
                         std::string_view unknown_context, std::vector<ReadOption> &read) {
  const std::string_view arg = argv[i];
  if (!arg.starts_with("--")) {
    // k starts at 1 to skip the leading '-'; each letter of the cluster is looked up in turn.
    for (std::size_t k = 1; k < arg.size(); ++k) {
      const char c = arg[k];
      const OptionEntry *entry = find_short(entries, c);
      if (entry == nullptr)
        return "unknown option '-" + std::string(1, c) + "'" + std::string(unknown_context);
      if (!entry->takes_value) {
        read.push_back({entry->name});
        continue;
      }
      // The rest of the cluster is the value: for "-ij4", 'i' is recorded and then 'j' takes "4".
      const char *value = argv[i] + k + 1;
      if (*value == '\0') {
        // "-j" as the last argument has no value to take.
        if (++i == argc) return "option '-" + std::string(1, c) + "' needs an argument";
        value = argv[i];
      }
      read.push_back({entry->name, value});
      // The rest of the cluster was the value, so no more letters are read.
      break;
    }
    return "";
  }
  std::string problem;
  const auto option = match_long_option(arg, names, problem);
  // No match and no message means the name is simply unknown; with a message, it is returned as it
  // stands.
  if (!option && problem.empty())
    return "unknown option '" + std::string(arg) + "'" + std::string(unknown_context);
  if (!option) return problem;
  const OptionEntry *entry = find_entry(entries, option->name);
  const bool takes_value = entry != nullptr && entry->takes_value;
  // For example, "--help=x" is refused, because --help takes no value.
  if (option->value && !takes_value)
    return "option '" + std::string(option->name) + "' doesn't allow an argument";
  const char *value = option->value ? option->value->data() : nullptr;
  if (takes_value && value == nullptr) {
    // "--jobs" as the last argument, with no "=value", has nothing left to take.
    if (++i == argc) return "option '" + std::string(option->name) + "' needs an argument";
    value = argv[i];
  }
  read.push_back({option->name, value});
  return "";
}

}  // namespace

ParsedCommandLine parse_command_line(int argc, char **argv) {
  int i = 1;
  // Before the command word, only --help and --version are known.
  const auto general = options_of(general_options, 0);
  const auto general_names = long_names(general, 0);
  if (i < argc && is_option(argv[i])) {
    std::vector<ReadOption> read;
    if (std::string problem = read_options(argc, argv, i, general, general_names, "", read);
        !problem.empty())
      return usage_error("", problem);
    // Only argv[1] is read; the first option in it decides, and any further arguments are ignored.
    return read.front().name == "--help" ? help("") : version();
  }
  if (i == argc) return usage_error("", "no command given");
  // "help" accepts nothing or exactly one known command after it.
  if (std::string_view(argv[i]) == "help") {
    if (i + 1 == argc) return help("");
    if (i + 2 < argc) return usage_error("", "help takes one command at most");
    if (find_command(argv[i + 1]) == nullptr)
      return usage_error("", "unknown command '" + std::string(argv[i + 1]) + "'");
    return help(argv[i + 1]);
  }
  const CommandEntry *entry = find_command(argv[i]);
  if (entry == nullptr) return usage_error("", "unknown command '" + std::string(argv[i]) + "'");
  const std::string topic = entry->word;
  ++i;

  ParsedCommandLine parsed;
  parsed.help_topic = topic;
  Settings &settings = parsed.settings;
  // Preset for a command with no action word; otherwise the first non-option argument must supply
  // one.
  const Action *action = takes_action_word(*entry) ? nullptr : &entry->actions[0];
  const auto entries = options_of(command_options, entry->options);
  const auto names = long_names(entries, entry->options);
  // Collects the UTS #46 options and is also told of the IDNA2003 ones, and its problem() is
  // consulted once the loop ends.
  Uts46Options uts46;
  bool options_ended = false;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After "--", every argument, even one starting with '-', is taken as an action word or an
    // item.
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && is_option(arg)) {
      std::vector<ReadOption> read;
      if (const std::string problem =
              read_options(argc, argv, i, entries, names, " for " + topic, read);
          !problem.empty())
        return usage_error(topic, problem);
      for (const ReadOption &option : read) {
        // --help or --version ends parsing at once, whatever options came before it.
        if (option.name == "--help") return help(topic);
        if (option.name == "--version") return version();
        if (option.name == "--with-input") {
          settings.with_input = true;
        } else if (option.name == "--allow-unassigned") {
          settings.allow_unassigned = true;
          uts46.note_idna2003_option(option.name.data());
        } else if (option.name == "--use-std3-ascii-rules") {
          settings.use_std3_ascii_rules = true;
          uts46.note_idna2003_option(option.name.data());
        } else if (option.name == "--locale") {
          settings.locale = true;
        } else if (option.name == "--profile") {
          settings.profile = option.value;
        } else if (option.name == "--jobs") {
          // A value that jobs_value refuses comes back as 0, which no valid setting can hold.
          settings.jobs = jobs_value(option.value);
          if (settings.jobs == 0)
            return usage_error(topic, "invalid number of jobs '" + std::string(option.value) +
                                          "' (from 1 to " + std::to_string(max_jobs) + ")");
        } else {
          // entries and names hold only the table options and the UTS #46 ones, so any name not
          // handled above is a UTS #46 option.
          uts46.read(option.name, (entry->options & dns_length_option) != 0);
        }
      }
    } else if (action == nullptr) {
      for (const auto &candidate : entry->actions)
        if (candidate.word != nullptr && arg == candidate.word) action = &candidate;
      if (action == nullptr)
        return usage_error(
            topic, topic + " needs " + action_words(*entry) + ", not '" + std::string(arg) + "'");
    } else {
      // Items keep argv's own pointers, in the order given.
      settings.items.push_back(argv[i]);
    }
  }
  // For example, "punycode" alone gives "punycode needs 'encode' or 'decode'".
  if (action == nullptr) return usage_error(topic, topic + " needs " + action_words(*entry));
  settings.command = action->command;
  // Checked only after every argument has been read.
  if (const std::string problem = uts46.problem(); !problem.empty())
    return usage_error(topic, problem);
  settings.uts46 = uts46.chosen();
  settings.uts46_flags = uts46.flags();
  // Only prep has profile_option; when --profile is given more than once, the last value is the
  // one checked.
  if ((entry->options & profile_option) != 0) {
    if (settings.profile == nullptr) return usage_error(topic, "prep needs --profile NAME");
    if (!is_profile_name(settings.profile))
      return usage_error(topic, "unknown profile '" + std::string(settings.profile) +
                                    "' (profiles: " + profile_names() + ")");
  }
  return parsed;
}

}  // namespace xnprep::cli
