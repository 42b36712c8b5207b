// The messages of the Punycode result codes, from the list beside their enum.
#include <xnprep/punycode.h>

extern "C" const char *punycode_strerror(int rc) {
  switch (rc) {
#define XNPREP_TEXT_OF(code, text) \
  case code:                       \
    return text;
    XNPREP_PUNYCODE_CODES(XNPREP_TEXT_OF)
#undef XNPREP_TEXT_OF
  }
  return "Unknown error";
}
