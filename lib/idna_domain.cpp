// Whole domain names: split at the four dots of RFC 3490 section 3.1, convert each label,
// join the results with U+002E.  The UCS-4 functions do the work; the UTF-8 and locale
// variants convert on the way in and out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "support.hpp"

namespace xnprep {
namespace {

constexpr bool is_label_separator(std::uint32_t c) {
  return c == 0x002E || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

const std::uint32_t *label_end(const std::uint32_t *start) {
  while (*start != 0 && !is_label_separator(*start)) ++start;
  return start;
}

char *copy_of(const char *text) {
  const std::size_t size = std::strlen(text) + 1;
  auto copy = static_cast<char *>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// Appends "." and the label to a malloc'ed name of `length` elements (none yet when
// null), keeping it zero-terminated; false when memory runs out (the name is released).
template <typename Char>
bool append_label(MallocPtr<Char> &name, std::size_t &length, const Char *label,
                  std::size_t label_length) {
  const std::size_t separator = name ? 1 : 0;
  auto grown = static_cast<Char *>(
      std::realloc(name.get(), sizeof(Char) * (length + separator + label_length + 1)));
  if (grown == nullptr) {
    name.reset();
    return false;
  }
  name.release();
  name.reset(grown);
  if (separator) grown[length++] = Char('.');
  std::memcpy(grown + length, label, sizeof(Char) * label_length);
  length += label_length;
  grown[length] = 0;
  return true;
}

// Runs `next` on the input converted by `convert`; a conversion that gives nothing is a
// character encoding error.
template <typename Converted, typename Convert, typename Next>
idna_rc with_converted_input(Convert convert, Next next) {
  MallocPtr<Converted> converted(convert());
  if (!converted) return IDNA_ICONV_ERROR;
  return next(converted.get());
}

// Runs `inner` into a result of its own and hands `convert` of it to the caller.
template <typename Intermediate, typename Result, typename Inner, typename Convert>
idna_rc with_converted_output(Result **output, Inner inner, Convert convert) {
  Intermediate *raw = nullptr;
  if (const idna_rc rc = inner(&raw); rc != IDNA_SUCCESS) return rc;
  MallocPtr<Intermediate> intermediate(raw);
  *output = convert(intermediate.get());
  return *output != nullptr ? IDNA_SUCCESS : IDNA_ICONV_ERROR;
}

}  // namespace
}  // namespace xnprep

using namespace xnprep;

extern "C" {

idna_rc idna_to_ascii_4z(const std::uint32_t *input, char **output, int flags) {
  // An empty name and a name that is only a dot (the root) are their own ASCII forms.
  if (input[0] == 0 || (is_label_separator(input[0]) && input[1] == 0)) {
    *output = copy_of(input[0] == 0 ? "" : ".");
    return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
  }

  *output = nullptr;
  MallocPtr<char> name;
  std::size_t length = 0;
  const std::uint32_t *start = input;
  const std::uint32_t *end;
  do {
    end = label_end(start);
    char label[64] = "";
    // A trailing dot leaves an empty last label, which stays empty; any other empty label
    // goes to ToASCII and fails there.
    if (!(*end == 0 && end == start)) {
      const idna_rc rc =
          idna_to_ascii_4i(start, static_cast<std::size_t>(end - start), label, flags);
      if (rc != IDNA_SUCCESS) return rc;
    }
    if (!append_label(name, length, label, std::strlen(label))) return IDNA_MALLOC_ERROR;
    start = end + 1;
  } while (*end != 0);

  *output = name.release();
  return IDNA_SUCCESS;
}

idna_rc idna_to_unicode_4z4z(const std::uint32_t *input, std::uint32_t **output, int flags) {
  *output = nullptr;
  MallocPtr<std::uint32_t> name;
  std::size_t length = 0;
  const std::uint32_t *start = input;
  const std::uint32_t *end;
  do {
    end = label_end(start);
    const auto label_length = static_cast<std::size_t>(end - start);
    MallocPtr<std::uint32_t> label(
        static_cast<std::uint32_t *>(std::malloc(sizeof(std::uint32_t) * (label_length + 1))));
    if (!label) return IDNA_MALLOC_ERROR;
    // ToUnicode hands back a label it cannot convert, so a name never fails on a label.
    std::size_t converted_length = label_length;
    idna_to_unicode_44i(start, label_length, label.get(), &converted_length, flags);
    if (!name) {
      // The first label's buffer becomes the name.
      label.get()[converted_length] = 0;
      name = std::move(label);
      length = converted_length;
    } else if (!append_label(name, length, label.get(), converted_length)) {
      return IDNA_MALLOC_ERROR;
    }
    start = end + 1;
  } while (*end != 0);

  *output = name.release();
  return IDNA_SUCCESS;
}

idna_rc idna_to_ascii_8z(const char *input, char **output, int flags) {
  return with_converted_input<std::uint32_t>(
      [&] { return stringprep_utf8_to_ucs4(input, -1, nullptr); },
      [&](const std::uint32_t *ucs4) { return idna_to_ascii_4z(ucs4, output, flags); });
}

idna_rc idna_to_ascii_lz(const char *input, char **output, int flags) {
  return with_converted_input<char>(
      [&] { return stringprep_locale_to_utf8(input); },
      [&](const char *utf8) { return idna_to_ascii_8z(utf8, output, flags); });
}

idna_rc idna_to_unicode_8z4z(const char *input, std::uint32_t **output, int flags) {
  return with_converted_input<std::uint32_t>(
      [&] { return stringprep_utf8_to_ucs4(input, -1, nullptr); },
      [&](const std::uint32_t *ucs4) { return idna_to_unicode_4z4z(ucs4, output, flags); });
}

idna_rc idna_to_unicode_8z8z(const char *input, char **output, int flags) {
  return with_converted_output<std::uint32_t>(
      output, [&](std::uint32_t **ucs4) { return idna_to_unicode_8z4z(input, ucs4, flags); },
      [](const std::uint32_t *ucs4) {
        return stringprep_ucs4_to_utf8(ucs4, -1, nullptr, nullptr);
      });
}

idna_rc idna_to_unicode_8zlz(const char *input, char **output, int flags) {
  return with_converted_output<char>(
      output, [&](char **utf8) { return idna_to_unicode_8z8z(input, utf8, flags); },
      [](const char *utf8) { return stringprep_utf8_to_locale(utf8); });
}

idna_rc idna_to_unicode_lzlz(const char *input, char **output, int flags) {
  return with_converted_input<char>(
      [&] { return stringprep_locale_to_utf8(input); },
      [&](const char *utf8) { return idna_to_unicode_8zlz(utf8, output, flags); });
}

}  // extern "C"
