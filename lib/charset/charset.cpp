// SPDX-License-Identifier: MIT
// The locale's character set, as the CHARSET variable names it, and conversions of
// zero-terminated strings between character sets through iconv.
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

#include "support/support.hpp"

namespace xnprep {
namespace {

constexpr auto iconv_failed = static_cast<std::size_t>(-1);

// A copy of the zero-terminated str, or null with errno ENOMEM.
char *copy_string(const char *str) {
  char *const copy = copy_with_terminator(str, std::strlen(str));
  if (copy == nullptr) errno = ENOMEM;
  return copy;
}

// The output of one iconv conversion: it always holds back one byte for the terminator
// and doubles when iconv runs out of room.
class IconvOutput {
 public:
  // Room for four output bytes per input byte, unless that would not fit 32 bits.
  explicit IconvOutput(std::size_t input_length)
      : capacity_((input_length <= 0xFFFFFFFF / 4 ? 4 * input_length : input_length) + 1),
        block_(static_cast<char *>(std::malloc(capacity_))),
        position_(block_.get()),
        room_(capacity_ - 1) {}

  bool allocated() const { return block_ != nullptr; }
  char **position() { return &position_; }
  std::size_t *room() { return &room_; }

  // Doubles the capacity, keeping what has been written; false with errno ENOMEM.
  bool grow() {
    const std::size_t written = capacity_ - 1 - room_;
    const std::size_t capacity = capacity_ * 2;
    // Not reached in practice: the doubling overflows only after a block of more than half
    // the address space was allocated; the check keeps the arithmetic honest all the same.
    if (capacity <= capacity_) {
      errno = ENOMEM;
      return false;
    }
    auto *grown = static_cast<char *>(std::realloc(block_.get(), capacity));
    if (grown == nullptr) {
      errno = ENOMEM;
      return false;
    }
    (void)block_.release();
    block_.reset(grown);
    capacity_ = capacity;
    position_ = grown + written;
    room_ = capacity - 1 - written;
    return true;
  }

  // Terminates the output with one zero byte and hands the block over, trimmed to size
  // when the allocator allows.
  char *finish() {
    *position_ = '\0';
    const std::size_t length = capacity_ - room_;  // the terminator's byte was held back
    if (length < capacity_) {
      if (auto *trimmed = static_cast<char *>(std::realloc(block_.get(), length))) {
        (void)block_.release();
        block_.reset(trimmed);
      }
    }
    return block_.release();
  }

 private:
  std::size_t capacity_;
  MallocPtr<char> block_;
  char *position_;
  std::size_t room_;
};

// Converts str with an open descriptor.  An incomplete sequence at the end of the input
// is dropped; any other iconv failure, or no memory, gives null with errno set.
char *convert_with_descriptor(const char *str, iconv_t descriptor) {
  std::size_t input_left = std::strlen(str);
  IconvOutput output(input_left);
  if (!output.allocated()) {
    errno = ENOMEM;
    return nullptr;
  }

  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char *input = const_cast<char *>(str);  // iconv's interface is not const-correct
  while (iconv(descriptor, &input, &input_left, output.position(), output.room()) == iconv_failed) {
    if (errno == EINVAL) break;
    if (errno != E2BIG || !output.grow()) return nullptr;
  }
  // The sequence that returns a stateful target to its initial shift state.
  while (iconv(descriptor, nullptr, nullptr, output.position(), output.room()) == iconv_failed) {
    if (errno != E2BIG || !output.grow()) return nullptr;
  }
  return output.finish();
}

// Converts str from source_charset to target_charset.  Equal names (ignoring ASCII case)
// and the empty string need no iconv at all: the input is copied unchecked.
char *convert_between_charsets(const char *str, const char *source_charset,
                               const char *target_charset) {
  if (*str == '\0' || ascii_strcasecmp(source_charset, target_charset) == 0)
    return copy_string(str);

  const iconv_t descriptor = iconv_open(target_charset, source_charset);
  if (descriptor == reinterpret_cast<iconv_t>(-1)) return nullptr;

  MallocPtr<char> result(convert_with_descriptor(str, descriptor));
  if (result == nullptr) {
    const int saved = errno;
    iconv_close(descriptor);
    errno = saved;
    return nullptr;
  }
  if (iconv_close(descriptor) < 0) return nullptr;  // result released, errno kept
  return result.release();
}

}  // namespace
}  // namespace xnprep

extern "C" {

const char *stringprep_locale_charset(void) {
  const char *charset = std::getenv("CHARSET");
  return charset != nullptr && *charset != '\0' ? charset : "ASCII";
}

char *stringprep_convert(const char *str, const char *to_codeset, const char *from_codeset) {
  if (str == nullptr || to_codeset == nullptr || from_codeset == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  return xnprep::convert_between_charsets(str, from_codeset, to_codeset);
}

char *stringprep_locale_to_utf8(const char *str) {
  return stringprep_convert(str, "UTF-8", stringprep_locale_charset());
}

char *stringprep_utf8_to_locale(const char *str) {
  return stringprep_convert(str, stringprep_locale_charset(), "UTF-8");
}

}  // extern "C"
