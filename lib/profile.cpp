// Preparation by profile name into a newly allocated result.
#include <cstdlib>
#include <cstring>
#include <limits>

#include <xnprep/stringprep.h>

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

// The UTF-8 result may be longer than the input: retry with room that grows by an increment
// that doubles with each attempt.
extern "C" stringprep_rc stringprep_profile(const char *in, char **out, const char *profile,
                                            int flags) {
  const stringprep_profile_step *steps = find_profile(profile);
  if (steps == nullptr) return STRINGPREP_UNKNOWN_PROFILE;
  const std::size_t input_size = std::strlen(in) + 1;
  std::size_t size = input_size;
  std::size_t extra = size / 10 + 1;
  xnprep::MallocPtr<char> buffer;
  stringprep_rc rc;
  do {
    buffer.reset();
    buffer.reset(static_cast<char *>(std::malloc(size)));
    if (!buffer) return STRINGPREP_MALLOC_ERROR;
    std::memcpy(buffer.get(), in, input_size);
    rc = stringprep(buffer.get(), size, flags, steps);
    constexpr std::size_t max_size = std::numeric_limits<std::size_t>::max();
    if (rc == STRINGPREP_TOO_SMALL_BUFFER && (extra > max_size - size || extra > max_size / 2))
      return STRINGPREP_MALLOC_ERROR;
    size += extra;
    extra *= 2;
  } while (rc == STRINGPREP_TOO_SMALL_BUFFER);
  if (rc == STRINGPREP_OK) *out = buffer.release();
  return rc;
}
