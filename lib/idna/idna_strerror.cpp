// SPDX-License-Identifier: MIT
// The messages of the IDNA result codes, from the list beside their enum.
#include <xnprep/idna.h>

#include "support/code_messages.hpp"

extern "C" const char *idna_strerror(int rc) {
  switch (rc) { XNPREP_IDNA_CODES(XNPREP_MESSAGE_CASE) }
  return xnprep::unknown_code_message;
}
