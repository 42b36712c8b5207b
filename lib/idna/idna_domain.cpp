// SPDX-License-Identifier: MIT
// Whole domain names: split at the four dots of RFC 3490 section 3.1, convert each label,
// join the results with U+002E.  One walk serves names of code points and of UTF-8 alike;
// the variants for the locale's charset and for UTF-8 to UCS-4 convert on the way in and
// out.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "idna/idna_label.hpp"
#include "support/byte_words.hpp"
#include "support/small_buffer.hpp"
#include "support/support.hpp"
#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"

namespace xnprep {
namespace {

// Length of the separator that starts at text[p], or 0: in UTF-8 text "." or the UTF-8
// of U+3002, U+FF0E or U+FF61, in code points any of the four.
std::size_t separator_length(std::span<const std::uint32_t> text, std::size_t p) {
  return is_label_separator(text[p]) ? 1 : 0;
}

// 3 when the UTF-8 of a separator beyond ASCII (U+3002, U+FF0E or U+FF61, three bytes
// each) starts at text[p], else 0.  The text may not be well formed yet.
std::size_t wide_separator_length(std::string_view text, std::size_t p) {
  if (text.size() - p < 3) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[p + i]); };
  if ((b(1) & 0xC0) != 0x80 || (b(2) & 0xC0) != 0x80) return 0;
  const std::uint32_t c = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
  return is_label_separator(c) ? 3 : 0;
}

inline std::size_t separator_length(std::string_view text, std::size_t p) {
  const auto b = static_cast<unsigned char>(text[p]);
  if (b == '.') return 1;
  // Only the first bytes of U+3002 (0xE3) and of U+FF0E and U+FF61 (0xEF) can begin
  // another separator.
  return b == 0xE3 || b == 0xEF ? wide_separator_length(text, p) : 0;
}

// Calls visit(label, last) for each label of a name of code points, up to the first
// failure, which it returns.
template <typename Visit>
idna_rc for_each_label(std::span<const std::uint32_t> name, Visit visit) {
  std::size_t start = 0;
  for (std::size_t p = 0; p < name.size(); ++p) {
    if (separator_length(name, p) != 0) {
      if (const idna_rc rc = visit(name.subspan(start, p - start), false); rc != IDNA_SUCCESS)
        return rc;
      start = p + 1;
    }
  }
  return visit(name.subspan(start), true);
}

// The bytes of a word that may begin a separator in UTF-8: "." and the first bytes of the
// wide ones.
std::uint64_t separator_candidates(std::uint64_t word) {
  using byte_words::bytes_equal;
  return bytes_equal(word, '.') | bytes_equal(word, 0xE3) | bytes_equal(word, 0xEF);
}

// The same for a name in UTF-8, eight bytes at a time: only the bytes that may begin a
// separator are looked at one by one (those after a wide separator's first byte are
// continuation bytes, which may not).
template <typename Visit>
idna_rc for_each_label(std::string_view name, Visit visit) {
  using byte_words::load, byte_words::first_byte;
  std::size_t start = 0;
  const auto visit_separators = [&](std::uint64_t candidates, std::size_t k) {
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t p = k + first_byte(candidates);
      if (const std::size_t length = separator_length(name, p); length != 0) {
        if (const idna_rc rc = visit(name.substr(start, p - start), false); rc != IDNA_SUCCESS)
          return rc;
        start = p + length;
      }
    }
    return IDNA_SUCCESS;
  };
  std::size_t k = 0;
  for (; k + 8 <= name.size(); k += 8) {
    if (const idna_rc rc = visit_separators(separator_candidates(load(name.data() + k)), k);
        rc != IDNA_SUCCESS)
      return rc;
  }
  // The last, shorter word is filled up with zeros, which begin nothing.
  if (k < name.size()) {
    const std::uint64_t word = byte_words::partial_word(name.data(), name.size(), k);
    if (const idna_rc rc = visit_separators(separator_candidates(word), k); rc != IDNA_SUCCESS)
      return rc;
  }
  return visit(name.substr(start), true);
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

// A zero-terminated name of code points, without its terminator.
std::span<const std::uint32_t> zero_terminated(const std::uint32_t *input) {
  std::size_t length = 0;
  while (input[length] != 0) ++length;
  return {input, length};
}

// ToASCII of a name, label by label: ace_of(label, room, ace) gives the ACE form of one
// label as `ace`, written in `room` (64 bytes) or lying in the label itself.  An empty name
// and a name that is only a dot (the root) are their own ASCII forms; a trailing dot
// leaves an empty last label, which stays empty, while any other empty label goes to
// ToASCII and fails there.  *output is written only on success.
template <typename Text, typename AceOf>
idna_rc name_to_ascii(Text name, char **output, AceOf ace_of) {
  if (name.empty() || separator_length(name, 0) == name.size()) {
    *output = copy_of(name.empty() ? "" : ".");
    return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
  }
  ByteBuffer ascii_name;
  const idna_rc rc = for_each_label(name, [&](Text label, bool last) {
    if (last && label.empty()) return IDNA_SUCCESS;
    char room[max_label_length + 1];
    std::string_view ace;
    if (const idna_rc label_rc = ace_of(label, room, ace); label_rc != IDNA_SUCCESS)
      return label_rc;
    if (!ascii_name.append(ace.data(), ace.size()) || (!last && !ascii_name.push_back('.')))
      return IDNA_MALLOC_ERROR;
    return IDNA_SUCCESS;
  });
  if (rc != IDNA_SUCCESS) return rc;
  *output = copy_of({ascii_name.data(), ascii_name.size()});
  return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
}

