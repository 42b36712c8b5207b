// SPDX-License-Identifier: MIT
// UTS #46 processing of names that are all ASCII, in their bytes.  The mapping table maps
// A-Z to a-z and keeps every other ASCII code point as valid, NFC changes no ASCII, and
// no ASCII code point is a mark, right-to-left or a joiner: so unless a label has the ACE
// prefix, processing lower-cases the name and checks hyphens, the STD3 rules and lengths.
#ifndef XNPREP_LIB_ASCII_NAMES_HPP
#define XNPREP_LIB_ASCII_NAMES_HPP

#include <cstddef>
#include <string_view>

#include "support/small_buffer.hpp"
#include "uts46/label_criteria.hpp"

namespace xnprep::uts46 {

enum class Operation { to_ascii, to_unicode };

// Processes `input` into out[0, input.size()) and sets the errors found, for the
// operation (out must have room for ascii_room(input.size()) bytes, as it is written eight
// bytes at a time).  For ToUnicode, when a label has the ACE prefix, the result is
// `unicode` instead, in UTF-8 (processed_to_unicode).  Beyond, with nothing set, when the
// input has a byte above 0x7F or a zero byte (see the validity check), or, for ToASCII,
// two hyphens in a row (as every label with the ACE prefix has): those take the general
// processing.
enum class AsciiName { processed, processed_to_unicode, beyond, no_memory };

AsciiName process_ascii_name(std::string_view input, int flags, Operation operation, char *out,
                             ByteBuffer &unicode, ErrorSet &errors) noexcept;

// The room process_ascii_name needs for a name of `length` bytes.
constexpr std::size_t ascii_room(std::size_t length) {
  return length + 7;
}

// The code point an ASCII code point maps to (itself when valid).
constexpr char map_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_ASCII_NAMES_HPP
