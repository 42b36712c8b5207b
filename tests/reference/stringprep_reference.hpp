// SPDX-License-Identifier: MIT
// The UTF-8 entry point of Stringprep and preparation by profile name as retry loops: each
// attempt prepares the whole string again with more room, until stringprep_4i no longer
// runs out of it.  The library prepares once with the room each step needs; it is compared
// with these loops.
#ifndef XNPREP_TESTS_REFERENCE_STRINGPREP_REFERENCE_HPP
#define XNPREP_TESTS_REFERENCE_STRINGPREP_REFERENCE_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

namespace reference {

inline stringprep_rc stringprep(char *in, std::size_t maxlen, int flags,
                                const stringprep_profile_step *profile) {
  std::size_t extra = std::strlen(in) / 10 + 1;
  std::uint32_t *ucs4 = nullptr;
  std::size_t length = 0;
  stringprep_rc rc;
  do {
    std::free(ucs4);
    ucs4 = stringprep_utf8_to_ucs4(in, -1, &length);
    if (ucs4 == nullptr) return STRINGPREP_ICONV_ERROR;
    auto *grown = static_cast<std::uint32_t *>(std::realloc(ucs4, (length + extra) * sizeof *ucs4));
    if (grown == nullptr) {
      std::free(ucs4);
      return STRINGPREP_MALLOC_ERROR;
    }
    ucs4 = grown;
    rc = stringprep_4i(ucs4, &length, length + extra, flags, profile);
    extra *= 2;
  } while (rc == STRINGPREP_TOO_SMALL_BUFFER);
  if (rc != STRINGPREP_OK) {
    std::free(ucs4);
    return rc;
  }
  char *utf8 = stringprep_ucs4_to_utf8(ucs4, static_cast<ssize_t>(length), nullptr, nullptr);
  std::free(ucs4);
  if (utf8 == nullptr) return STRINGPREP_ICONV_ERROR;
  const std::size_t bytes = std::strlen(utf8);
  if (bytes >= maxlen) {
    std::free(utf8);
    return STRINGPREP_TOO_SMALL_BUFFER;
  }
  std::memcpy(in, utf8, bytes + 1);
  std::free(utf8);
  return STRINGPREP_OK;
}

inline stringprep_rc stringprep_profile(const char *in, char **out, const char *name, int flags) {
  const stringprep_profile_entry *entry = stringprep_profiles;
  while (entry->name != nullptr && std::strcmp(entry->name, name) != 0) ++entry;
  if (entry->name == nullptr || entry->steps == nullptr) return STRINGPREP_UNKNOWN_PROFILE;
  std::size_t size = std::strlen(in) + 1;
  std::size_t extra = size / 10 + 1;
  char *buffer = nullptr;
  stringprep_rc rc;
  do {
    std::free(buffer);
    buffer = static_cast<char *>(std::malloc(size));
    if (buffer == nullptr) return STRINGPREP_MALLOC_ERROR;
    std::memcpy(buffer, in, std::strlen(in) + 1);
    rc = reference::stringprep(buffer, size, flags, entry->steps);
    size += extra;
    extra *= 2;
  } while (rc == STRINGPREP_TOO_SMALL_BUFFER);
  if (rc == STRINGPREP_OK) {
    *out = buffer;
  } else {
    std::free(buffer);
  }
  return rc;
}

}  // namespace reference

#endif  // XNPREP_TESTS_REFERENCE_STRINGPREP_REFERENCE_HPP