// ToUnicode of a name, label by label, into `unicode_name`: append_label(label) appends
// the label's ToUnicode form where ToUnicode succeeds and the label as it stands
// elsewhere, and is false when memory runs out.  The separators become ".".
template <typename Text, typename Buffer, typename AppendLabel>
idna_rc name_to_unicode(Text name, Buffer &unicode_name, AppendLabel append_label) {
  return for_each_label(name, [&](Text label, bool last) {
    if (!append_label(label) || (!last && !unicode_name.push_back('.'))) return IDNA_MALLOC_ERROR;
    return IDNA_SUCCESS;
  });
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
    // Four words at a time, so that most names take one round: the words that would run
    // past the end are read as the last eight bytes, over those before them.  Dots side by
    // side across two words count only when the words adjoin; overlapping words hold the
    // pair whole.
    std::uint64_t previous_dots = 0;
    std::size_t previous_end = 0;
    for (std::size_t block = 0; block < length; block += 32) {
      for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t at = std::min(block + 8 * k, length - 8);
        const std::uint64_t word = byte_words::load(input + at);
        const std::uint64_t dots = byte_words::bytes_equal(word, '.');
        const std::uint64_t adjoining = at == previous_end ? ~std::uint64_t{0} : 0;
        bits |= word;
        pairs |= (dots & (dots >> 8)) | ((previous_dots >> 56) & dots & adjoining);
        previous_dots = dots;
        previous_end = at + 8;
        // A name beyond ASCII takes another way: no need to look further.  Most such names
        // show it in their first word.
        if ((k == 0 || k == 3) && (bits & byte_words::top_bits) != 0) {
          beyond_ascii = true;
          return;
        }
      }
    }
  } else {
    for (std::size_t i = 0; i < length; ++i) bits |= byte(i);
    for (std::size_t i = 1; i < length; ++i) pairs |= byte(i - 1) == '.' && byte(i) == '.';
  }
  beyond_ascii = (bits & byte_words::top_bits) != 0;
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
bool ascii_name_to_ascii(std::string_view name, char **output, idna_rc &rc) {
  bool beyond_ascii, bad_label;
  survey_ascii_name(name.data(), name.size(), beyond_ascii, bad_label);
  if (beyond_ascii) return false;
  if (bad_label) {
    rc = IDNA_INVALID_LENGTH;
    return true;
  }
  *output = copy_of(name);
  rc = *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
  return true;
}

// ToASCII of one label of a UTF-8 name for name_to_ascii: an ASCII label is checked as
// bytes and is its own ACE form; any other is decoded first, and fails as a conversion
// error when it is not well formed.
idna_rc utf8_label_to_ascii(std::string_view label, int flags, CodePointBuffer &code_points,
                            char *room, std::string_view &ace) {
  if (is_ascii(label)) {
    ace = label;
    return ascii_label_to_ascii(label, flags);
  }
  code_points.clear();
  switch (append_decoded(label, code_points)) {
    case Utf8Result::ok:
      break;
    case Utf8Result::ill_formed:
      return IDNA_ICONV_ERROR;
    case Utf8Result::no_memory:
      return IDNA_MALLOC_ERROR;
  }
  const idna_rc rc = label_to_ascii({code_points.data(), code_points.size()}, room, flags, true);
  if (rc == IDNA_SUCCESS) ace = room;
  return rc;
}

// ToASCII of a UTF-8 name label by label, as idna_to_ascii_8z.  Text that is not
// well-formed UTF-8 fails as such whatever else is wrong with it: the labels before a
// failing label have been decoded, and the text after it is checked before its code is
// returned.
idna_rc utf8_name_to_ascii(std::string_view name, char **output, int flags) {
  CodePointBuffer code_points;
  std::size_t checked_to = 0;  // the text before is known to be well formed
  const idna_rc rc =
      name_to_ascii(name, output, [&](std::string_view label, char *room, std::string_view &ace) {
        checked_to = static_cast<std::size_t>(label.data() - name.data()) + label.size();
        return utf8_label_to_ascii(label, flags, code_points, room, ace);
      });
  if (rc == IDNA_SUCCESS || rc == IDNA_ICONV_ERROR) return rc;
  if (utf8_find_invalid(name.data() + checked_to, name.size() - checked_to) != nullptr)
    return IDNA_ICONV_ERROR;
  return rc;
}

