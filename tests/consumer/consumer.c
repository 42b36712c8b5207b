/* SPDX-License-Identifier: MIT */
/* A C program built against an installed xnprep: converts a domain name both ways and
   prepares a string, and fails unless every result is the expected one. */
#include <stdio.h>
#include <string.h>

#include <xnprep/xnprep.h>

static int expect(const char *what, const char *got, const char *expected) {
  if (strcmp(got, expected) == 0) return 1;
  fprintf(stderr, "%s: got \"%s\", expected \"%s\"\n", what, got, expected);
  return 0;
}

int main(void) {
  /* The installed header and the library it runs with are one version. */
  int ok = expect("stringprep_check_version", stringprep_check_version(NULL), STRINGPREP_VERSION);

  char *ascii = NULL;
  int rc = idna_to_ascii_8z(
      "b\xC3\xBC"
      "cher.example",
      &ascii, 0);
  if (rc != IDNA_SUCCESS) {
    fprintf(stderr, "idna_to_ascii_8z: %s\n", idna_strerror(rc));
    return 1;
  }
  ok &= expect("idna_to_ascii_8z", ascii, "xn--bcher-kva.example");

  char *unicode = NULL;
  rc = idna_to_unicode_8z8z(ascii, &unicode, 0);
  if (rc != IDNA_SUCCESS) {
    fprintf(stderr, "idna_to_unicode_8z8z: %s\n", idna_strerror(rc));
    idna_free(ascii);
    return 1;
  }
  ok &= expect("idna_to_unicode_8z8z", unicode,
               "b\xC3\xBC"
               "cher.example");
  printf("%s %s\n", ascii, unicode);
  idna_free(ascii);
  idna_free(unicode);

  char *prepared = NULL;
  rc = stringprep_profile(
      "Stra\xC3\x9F"
      "e",
      &prepared, "Nameprep", 0);
  if (rc != STRINGPREP_OK) {
    fprintf(stderr, "stringprep_profile: %s\n", stringprep_strerror(rc));
    return 1;
  }
  ok &= expect("stringprep_profile", prepared, "strasse");
  idna_free(prepared);

  ok &= idna_to_ascii_8z("a..b", &ascii, 0) == IDNA_INVALID_LENGTH;
  return ok ? 0 : 1;
}
