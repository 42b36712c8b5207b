// SPDX-License-Identifier: MIT
// What 'xnprep --version' prints.
#ifndef XNPREP_CLI_VERSION_HPP
#define XNPREP_CLI_VERSION_HPP

#include <string>

namespace xnprep::cli {

// The version of the library and tool ("xnprep 1.38") on the first line, then the
// copyright and licence, and the Unicode versions of the data behind each family.
std::string version_text();

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_VERSION_HPP
