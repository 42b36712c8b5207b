// Whole domain names: split at the four dots of RFC 3490 section 3.1, convert each label,
// join the results with U+002E.  The UCS-4 functions and ToASCII and ToUnicode of UTF-8
// work label by label on their own text; the other variants convert on the way in and
// out.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "idna/idna_label.hpp"
#include "support/small_buffer.hpp"
#include "support/support.hpp"
#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"

namespace xnprep {
namespace {

const std::uint32_t *label_end(const std::uint32_t *start) {
  while (*start != 0 && !is_label_separator(*start)) ++start;
  return start;
}

// Length of the separator that starts at p, or 0: "." or the UTF-8 of U+3002, U+FF0E or
// U+FF61.
std::size_t separator_length(std::string_view text, std::size_t p) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[p + i]); };
  if (b(0) == '.') return 1;
  if (text.size() - p < 3) return 0;
  if (b(0) == 0xE3 && b(1) == 0x80 && b(2) == 0x82) return 3;
  if (b(0) == 0xEF && ((b(1) == 0xBC && b(2) == 0x8E) || (b(1) == 0xBD && b(2) == 0xA1))) return 3;
  return 0;
}

// Calls visit(label, last) for each label of the text, up to the first failure, which it
// returns.
template <typename Visit>
idna_rc for_each_label(std::string_view text, Visit visit) {
  std::size_t start = 0;
  for (std::size_t p = 0;; ++p) {
    if (p == text.size()) return visit(text.substr(start), true);
    // Separators other than "." begin with a byte that nothing else in a label shares.
    const unsigned char b = static_cast<unsigned char>(text[p]);
    if (b != '.' && b != 0xE3 && b != 0xEF) continue;
    if (const std::size_t length = separator_length(text, p); length != 0) {
      if (const idna_rc rc = visit(text.substr(start, p - start), false); rc != IDNA_SUCCESS)
        return rc;
      p += length - 1;
      start = p + 1;
    }
  }
}

bool is_ascii(std::string_view text) {
  for (const char c : text)
    if ((c & 0x80) != 0) return false;
  return true;
}

char *copy_of(std::string_view text) {
  return copy_with_terminator(text.data(), text.size());
}

template <typename Converted, typename Convert, typename Next>
idna_rc with_converted_input(Convert convert, Next next) {
  MallocPtr<Converted> converted(convert());
  if (!converted) return IDNA_ICONV_ERROR;
  return next(converted.get());
}

template <typename Intermediate, typename Result, typename Inner, typename Convert>
idna_rc with_converted_output(Result **output, Inner inner, Convert convert) {
  Intermediate *raw = nullptr;
  if (const idna_rc rc = inner(&raw); rc != IDNA_SUCCESS) return rc;
  MallocPtr<Intermediate> intermediate(raw);
  *output = convert(intermediate.get());
  return *output != nullptr ? IDNA_SUCCESS : IDNA_ICONV_ERROR;
}

// ToASCII of a zero-terminated name of code points (idna_to_ascii_4z).
idna_rc code_points_to_ascii(const std::uint32_t *input, char **output, int flags) {
  // An empty name and a name that is only a dot (the root) are their own ASCII forms.
  if (input[0] == 0 || (is_label_separator(input[0]) && input[1] == 0)) {
    *output = copy_of(input[0] == 0 ? "" : ".");
    return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
  }

  *output = nullptr;
  ByteBuffer name;
  const std::uint32_t *start = input;
  const std::uint32_t *end;
  do {
    end = label_end(start);
    char label[max_label_length + 1] = "";
    // A trailing dot leaves an empty last label, which stays empty; any other empty label
    // goes to ToASCII and fails there.
    if (!(*end == 0 && end == start)) {
      const idna_rc rc =
          label_to_ascii({start, static_cast<std::size_t>(end - start)}, label, flags);
      if (rc != IDNA_SUCCESS) return rc;
    }
    if (!name.append(label, std::strlen(label)) || (*end != 0 && !name.push_back('.')))
      return IDNA_MALLOC_ERROR;
    start = end + 1;
  } while (*end != 0);

  *output = copy_of({name.data(), name.size()});
  return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
}

