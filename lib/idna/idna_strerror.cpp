// The messages of the IDNA result codes, from the list beside their enum.
#include <xnprep/idna.h>

extern "C" const char *idna_strerror(int rc) {
  switch (rc) {
#define XNPREP_TEXT_OF(code, text) \
  case code:                       \
    return text;
    XNPREP_IDNA_CODES(XNPREP_TEXT_OF)
#undef XNPREP_TEXT_OF
  }
  return "Unknown error";
}
