// SPDX-License-Identifier: MIT
// The messages of the Stringprep result codes, from the list beside their enum.
#include <xnprep/stringprep.h>

#include "support/code_messages.hpp"

extern "C" const char *stringprep_strerror(int rc) {
  switch (rc) { XNPREP_STRINGPREP_CODES(XNPREP_MESSAGE_CASE) }
  return xnprep::unknown_code_message;
}
