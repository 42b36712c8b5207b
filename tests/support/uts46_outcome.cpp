// SPDX-License-Identifier: MIT
// The library's UTS #46 ToASCII and ToUnicode as outcomes of the peer comparisons.
#include "uts46_outcome.hpp"

#include <xnprep/uts46.h>

#include <cstdlib>
#include <stdexcept>

namespace xnprep_test {

namespace {

using Uts46Function = int (*)(const char *, std::size_t, char **, int, std::uint64_t *);

// Both success and XNPREP_UTS46_ERRORS_RECORDED give an outcome, passed only on success and
// carrying the recorded bits either way; any other return code means the call itself failed, and
// it is thrown with the name and the library's message.
Uts46Outcome ours(Uts46Function function, const CodePoints &name, int flags) {
  const std::string input = utf8_of(name);
  char *output = nullptr;
  std::uint64_t errors = 0;
  const int rc = function(input.data(), input.size(), &output, flags, &errors);
  if (rc != XNPREP_UTS46_SUCCESS && rc != XNPREP_UTS46_ERRORS_RECORDED)
    throw std::runtime_error(std::string("UTS #46 processing of ") + describe(name) + ": " +
                             xnprep_uts46_strerror(rc));
  Uts46Outcome outcome{rc == XNPREP_UTS46_SUCCESS, {}, errors};
  // ToUnicode's output may hold U+0000; the terminator then cuts it short.
  if (output != nullptr) outcome.value = code_points_of(output);
  // The library's output block is released once its text is copied; when no output came back, free
  // of a null pointer does nothing.
  std::free(output);
  return outcome;
}

}  // namespace

Uts46Outcome ours_to_ascii(const CodePoints &name, int flags) {
  return ours(xnprep_uts46_to_ascii, name, flags);
}

Uts46Outcome ours_to_unicode(const CodePoints &name, int flags) {
  return ours(xnprep_uts46_to_unicode, name, flags);
}

// Walks the 64 bits from the lowest, so names come out in bit order; a bit the library cannot name
// shows as "?", and an empty set gives "[]".
std::string status_codes(std::uint64_t errors) {
  std::string out;
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t code = std::uint64_t{1} << bit;
    if ((errors & code) == 0) continue;
    const char *name = xnprep_uts46_error_name(code);
    out += (out.empty() ? "" : ", ") + std::string(name != nullptr ? name : "?");
  }
  return "[" + out + "]";
}

}  // namespace xnprep_test
