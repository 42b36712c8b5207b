// SPDX-License-Identifier: MIT
// A C++ program built against an installed xnprep through its C++ interface; fails unless
// every result is the expected one.
#include <iostream>
#include <string>

#include <xnprep/xnprep.hpp>

int main() {
  const auto ascii = xnprep::to_ascii("b\u00fccher.example");
  if (!ascii) {
    std::cerr << ascii.error().name() << ": " << ascii.error().message() << "\n";
    return 1;
  }
  const auto unicode = xnprep::to_unicode(*ascii);
  const auto prepared = xnprep::prepare("Stra\u00dfe", "Nameprep");
  const auto refused = xnprep::to_ascii("a..b");
  std::cout << *ascii << " " << unicode.value_or("?") << " " << prepared.value_or("?") << " "
            << (refused ? "?" : refused.error().name()) << "\n";

  const bool ok = *ascii == "xn--bcher-kva.example" && unicode &&
                  *unicode == "b\u00fccher.example" && prepared && *prepared == "strasse" &&
                  !refused && refused.error().code() == IDNA_INVALID_LENGTH &&
                  xnprep::version_at_least(STRINGPREP_VERSION);
  return ok ? 0 : 1;
}
