// SPDX-License-Identifier: MIT
#include "version.hpp"

#include <xnprep/stringprep.h>
#include <xnprep/uts46.h>

namespace xnprep::cli {

// The library version from stringprep_check_version(nullptr) heads the text. The UTS #46 Unicode
// version is asked of the library at run time, while the 3.2.0 line is fixed text.
std::string version_text() {
  return std::string("xnprep ") + ::stringprep_check_version(nullptr) +
         "\n"
         "Copyright (C) The xnprep authors.\n"
         "License: MIT <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n"
         "\n"
         // RFC 3454 and RFC 3491 fix IDNA2003 and Stringprep to Unicode 3.2.0.
         "Unicode 3.2.0 for IDNA2003, Stringprep, NFKC and PR#29.\n"
         "Unicode " +
         ::xnprep_uts46_unicode_version() + " for UTS #46 and the IDNA2008 checks.\n";
}

}  // namespace xnprep::cli
