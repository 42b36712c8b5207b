// SPDX-License-Identifier: MIT
// The checks an item passes before it reaches the library.
#ifndef XNPREP_CLI_INPUT_CHECK_HPP
#define XNPREP_CLI_INPUT_CHECK_HPP

#include "conversions.hpp"

namespace xnprep::cli {

// Whether the item can go to the library as it is: it holds no zero byte (the C interface
// would end the text there), no line break (its output would not be one line) and, for
// UTF-8 text, nothing but well-formed UTF-8.  Otherwise records why in outcome.
bool check_item(Item item, bool utf8, Outcome &outcome);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_INPUT_CHECK_HPP
