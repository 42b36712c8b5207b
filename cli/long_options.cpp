// SPDX-License-Identifier: MIT
#include "long_options.hpp"

#include <vector>

namespace xnprep::cli {

std::optional<LongOption> match_long_option(std::string_view arg,
                                            std::span<const std::string_view> names,
                                            std::string &problem) {
  if (!arg.starts_with("--")) return std::nullopt;
  LongOption option;
  const std::size_t equals = arg.find('=');
  if (equals != std::string_view::npos) {
    // The name ends at the first '=', so "--profile=a=b" keeps "a=b" as the value, and a trailing
    // '=' gives an empty value rather than none.
    option.value = arg.substr(equals + 1);
    arg = arg.substr(0, equals);
  }
  if (arg == "--") return std::nullopt;  // no name at all
  std::vector<std::string_view> candidates;
  for (const std::string_view name : names) {
    // An exact name returns at once even when it also abbreviates longer names, so a name that is
    // a prefix of another is never ambiguous.
    if (name == arg) {
      option.name = name;
      return option;
    }
    if (name.starts_with(arg)) candidates.push_back(name);
  }
  if (candidates.size() == 1) {
    option.name = candidates[0];
    return option;
  }
  // With no candidates, problem is left as it was; only several candidates write it.
  if (candidates.size() > 1) {
    problem = "option '" + std::string(arg) + "' is ambiguous; possibilities:";
    for (const std::string_view name : candidates) problem += " '" + std::string(name) + "'";
  }
  return std::nullopt;
}

}  // namespace xnprep::cli
