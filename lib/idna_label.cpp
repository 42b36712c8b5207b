// ToASCII and ToUnicode of one label (RFC 3490 sections 4.1 and 4.2): Nameprep through the
// Stringprep engine, the STD3 host-name rules, and Punycode behind the ACE prefix.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

#include <xnprep/idna.h>
#include <xnprep/punycode.h>
#include <xnprep/stringprep.h>

#include "support.hpp"

namespace xnprep {
namespace {

constexpr char ace_prefix[] = "xn--";
constexpr std::size_t ace_prefix_length = 4;
constexpr std::size_t max_label_length = 63;
// The Punycode part of an ACE label: what the 63 characters leave after the prefix.
constexpr std::size_t max_punycode_length = max_label_length - ace_prefix_length;

int nameprep_flags(int idna_flags) {
  return (idna_flags & IDNA_ALLOW_UNASSIGNED) ? 0 : STRINGPREP_NO_UNASSIGNED;
}

// Code points that STD3 host names may not contain: everything but letters, digits and
// hyphen-minus in the ASCII range.  Non-ASCII code points pass.
bool is_std3_non_ldh(std::uint32_t c) {
  return c <= 0x2C || c == 0x2E || c == 0x2F || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7F);
}

// Nameprep of a label given as UTF-8 in a malloc'ed block of `size` bytes.  The block is
// grown as Stringprep asks for room: size_for_attempt(k) gives the size of attempt k.
template <typename NextSize>
stringprep_rc nameprep_in_place(MallocPtr<char> &buffer, std::size_t size, int flags,
                                NextSize next_size) {
  for (;;) {
    auto grown = static_cast<char *>(std::realloc(buffer.get(), size));
    if (grown == nullptr) return STRINGPREP_MALLOC_ERROR;
    buffer.release();
    buffer.reset(grown);
    const stringprep_rc rc = stringprep(buffer.get(), size, flags, stringprep_nameprep);
    if (rc != STRINGPREP_TOO_SMALL_BUFFER) return rc;
    if (!next_size(size)) return STRINGPREP_MALLOC_ERROR;
  }
}

// The label after Nameprep, as a zero-terminated sequence.  ASCII labels are used as
// they stand; others are prepared into `prepared`.
idna_rc prepare_label(std::span<const std::uint32_t> label, int flags,
                      MallocPtr<std::uint32_t> &prepared, const std::uint32_t *&working,
                      std::size_t &working_length) {
  bool ascii = true;
  for (const std::uint32_t c : label) ascii = ascii && c <= 0x7F;
  if (ascii) {
    // A zero code point ends the label.
    working = label.data();
    working_length = 0;
    while (working_length < label.size() && label[working_length] != 0) ++working_length;
    return IDNA_SUCCESS;
  }

  MallocPtr<char> utf8(
      stringprep_ucs4_to_utf8(label.data(), static_cast<ssize_t>(label.size()), nullptr, nullptr));
  if (!utf8) return IDNA_MALLOC_ERROR;
  const std::size_t length = std::strlen(utf8.get());
  // Room grows from twice the label plus ten bytes, doubling (plus ten) per retry.
  if (length > (SIZE_MAX - 10) / 2) return IDNA_MALLOC_ERROR;
  const stringprep_rc rc =
      nameprep_in_place(utf8, 2 * length + 10, nameprep_flags(flags), [](std::size_t &size) {
        if (size > (SIZE_MAX - 10) / 2) return false;
        size = 2 * size + 10;
        return true;
      });
  if (rc == STRINGPREP_MALLOC_ERROR) return IDNA_MALLOC_ERROR;
  if (rc != STRINGPREP_OK) return IDNA_STRINGPREP_ERROR;

  std::size_t count = 0;
  prepared.reset(stringprep_utf8_to_ucs4(utf8.get(), -1, &count));
  if (!prepared) return IDNA_MALLOC_ERROR;
  working = prepared.get();
  working_length = count;
  return IDNA_SUCCESS;
}

idna_rc to_ascii(std::span<const std::uint32_t> input, char *out, int flags) {
  MallocPtr<std::uint32_t> prepared;
  const std::uint32_t *label = nullptr;
  std::size_t length = 0;
  if (const idna_rc rc = prepare_label(input, flags, prepared, label, length); rc != IDNA_SUCCESS)
    return rc;

  if (flags & IDNA_USE_STD3_ASCII_RULES) {
    for (std::size_t i = 0; i < length; ++i)
      if (is_std3_non_ldh(label[i])) return IDNA_CONTAINS_NON_LDH;
    if (length > 0 && (label[0] == 0x2D || label[length - 1] == 0x2D)) return IDNA_CONTAINS_MINUS;
  }

  bool ascii = true;
  for (std::size_t i = 0; i < length; ++i) {
    ascii = ascii && label[i] <= 0x7F;
    if (i <= max_label_length) out[i] = static_cast<char>(label[i] & 0xFF);
  }
  if (length > max_label_length) return IDNA_INVALID_LENGTH;
  out[length] = 0;

  if (!ascii) {
    // An ACE prefix already in place would make the label decode as something else.
    if (length >= ace_prefix_length && label[0] == 'x' && label[1] == 'n' && label[2] == '-' &&
        label[3] == '-')
      return IDNA_CONTAINS_ACE_PREFIX;
    std::size_t encoded = max_punycode_length;
    if (punycode_encode(length, label, nullptr, &encoded, out + ace_prefix_length) !=
        PUNYCODE_SUCCESS)
      return IDNA_PUNYCODE_ERROR;
    out[ace_prefix_length + encoded] = 0;
    std::memcpy(out, ace_prefix, ace_prefix_length);
  }

  return out[0] == 0 ? IDNA_INVALID_LENGTH : IDNA_SUCCESS;
}

// ToUnicode of a label given as UTF-8 in a malloc'ed block, which it takes over.
idna_rc to_unicode(MallocPtr<char> label, std::uint32_t *out, std::size_t *outlen, int flags) {
  const std::size_t size = std::strlen(label.get()) + 1;

  bool ascii = true;
  for (const char *p = label.get(); *p != 0; ++p)
    ascii = ascii && static_cast<unsigned char>(*p) < 0x80;
  if (!ascii) {
    // Room grows from the exact size by a tenth plus one, the increment doubling.
    std::size_t step = size / 10 + 1;
    const stringprep_rc rc =
        nameprep_in_place(label, size, nameprep_flags(flags), [&step](std::size_t &attempt) {
          if (attempt > SIZE_MAX - step || step > SIZE_MAX / 2) return false;
          attempt += step;
          step *= 2;
          return true;
        });
    if (rc == STRINGPREP_MALLOC_ERROR) return IDNA_MALLOC_ERROR;
    if (rc != STRINGPREP_OK) return IDNA_STRINGPREP_ERROR;
  }

  if (ascii_strncasecmp(label.get(), ace_prefix, ace_prefix_length) != 0) return IDNA_NO_ACE_PREFIX;
  const char *encoded = label.get() + ace_prefix_length;

  // One code point of the output is kept for the terminator; without it nothing fits.
  if (*outlen == 0) return IDNA_PUNYCODE_ERROR;
  std::size_t decoded = *outlen - 1;
  if (punycode_decode(std::strlen(encoded), encoded, &decoded, out, nullptr) != PUNYCODE_SUCCESS)
    return IDNA_PUNYCODE_ERROR;
  out[decoded] = 0;
  *outlen = decoded;

  // The label must come back unchanged through ToASCII, ignoring ASCII case.
  char round_trip[max_label_length + 1];
  if (const idna_rc rc = to_ascii({out, decoded}, round_trip, flags); rc != IDNA_SUCCESS) return rc;
  if (ascii_strcasecmp(round_trip, label.get()) != 0) return IDNA_ROUNDTRIP_VERIFY_ERROR;
  return IDNA_SUCCESS;
}

}  // namespace
}  // namespace xnprep

