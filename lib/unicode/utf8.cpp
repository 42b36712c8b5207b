// SPDX-License-Identifier: MIT
// Conversion between UTF-8 and UCS-4.  The whole-string conversion from UTF-8 accepts only
// RFC 3629 UTF-8; the one-character codec follows the older six-byte form that covers 31
// bits and is applied inside the library only to text already checked or produced here.
#include "unicode/utf8.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xnprep/stringprep.h>

namespace xnprep {

namespace {

// Decodes the sequence at p, which is known to be complete.
std::uint32_t decode_known(const unsigned char *p) {
  // Reads the sequence length from its first byte alone, so it relies on the caller having checked
  // the bytes already.
  const unsigned char b = p[0];
  if (b < 0x80) return b;
  const std::size_t length = utf8_sequence_length[b];
  // Keeps the first byte's payload bits: 0x7F >> 2 = 0x1F for a two-byte form. Example: C3 A9
  // gives 0x03, then (0x03 << 6) | 0x29 = U+00E9.
  std::uint32_t value = b & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (p[i] & 0x3F);
  return value;
}

}  // namespace

const char *utf8_find_invalid(const char *str, std::size_t count) noexcept {
  auto p = reinterpret_cast<const unsigned char *>(str);
  const auto end = p + count;
  while (p < end) {
    // A byte below 0x80, including zero, counts as a one-byte sequence, so zero bytes never stop
    // the scan.
    const std::size_t length = utf8_well_formed_length(p, static_cast<std::size_t>(end - p));
    if (length == 0) return reinterpret_cast<const char *>(p);
    p += length;
  }
  return nullptr;
}

Utf8Form utf8_form_of(const std::uint32_t *text, std::size_t max_length) noexcept {
  Utf8Form form;
  // Stops at the first zero or after max_length values, so form.length is the count before the
  // terminator.
  for (; form.length < max_length && text[form.length] != 0; ++form.length) {
    const std::uint32_t c = text[form.length];
    // Values of 32 bits cannot be written even in the six-byte form, so they are refused before
    // their bytes are counted.
    if (c >= 0x80000000) {
      form.refusal = Utf8Form::wide_value;
      return form;
    }
    form.bytes += utf8_form_length(c);
    // The total is checked after each addition, so on refusal length points at the value that
    // pushed it over.
    if (form.bytes > max_utf8_bytes) {
      form.refusal = Utf8Form::too_long;
      return form;
    }
    // Once a surrogate or a value beyond U+10FFFF is seen, unicode stays false for the rest of the
    // text.
    form.unicode = form.unicode && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
  }
  return form;
}

}  // namespace xnprep

using namespace xnprep;

extern "C" {

std::uint32_t stringprep_utf8_to_unichar(const char *p) {
  auto s = reinterpret_cast<const unsigned char *>(p);
  const unsigned char b = s[0];
  std::size_t length;
  std::uint32_t mask;
  // The first byte's high bits choose the length and the mask of its payload bits. A continuation
  // byte or 0xFE/0xFF as the first byte gives 0xFFFFFFFF.
  if (b < 0x80) {
    length = 1, mask = 0x7F;
  } else if ((b & 0xE0) == 0xC0) {
    length = 2, mask = 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    length = 3, mask = 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    length = 4, mask = 0x07;
  } else if ((b & 0xFC) == 0xF8) {
    length = 5, mask = 0x03;
  } else if ((b & 0xFE) == 0xFC) {
    length = 6, mask = 0x01;
  } else {
    return 0xFFFFFFFF;
  }
  std::uint32_t value = b & mask;
  for (std::size_t i = 1; i < length; ++i) {
    // A zero byte is no continuation byte, so this never reads past a terminator.
    if ((s[i] & 0xC0) != 0x80) return 0xFFFFFFFF;
    value = (value << 6) | (s[i] & 0x3F);
  }
  return value;
}

// With a null outbuf, only the byte count is returned.
int stringprep_unichar_to_utf8(std::uint32_t c, char *outbuf) {
  const std::size_t length = utf8_form_length(c);
  if (outbuf != nullptr) {
    static constexpr unsigned char marker[7] = {0, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    // Fills the bytes from the last one back, six bits each, leaving the leading bits in c.
    // Example: U+00E9 gives A9, then C3 from 0xC0 | 3.
    for (std::size_t i = length - 1; i > 0; --i) {
      outbuf[i] = static_cast<char>(0x80 | (c & 0x3F));
      c >>= 6;
    }
    outbuf[0] = static_cast<char>(marker[length] | c);
  }
  return static_cast<int>(length);
}

std::uint32_t *stringprep_utf8_to_ucs4(const char *str, ssize_t len, size_t *items_written) {
  if (str == nullptr && len != 0) return nullptr;
  // A negative len means the text runs up to its zero terminator.
  const std::size_t checked = len < 0 ? std::strlen(str) : static_cast<std::size_t>(len);
  if (utf8_find_invalid(str, checked) != nullptr) return nullptr;

  const char *const end = str + checked;
  std::size_t count = 0;
  // Counting stops at the first zero byte even when len covers more, because the check above lets
  // zero bytes through.
  for (const char *p = str; p < end && *p != 0; p += utf8_step(p)) ++count;

  auto result = static_cast<std::uint32_t *>(std::malloc(sizeof(std::uint32_t) * (count + 1)));
  if (result == nullptr) return nullptr;
  auto p = reinterpret_cast<const unsigned char *>(str);
  for (std::size_t i = 0; i < count; ++i) {
    // The text has passed utf8_find_invalid, so decode_known can take each sequence as complete.
    result[i] = decode_known(p);
    p += utf8_sequence_length[*p];
  }
  result[count] = 0;
  if (items_written != nullptr) *items_written = count;
  return result;
}

char *stringprep_ucs4_to_utf8(const std::uint32_t *str, ssize_t len, size_t *items_read,
                              size_t *items_written) {
  if (str == nullptr && len != 0) return nullptr;
  // A negative len lets utf8_form_of read up to the first zero.
  const Utf8Form form = utf8_form_of(str, len < 0 ? SIZE_MAX : static_cast<std::size_t>(len));
  if (form.refusal == Utf8Form::wide_value) {
    // items_read gets the place of the refused value.
    if (items_read != nullptr) *items_read = form.length;
    return nullptr;
  }
  // Longer text than a signed 32-bit total can count is refused rather than wrapped.
  if (form.refusal == Utf8Form::too_long) {
    errno = EOVERFLOW;
    return nullptr;
  }
  const std::size_t count = form.length;
  const std::uint64_t total = form.bytes;

  // One byte more than the counted total, for the terminator.
  auto result = static_cast<char *>(std::malloc(total + 1));
  if (result == nullptr) return nullptr;
  char *out = result;
  for (std::size_t i = 0; i < count; ++i) out += stringprep_unichar_to_utf8(str[i], out);
  *out = 0;
  // The byte count excludes the terminator, and items_read counts code points.
  if (items_written != nullptr) *items_written = static_cast<std::size_t>(total);
  if (items_read != nullptr) *items_read = count;
  return result;
}

}  // extern "C"
