// Preparation by profile name into a newly allocated result.
#include <cstddef>
#include <cstring>

#include <xnprep/stringprep.h>

#include "stringprep_utf8.hpp"
#include "support.hpp"

namespace {

const stringprep_profile_step *find_profile(const char *name) {
  for (const stringprep_profile_entry *entry = stringprep_profiles; entry->name != nullptr;
       ++entry) {
    if (std::strcmp(entry->name, name) == 0) return entry->steps;
  }
  return nullptr;
}

}  // namespace

// The result block is the prepared string as the engine's UTF-8 entry point would write it
// into a buffer with enough room, without preparing the string once per attempted size.
extern "C" stringprep_rc stringprep_profile(const char *in, char **out, const char *profile,
                                            int flags) {
  const stringprep_profile_step *steps = find_profile(profile);
  if (steps == nullptr) return STRINGPREP_UNKNOWN_PROFILE;
  xnprep::MallocPtr<char> prepared;
  std::size_t length = 0;
  const stringprep_rc rc = xnprep::prepare_utf8(in, flags, steps, prepared, length);
  if (rc == STRINGPREP_OK) *out = prepared.release();
  return rc;
}