// Eight bytes of text, the first in the lowest bits.
std::uint64_t load_word(const char *p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The top bit of each byte of the word that holds a dot.
std::uint64_t dots_of(std::uint64_t word) {
  constexpr std::uint64_t low_bits = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ 0x2E2E2E2E2E2E2E2E;  // zero where a dot was
  return ~(((x & low_bits) + low_bits) | x | low_bits);
}

// Whether a name of ASCII characters has an empty label (a dot first or after a dot; an
// empty last label after a dot is not seen) or a label of more than 63 characters, and
// whether it has a byte beyond ASCII.  Eight bytes at a time and without branching on
// the bytes, since the dots of host names fall where no prediction could know.
void survey_ascii_name(const char *input, std::size_t length, bool &beyond_ascii, bool &bad_label) {
  const auto byte = [input](std::size_t i) { return static_cast<unsigned char>(input[i]); };
  bad_label = length > 1 && byte(0) == '.';
  std::uint64_t bits = 0, pairs = 0;
  if (length >= 8) {
    std::uint64_t previous_dots = 0;
    const auto add = [&](std::uint64_t word) {
      const std::uint64_t dots = dots_of(word);
      bits |= word;
      pairs |= (dots & (dots >> 8)) | ((previous_dots >> 56) & dots);
      previous_dots = dots;
    };
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
      const std::uint64_t word = load_word(input + i);
      // A name beyond ASCII takes another way: no need to look further.
      if ((word & 0x8080808080808080) != 0) {
        beyond_ascii = true;
        return;
      }
      add(word);
    }
    // The last word ends with the text and overlaps the one before, which covers the
    // pair across them.
    if (i < length) {
      previous_dots = 0;
      add(load_word(input + length - 8));
    }
  } else {
    for (std::size_t i = 0; i < length; ++i) bits |= byte(i);
    for (std::size_t i = 1; i < length; ++i) pairs |= byte(i - 1) == '.' && byte(i) == '.';
  }
  beyond_ascii = (bits & 0x8080808080808080) != 0;
  bad_label = bad_label || pairs != 0;
  // Only a longer name can hold a label of more than 63 characters.
  for (std::size_t i = 0, label = 0; length > max_label_length && i < length && !bad_label; ++i) {
    label = byte(i) == '.' ? 0 : label + 1;
    bad_label = label > max_label_length;
  }
}

// A name of ASCII characters is its own ASCII form once every label passes; without the
// STD3 rules that only asks for labels of 1 to 63 characters (the last may be empty after
// a dot, and "." alone is the root).  Returns false, having done nothing, when the name
// has a byte beyond ASCII; otherwise the result of idna_to_ascii_8z.
bool ascii_name_to_ascii(const char *input, char **output, idna_rc &rc) {
  const std::size_t length = std::strlen(input);
  bool beyond_ascii, bad_label;
  survey_ascii_name(input, length, beyond_ascii, bad_label);
  if (beyond_ascii) return false;
  if (bad_label) {
    *output = nullptr;
    rc = IDNA_INVALID_LENGTH;
    return true;
  }
  *output = copy_of({input, length});
  rc = *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
  return true;
}

// ToASCII of a UTF-8 name label by label, as idna_to_ascii_8z: ASCII labels are checked
// as bytes, only the others are decoded.  Text that is not well-formed UTF-8 fails
// before anything else, and leaves the result pointer alone: the labels before a failing
// label have been decoded, and the text after it is checked before its code is returned.
idna_rc utf8_name_to_ascii(std::string_view name, char **output, int flags) {
  if (name.empty() || separator_length(name, 0) == name.size()) {
    *output = copy_of(name.empty() ? "" : ".");
    return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
  }
  ByteBuffer ascii_name;
  CodePointBuffer code_points;
  std::size_t checked_to = 0;  // the text before is known to be well formed
  const idna_rc rc = for_each_label(name, [&](std::string_view label, bool last) {
    checked_to = static_cast<std::size_t>(label.data() - name.data()) + label.size();
    // A trailing dot leaves an empty last label, which stays empty; any other empty label
    // goes to ToASCII and fails there.
    if (last && label.empty()) return IDNA_SUCCESS;
    char ace[max_label_length + 1];
    std::string_view converted = label;
    if (is_ascii(label)) {
      if (const idna_rc label_rc = ascii_label_to_ascii(label, flags); label_rc != IDNA_SUCCESS)
        return label_rc;
    } else {
      code_points.clear();
      switch (append_decoded(label, code_points)) {
        case Utf8Result::ok:
          break;
        case Utf8Result::ill_formed:
          return IDNA_ICONV_ERROR;
        case Utf8Result::no_memory:
          return IDNA_MALLOC_ERROR;
      }
      const idna_rc label_rc =
          label_to_ascii({code_points.data(), code_points.size()}, ace, flags, true);
      if (label_rc != IDNA_SUCCESS) return label_rc;
      converted = ace;
    }
    if (!ascii_name.append(converted.data(), converted.size()) ||
        (!last && !ascii_name.push_back('.')))
      return IDNA_MALLOC_ERROR;
    return IDNA_SUCCESS;
  });
  if (rc == IDNA_ICONV_ERROR) return rc;
  if (rc != IDNA_SUCCESS) {
    // An ill-formed text after the failing label makes the whole conversion fail first.
    if (utf8_find_invalid(name.data() + checked_to, name.size() - checked_to) != nullptr)
      return IDNA_ICONV_ERROR;
    *output = nullptr;
    return rc;
  }
  *output = copy_of({ascii_name.data(), ascii_name.size()});
  return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
}

