// SPDX-License-Identifier: MIT
// stringprep_profile(): preparation by profile name into a newly allocated result.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <xnprep/stringprep.h>

#include "stringprep/stringprep_prepare.hpp"
#include "support/support.hpp"

namespace {

const stringprep_profile_step *find_profile(const char *name) {
  if (name == nullptr) return nullptr;
  for (const stringprep_profile_entry *entry = stringprep_profiles; entry->name != nullptr;
       ++entry) {
    if (std::strcmp(entry->name, name) == 0) return entry->steps;
  }
  return nullptr;
}

}  // namespace

// Prepared with unlimited room, the result is allocated once, at its size.  *out is null
// on any failure.
extern "C" stringprep_rc stringprep_profile(const char *in, char **out, const char *profile,
                                            int flags) {
  *out = nullptr;
  const stringprep_profile_step *steps = find_profile(profile);
  if (steps == nullptr) return STRINGPREP_UNKNOWN_PROFILE;
  if (in == nullptr) return STRINGPREP_ICONV_ERROR;
  const std::string_view input(in);
  xnprep::ByteBuffer buffer;
  bool same;
  const stringprep_rc rc = xnprep::prepare_utf8(input, flags, steps, buffer, &same);
  if (rc != STRINGPREP_OK) return rc;
  const std::string_view prepared = same ? input : std::string_view(buffer.data(), buffer.size());
  *out = xnprep::copy_with_terminator(prepared.data(), prepared.size());
  return *out != nullptr ? STRINGPREP_OK : STRINGPREP_MALLOC_ERROR;
}
