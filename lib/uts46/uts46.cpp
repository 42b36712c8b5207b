// The public UTS #46 functions: ToASCII (section 4.2) and ToUnicode (section 4.3) of UTF-8
// names, the data version, and the names of the status codes.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <xnprep/punycode.h>
#include <xnprep/uts46.h>

#include "support/code_messages.hpp"
#include "support/small_buffer.hpp"
#include "support/support.hpp"
#include "unicode/current_unicode.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/tables/idna_mapping_tables.hpp"
#include "uts46/uts46_processing.hpp"

namespace xnprep::uts46 {

namespace {

constexpr std::size_t max_name_length = 253;
constexpr std::size_t max_label_length = 63;

// The processed name of UTF-8 input, or the result code that refused it.
int process_utf8(const char *input, std::size_t length, int flags, ProcessedName &name) {
  CodePointBuffer code_points;
  switch (append_decoded({input, length}, code_points)) {
    case Utf8Result::ill_formed:
      return XNPREP_UTS46_INVALID_UTF8;
    case Utf8Result::no_memory:
      return XNPREP_UTS46_MALLOC_ERROR;
    case Utf8Result::ok:
      break;
  }
  if (!process({code_points.data(), code_points.size()}, flags, name))
    return XNPREP_UTS46_MALLOC_ERROR;
  return XNPREP_UTS46_SUCCESS;
}

// Appends "xn--" and the Punycode of a label: failed when the encoder refuses it (a delta
// beyond 32 bits).
enum class Encoded { ok, failed, no_memory };

Encoded append_ace_label(std::span<const std::uint32_t> label, ByteBuffer &out) {
  // A delta below 2**32 takes at most 11 digits, each but the last dividing it by 10 or
  // more; the delimiter takes one byte more.
  const std::size_t room = 4 + 1 + 11 * label.size();
  const std::size_t start = out.size();
  if (!out.resize(start + room)) return Encoded::no_memory;
  std::memcpy(out.data() + start, "xn--", 4);
  std::size_t written = room - 4;
  const punycode_status status =
      punycode_encode(label.size(), label.data(), nullptr, &written, out.data() + start + 4);
  if (status != PUNYCODE_SUCCESS) {
    out.resize(start);
    return Encoded::failed;
  }
  out.resize(start + 4 + written);
  return Encoded::ok;
}

// ToASCII steps 3 and 4: the labels in ASCII, and their lengths.
int to_ascii_text(const ProcessedName &name, int flags, ByteBuffer &out, ErrorSet &errors) {
  for (std::size_t i = 0; i < name.labels.size(); ++i) {
    if (i > 0 && !out.push_back('.')) return XNPREP_UTS46_MALLOC_ERROR;
    const ConvertedLabel &label = name.labels[i];
    const std::span<const std::uint32_t> text{name.text.data() + label.begin,
                                              label.end - label.begin};
    const std::size_t start = out.size();
    bool ascii = true;
    for (const std::uint32_t c : text) ascii = ascii && c < 0x80;
    if (ascii) {
      if (!out.reserve(out.size() + text.size())) return XNPREP_UTS46_MALLOC_ERROR;
      for (const std::uint32_t c : text) out.push_back_unchecked(static_cast<char>(c));
    } else {
      switch (append_ace_label(text, out)) {
        case Encoded::ok:
          break;
        case Encoded::failed:
          errors |= XNPREP_UTS46_ERROR_A3;
          break;
        case Encoded::no_memory:
          return XNPREP_UTS46_MALLOC_ERROR;
      }
    }
    const std::size_t length = out.size() - start;
    if ((flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) != 0 && (length == 0 || length > max_label_length))
      errors |= XNPREP_UTS46_ERROR_A4_2;
  }
  if ((flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) != 0) {
    std::size_t length = out.size();
    if (name.labels.size() > 1 && length > 0 && out[length - 1] == '.') --length;
    if (length == 0 || length > max_name_length) errors |= XNPREP_UTS46_ERROR_A4_1;
  }
  return XNPREP_UTS46_SUCCESS;
}

}  // namespace

}  // namespace xnprep::uts46

using namespace xnprep;
using namespace xnprep::uts46;

extern "C" {

int xnprep_uts46_to_ascii(const char *input, size_t length, char **output, int flags,
                          uint64_t *errors) {
  *output = nullptr;
  if (errors != nullptr) *errors = 0;
  ProcessedName name;
  int rc = process_utf8(input, length, flags, name);
  if (rc != XNPREP_UTS46_SUCCESS) return rc;
  // An empty label is a length error here, and only with VerifyDnsLength.
  ErrorSet found = name.errors & ~ErrorSet{XNPREP_UTS46_ERROR_X4_2};
  ByteBuffer ascii;
  rc = to_ascii_text(name, flags, ascii, found);
  if (rc != XNPREP_UTS46_SUCCESS) return rc;
  if (errors != nullptr) *errors = found;
  if (found != 0) return XNPREP_UTS46_ERRORS_RECORDED;
  *output = copy_with_terminator(ascii.data(), ascii.size());
  return *output != nullptr ? XNPREP_UTS46_SUCCESS : XNPREP_UTS46_MALLOC_ERROR;
}

int xnprep_uts46_to_unicode(const char *input, size_t length, char **output, int flags,
                            uint64_t *errors) {
  *output = nullptr;
  if (errors != nullptr) *errors = 0;
  ProcessedName name;
  const int rc = process_utf8(input, length, flags & ~XNPREP_UTS46_VERIFY_DNS_LENGTH, name);
  if (rc != XNPREP_UTS46_SUCCESS) return rc;
  ByteBuffer utf8;
  if (!append_encoded({name.text.data(), name.text.size()}, utf8)) return XNPREP_UTS46_MALLOC_ERROR;
  *output = copy_with_terminator(utf8.data(), utf8.size());
  if (*output == nullptr) return XNPREP_UTS46_MALLOC_ERROR;
  if (errors != nullptr) *errors = name.errors;
  return name.errors != 0 ? XNPREP_UTS46_ERRORS_RECORDED : XNPREP_UTS46_SUCCESS;
}

const char *xnprep_uts46_unicode_version(void) {
  static_assert(std::string_view{current_unicode::version} == idna_data_version,
                "the Unicode data and the IDNA data must be of one version");
  return idna_data_version;
}

const char *xnprep_uts46_error_name(uint64_t error_bit) {
#define XNPREP_NAME_OF_BIT(name, bit) \
  if (error_bit == UINT64_C(1) << (bit)) return #name;
  XNPREP_UTS46_STATUS_CODES(XNPREP_NAME_OF_BIT)
#undef XNPREP_NAME_OF_BIT
  return nullptr;
}

const char *xnprep_uts46_strerror(int rc) {
  switch (rc) { XNPREP_UTS46_CODES(XNPREP_MESSAGE_CASE) }
  return unknown_code_message;
}

}  // extern "C"
