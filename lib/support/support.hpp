// SPDX-License-Identifier: MIT
// Helpers that every family uses: the errno-preserving release with its RAII owner, and
// comparisons of ASCII text and version texts.
#ifndef XNPREP_LIB_SUPPORT_HPP
#define XNPREP_LIB_SUPPORT_HPP

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace xnprep {

// free() that leaves errno as it was, so that the errno of a failed step survives the
// release of the temporaries around it.
void free_preserving_errno(void *block) noexcept;

struct FreePreservingErrno {
  void operator()(void *block) const noexcept { free_preserving_errno(block); }
};

// Owner of a malloc'ed block; release() hands it on to a caller.
template <typename T>
using MallocPtr = std::unique_ptr<T, FreePreservingErrno>;

// A malloc'ed copy of `count` elements followed by a zero element, in the form callers
// receive results; null when malloc fails.
template <typename T>
T *copy_with_terminator(const T *data, std::size_t count) noexcept {
  auto copy = static_cast<T *>(std::malloc(sizeof(T) * (count + 1)));
  if (copy == nullptr) return nullptr;
  if (count != 0) std::memcpy(copy, data, sizeof(T) * count);
  copy[count] = T{};
  return copy;
}

// strverscmp ordering: digit runs compare as numbers, a run with a leading zero as a
// fraction.  Only ASCII digits count.
int version_compare(const char *s1, const char *s2) noexcept;

// Byte comparisons that fold only "A".."Z"; the result is the difference of the first
// differing folded bytes, taken as unsigned.
int ascii_strcasecmp(const char *s1, const char *s2) noexcept;
int ascii_strncasecmp(const char *s1, const char *s2, std::size_t n) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_SUPPORT_HPP
