// The messages of the Stringprep result codes, from the list beside their enum.
#include <xnprep/stringprep.h>

extern "C" const char *stringprep_strerror(int rc) {
  switch (rc) {
#define XNPREP_TEXT_OF(code, text) \
  case code:                       \
    return text;
    XNPREP_STRINGPREP_CODES(XNPREP_TEXT_OF)
#undef XNPREP_TEXT_OF
  }
  return "Unknown error";
}
