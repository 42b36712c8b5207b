// SPDX-License-Identifier: MIT
// Long options as GNU tools read them: "--name", "--name=value", and any unambiguous
// abbreviation of a name.
#ifndef XNPREP_CLI_LONG_OPTIONS_HPP
#define XNPREP_CLI_LONG_OPTIONS_HPP

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace xnprep::cli {

struct LongOption {
  std::string_view name;                  // the full name, "--allow-unassigned"
  std::optional<std::string_view> value;  // what followed "=", if anything did
};

// Finds the option that arg ("--allow" or "--profile=Nameprep") names among names (full
// names, "--" included): the name it equals, or else the only name it abbreviates.  Null
// when it names none of them or several; problem then says which, or is left empty when
// arg is not a long option.
std::optional<LongOption> match_long_option(std::string_view arg,
                                            std::span<const std::string_view> names,
                                            std::string &problem);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_LONG_OPTIONS_HPP
