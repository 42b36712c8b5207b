// SPDX-License-Identifier: MIT
// The messages of the Punycode result codes, from the list beside their enum.
#include <xnprep/punycode.h>

#include "support/code_messages.hpp"

extern "C" const char *punycode_strerror(int rc) {
  switch (rc) { XNPREP_PUNYCODE_CODES(XNPREP_MESSAGE_CASE) }
  return xnprep::unknown_code_message;
}
