// SPDX-License-Identifier: MIT
// The help texts of xnprep.
#ifndef XNPREP_CLI_HELP_HPP
#define XNPREP_CLI_HELP_HPP

#include <string_view>

namespace xnprep::cli {

// The help of a command word ("to-ascii", "punycode", ...), or the general help for "".
std::string_view help_text(std::string_view topic);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_HELP_HPP