using namespace xnprep;

extern "C" {

idna_rc idna_to_ascii_4i(const std::uint32_t *in, size_t inlen, char *out, int flags) {
  return to_ascii({in, inlen}, out, flags);
}

idna_rc idna_to_unicode_44i(const std::uint32_t *in, size_t inlen, std::uint32_t *out,
                            size_t *outlen, int flags) {
  const std::size_t capacity = *outlen;
  MallocPtr<char> utf8(stringprep_ucs4_to_utf8(in, static_cast<ssize_t>(inlen), nullptr, nullptr));
  const idna_rc rc = utf8 ? to_unicode(std::move(utf8), out, outlen, flags) : IDNA_MALLOC_ERROR;
  if (rc != IDNA_SUCCESS) {
    // A label that cannot be converted is handed back as it came (RFC 3490 section 4.2).
    // An empty label may come without storage: copy_n reads nothing then.
    std::copy_n(in, std::min(inlen, capacity), out);
    *outlen = inlen;
  }
  return rc;
}

const char *idna_strerror(int rc) {
  switch (rc) {
    case IDNA_SUCCESS:
      return "Success";
    case IDNA_STRINGPREP_ERROR:
      return "String preparation failed";
    case IDNA_PUNYCODE_ERROR:
      return "Punycode failed";
    case IDNA_CONTAINS_NON_LDH:
      return "Non-digit/letter/hyphen in input";
    case IDNA_CONTAINS_MINUS:
      return "Forbidden leading or trailing minus sign ('-')";
    case IDNA_INVALID_LENGTH:
      return "Output would be too large or too small";
    case IDNA_NO_ACE_PREFIX:
      return "Input does not start with ACE prefix ('xn--')";
    case IDNA_ROUNDTRIP_VERIFY_ERROR:
      return "String not idempotent under ToASCII";
    case IDNA_CONTAINS_ACE_PREFIX:
      return "Input already contain ACE prefix ('xn--')";
    case IDNA_ICONV_ERROR:
      return "Character encoding conversion error";
    case IDNA_MALLOC_ERROR:
      return "Cannot allocate memory";
    case IDNA_DLOPEN_ERROR:
      return "System dlopen failed";
    default:
      return "Unknown error";
  }
}

}  // extern "C"