// The input of a UTF-8 domain-name function, or none when it is not well-formed; `ascii`
// tells whether it is all ASCII.
bool well_formed_name(const char *input, std::string_view &name, bool &ascii) {
  if (input == nullptr) return false;
  name = input;
  ascii = is_ascii(name);
  return ascii || utf8_find_invalid(name.data(), name.size()) == nullptr;
}

}  // namespace
}  // namespace xnprep

using namespace xnprep;

// Every domain-name function sets *output to null first, so that it is null on any failure.
extern "C" {

idna_rc idna_to_ascii_4z(const std::uint32_t *input, char **output, int flags) {
  *output = nullptr;
  return name_to_ascii(
      zero_terminated(input), output,
      [flags](std::span<const std::uint32_t> label, char *room, std::string_view &ace) {
        const idna_rc label_rc = label_to_ascii(label, room, flags);
        if (label_rc == IDNA_SUCCESS) ace = room;
        return label_rc;
      });
}

idna_rc idna_to_unicode_4z4z(const std::uint32_t *input, std::uint32_t **output, int flags) {
  *output = nullptr;
  CodePointBuffer unicode_name;
  const idna_rc rc = name_to_unicode(
      zero_terminated(input), unicode_name, [&](std::span<const std::uint32_t> label) {
        // ToUnicode writes the converted label, or hands back one it cannot convert, in
        // place at the end of the name: a name never fails on a label.
        const std::size_t at = unicode_name.size();
        if (!unicode_name.resize(at + label.size() + 1)) return false;
        std::size_t length = label.size();
        idna_to_unicode_44i(label.data(), label.size(), unicode_name.data() + at, &length, flags);
        return unicode_name.resize(at + length);
      });
  if (rc != IDNA_SUCCESS) return rc;
  *output = copy_with_terminator(unicode_name.data(), unicode_name.size());
  return *output != nullptr ? IDNA_SUCCESS : IDNA_MALLOC_ERROR;
}

idna_rc idna_to_ascii_8z(const char *input, char **output, int flags) {
  *output = nullptr;
  if (input == nullptr) return IDNA_ICONV_ERROR;
  const std::string_view name(input);
  idna_rc rc;
  if ((flags & IDNA_USE_STD3_ASCII_RULES) == 0 && ascii_name_to_ascii(name, output, rc)) return rc;
  return utf8_name_to_ascii(name, output, flags);
}

idna_rc idna_to_ascii_lz(const char *input, char **output, int flags) {
  *output = nullptr;
  return with_converted_input<char>(
      [&] { return stringprep_locale_to_utf8(input); },
      [&](const char *utf8) { return idna_to_ascii_8z(utf8, output, flags); });
}

idna_rc idna_to_unicode_8z4z(const char *input, std::uint32_t **output, int flags) {
  *output = nullptr;
  return with_converted_input<std::uint32_t>(
      [&] { return stringprep_utf8_to_ucs4(input, -1, nullptr); },
      [&](const std::uint32_t *ucs4) { return idna_to_unicode_4z4z(ucs4, output, flags); });
}

// ToUnicode of a name in well-formed UTF-8.
idna_rc idna_to_unicode_8z8z(const char *input, char **output, int flags) {
  *output = nullptr;
  std::string_view name;
  bool ascii;
  if (!well_formed_name(input, name, ascii)) return IDNA_ICONV_ERROR;
  ByteBuffer unicode_name;
  CodePointBuffer decoded;
  const idna_rc rc = name_to_unicode(name, unicode_name, [&](std::string_view label) {
    // The capacity ToUnicode gets is the label's length in code points.
    std::size_t length = label.size();
    if (!ascii)
      length = static_cast<std::size_t>(
          std::count_if(label.begin(), label.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    decoded.clear();
    if (!decoded.resize(length + 1)) return false;
    return label_to_unicode(label, decoded.data(), &length, flags) == IDNA_SUCCESS
               ? append_encoded({decoded.data(), length}, unicode_name)
               : unicode_name.append(label.data(), label.size());
  });
  if (rc != IDNA_SUCCESS) return rc;
  *output = copy_of({unicode_name.data(), unicode_name.size()});
  return *output != nullptr ? IDNA_SUCCESS : IDNA_ICONV_ERROR;
}

idna_rc idna_to_unicode_8zlz(const char *input, char **output, int flags) {
  *output = nullptr;
  return with_converted_output<char>(
      output, [&](char **utf8) { return idna_to_unicode_8z8z(input, utf8, flags); },
      [](const char *utf8) { return stringprep_utf8_to_locale(utf8); });
}

idna_rc idna_to_unicode_lzlz(const char *input, char **output, int flags) {
  *output = nullptr;
  return with_converted_input<char>(
      [&] { return stringprep_locale_to_utf8(input); },
      [&](const char *utf8) { return idna_to_unicode_8zlz(utf8, output, flags); });
}

}  // extern "C"
