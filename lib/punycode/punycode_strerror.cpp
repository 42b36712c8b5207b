// The messages of the Punycode result codes.
#include <xnprep/punycode.h>

extern "C" {

const char *punycode_strerror(int rc) {
  switch (rc) {
    case PUNYCODE_SUCCESS:
      return "Success";
    case PUNYCODE_BAD_INPUT:
      return "Invalid input";
    case PUNYCODE_BIG_OUTPUT:
      return "Output would exceed the buffer space provided";
    case PUNYCODE_OVERFLOW:
      return "String size limit exceeded";
    default:
      return "Unknown error";
  }
}

}  // extern "C"
