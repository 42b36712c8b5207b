// SPDX-License-Identifier: MIT
// The public UTS #46 functions: ToASCII (section 4.2) and ToUnicode (section 4.3) of UTF-8
// names, the data version, and the names of the status codes.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include <xnprep/uts46.h>

#include "support/code_messages.hpp"
#include "support/small_buffer.hpp"
#include "support/support.hpp"
#include "unicode/current_unicode.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/ace_label.hpp"
#include "uts46/ascii_names.hpp"
#include "uts46/label_criteria.hpp"
#include "uts46/tables/idna_mapping_tables.hpp"
#include "uts46/uts46_processing.hpp"

namespace xnprep::uts46 {

namespace {

// The processed name of UTF-8 input, or the result code that refused it.
int process_utf8(const char *input, std::size_t length, int flags, ProcessedName &name) {
  switch (process({input, length}, flags, name)) {
    case Utf8Result::ill_formed:
      return XNPREP_UTS46_INVALID_UTF8;
    case Utf8Result::no_memory:
      return XNPREP_UTS46_MALLOC_ERROR;
    case Utf8Result::ok:
      break;
  }
  return XNPREP_UTS46_SUCCESS;
}

// ToASCII steps 3 and 4: the labels in ASCII, and their lengths.
int to_ascii_text(const ProcessedName &name, int flags, ByteBuffer &out, ErrorSet &errors) {
  const bool verify_lengths = has(flags, XNPREP_UTS46_VERIFY_DNS_LENGTH);
  for (std::size_t i = 0; i < name.labels.size(); ++i) {
    if (i > 0 && !out.push_back('.')) return XNPREP_UTS46_MALLOC_ERROR;
    const std::size_t start = out.size();
    const ConvertedLabel &label = name.labels[i];
    const std::span<const std::uint32_t> text{name.text.data() + label.begin,
                                              label.end - label.begin};
    if (label.ascii) {
      if (!out.resize(start + text.size())) return XNPREP_UTS46_MALLOC_ERROR;
      std::copy(text.begin(), text.end(), out.begin() + start);
    } else {
      switch (append_ace_label(text, out)) {
        case Encoded::ok:
          break;
        case Encoded::failed:
          // The label stays as it is.  A failing ToASCII returns no text, so only its
          // length in code points matters, for the DNS lengths: one byte stands for each.
          errors |= XNPREP_UTS46_ERROR_A3;
          if (!out.reserve(out.size() + text.size())) return XNPREP_UTS46_MALLOC_ERROR;
          for (std::size_t n = 0; n < text.size(); ++n) out.push_back_unchecked('?');
          break;
        case Encoded::no_memory:
          return XNPREP_UTS46_MALLOC_ERROR;
      }
    }
    if (verify_lengths && !dns_label_length_ok(out.size() - start))
      errors |= XNPREP_UTS46_ERROR_A4_2;
  }
  if (verify_lengths && !dns_name_length_ok({out.data(), out.size()}))
    errors |= XNPREP_UTS46_ERROR_A4_1;
  return XNPREP_UTS46_SUCCESS;
}

// The result of an operation on a name whose output `text` and errors are known.
int finish(std::string_view text, ErrorSet errors, Operation operation, char **output,
           uint64_t *errors_out) {
  if (errors_out != nullptr) *errors_out = errors;
  if (errors == 0 || operation == Operation::to_unicode) {
    *output = copy_with_terminator(text.data(), text.size());
    if (*output == nullptr) return XNPREP_UTS46_MALLOC_ERROR;
  }
  return errors != 0 ? XNPREP_UTS46_ERRORS_RECORDED : XNPREP_UTS46_SUCCESS;
}

// An all-ASCII name in its bytes; false when it needs the general processing.
bool ascii_fast_path(const char *input, std::size_t length, int flags, Operation operation,
                     char **output, uint64_t *errors, int &rc) {
  ByteBuffer text, unicode;
  ErrorSet found = 0;
  rc = XNPREP_UTS46_MALLOC_ERROR;
  if (length > SIZE_MAX - 8 || !text.resize(ascii_room(length))) return true;
  std::string_view result{text.data(), length};
  switch (process_ascii_name({input, length}, flags, operation, text.data(), unicode, found)) {
    case AsciiName::beyond:
      return false;
    case AsciiName::no_memory:
      return true;
    case AsciiName::processed_to_unicode:
      result = {unicode.data(), unicode.size()};
      break;
    case AsciiName::processed:
      break;
  }
  rc = finish(result, found, operation, output, errors);
  return true;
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
  if (input == nullptr && length != 0) return XNPREP_UTS46_INVALID_UTF8;
  int rc = XNPREP_UTS46_SUCCESS;
  if (ascii_fast_path(input, length, flags, Operation::to_ascii, output, errors, rc)) return rc;
  ProcessedName name;
  rc = process_utf8(input, length, flags, name);
  if (rc != XNPREP_UTS46_SUCCESS) return rc;
  // An empty label is a length error here, and only with VerifyDnsLength.
  ErrorSet found = name.errors & ~ErrorSet{XNPREP_UTS46_ERROR_X4_2};
  ByteBuffer ascii;
  rc = to_ascii_text(name, flags, ascii, found);
  if (rc != XNPREP_UTS46_SUCCESS) return rc;
  return finish({ascii.data(), ascii.size()}, found, Operation::to_ascii, output, errors);
}

int xnprep_uts46_to_unicode(const char *input, size_t length, char **output, int flags,
                            uint64_t *errors) {
  *output = nullptr;
  if (errors != nullptr) *errors = 0;
  if (input == nullptr && length != 0) return XNPREP_UTS46_INVALID_UTF8;
  flags &= ~XNPREP_UTS46_VERIFY_DNS_LENGTH;
  int rc = XNPREP_UTS46_SUCCESS;
  if (ascii_fast_path(input, length, flags, Operation::to_unicode, output, errors, rc)) return rc;
  ProcessedName name;
  rc = process_utf8(input, length, flags, name);
  if (rc != XNPREP_UTS46_SUCCESS) return rc;
  *output = new_utf8_string({name.text.data(), name.text.size()});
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
