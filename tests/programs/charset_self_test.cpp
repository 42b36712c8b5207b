// SPDX-License-Identifier: MIT
// charset-test: the locale charset is named, and "foo" passes unchanged from the locale
// to UTF-8 and back.  Passes for any CHARSET in which "foo" has its ASCII bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

#include "harness.hpp"

namespace {

const char *shown(const char *text) {
  return text != nullptr ? text : "(null)";
}

// One conversion of "foo": reported under the function's name, then released.
void check_foo(const char *name, char *result) {
  if (result == nullptr || std::strcmp(result, "foo") != 0)
    test_fail("FAIL: %s(\"foo\") == %s\n", name, shown(result));
  if (test_verbose) std::printf("PASS: %s(\"foo\") == %s\n", name, shown(result));
  std::free(result);
}

}  // namespace

void test_run(void) {
  const char *charset = stringprep_locale_charset();
  if (charset == nullptr) test_fail("FAIL: stringprep_locale_charset == NULL\n");
  if (test_verbose) std::printf("PASS: stringprep_locale_charset == %s\n", shown(charset));

  check_foo("stringprep_locale_to_utf8", stringprep_locale_to_utf8("foo"));
  check_foo("stringprep_utf8_to_locale", stringprep_utf8_to_locale("foo"));
}