// ToUnicode of a name in well-formed UTF-8, as idna_to_unicode_8z8z: every label converted
// where ToUnicode succeeds and as it stands elsewhere, the separators made ".".
idna_rc name_to_unicode(std::string_view name, char **output, int flags) {
  ByteBuffer unicode_name;
  CodePointBuffer decoded;
  const idna_rc rc = for_each_label(name, [&](std::string_view label, bool last) {
    // The capacity ToUnicode gets is the label's length in code points.
    std::size_t length = 0;
    for (const char c : label) length += (c & 0xC0) != 0x80;
    decoded.clear();
    if (!decoded.resize(length + 1)) return IDNA_MALLOC_ERROR;
    const bool converted = label_to_unicode(label, decoded.data(), &length, flags) == IDNA_SUCCESS;
    const bool appended = converted ? append_encoded({decoded.data(), length}, unicode_name)
                                    : unicode_name.append(label.data(), label.size());
    if (!appended || (!last && !unicode_name.push_back('.'))) return IDNA_MALLOC_ERROR;
    return IDNA_SUCCESS;
  });
  if (rc != IDNA_SUCCESS) return rc;
  *output = copy_of({unicode_name.data(), unicode_name.size()});
  return *output != nullptr ? IDNA_SUCCESS : IDNA_ICONV_ERROR;
}

// The input of a UTF-8 domain-name function, or none when it is not well-formed.
bool well_formed_name(const char *input, std::string_view &name) {
  name = input;
  return is_ascii(name) || utf8_find_invalid(name.data(), name.size()) == nullptr;
}

}  // namespace
}  // namespace xnprep

using namespace xnprep;

extern "C" {

idna_rc idna_to_ascii_4z(const std::uint32_t *input, char **output, int flags) {
  return code_points_to_ascii(input, output, flags);
}

idna_rc idna_to_unicode_4z4z(const std::uint32_t *input, std::uint32_t **output, int flags) {
  *output = nullptr;
  MallocPtr<std::uint32_t> name;
  std::size_t length = 0;
  const std::uint32_t *start = input;
  const std::uint32_t *end;
  CodePointBuffer label;
  do {
    end = label_end(start);
    const auto label_length = static_cast<std::size_t>(end - start);
    if (!label.resize(label_length + 1)) return IDNA_MALLOC_ERROR;
    // ToUnicode hands back a label it cannot convert, so a name never fails on a label.
    std::size_t converted_length = label_length;
    idna_to_unicode_44i(start, label_length, label.data(), &converted_length, flags);
    const std::size_t separator = name ? 1 : 0;
    auto grown = static_cast<std::uint32_t *>(std::realloc(
        name.get(), sizeof(std::uint32_t) * (length + separator + converted_length + 1)));
    if (grown == nullptr) return IDNA_MALLOC_ERROR;
    name.release();
    name.reset(grown);
    if (separator) grown[length++] = '.';
    std::memcpy(grown + length, label.data(), sizeof(std::uint32_t) * converted_length);
    length += converted_length;
    grown[length] = 0;
    start = end + 1;
  } while (*end != 0);

  *output = name.release();
  return IDNA_SUCCESS;
}

idna_rc idna_to_ascii_8z(const char *input, char **output, int flags) {
  idna_rc rc;
  if ((flags & IDNA_USE_STD3_ASCII_RULES) == 0 && ascii_name_to_ascii(input, output, rc)) return rc;
  return utf8_name_to_ascii(input, output, flags);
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
  std::string_view name;
  if (!well_formed_name(input, name)) return IDNA_ICONV_ERROR;
  return name_to_unicode(name, output, flags);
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
