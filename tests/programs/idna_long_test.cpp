// SPDX-License-Identifier: MIT
// idna-long-test: a name that is one label of 64 characters, one more than a label may
// hold, must be refused with IDNA_INVALID_LENGTH.
#include <cstdlib>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "harness.hpp"

void test_run(void) {
  static const char sixty_four_zeros[] =
      "0000000000000000000000000000000000000000000000000000000000000000";
  std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(sixty_four_zeros, -1, nullptr);
  if (ucs4 == nullptr) {
    test_fail("stringprep_utf8_to_ucs4 failed");
    return;
  }
  char *result = nullptr;
  const int rc = idna_to_ascii_4z(ucs4, &result, 0);
  std::free(ucs4);
  if (rc != IDNA_INVALID_LENGTH) test_fail("idna_to_ascii_4z: %d", rc);
  std::free(result);
}
