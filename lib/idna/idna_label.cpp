// SPDX-License-Identifier: MIT
// ToASCII and ToUnicode of one label (RFC 3490 sections 4.1 and 4.2): Nameprep through the
// Stringprep engine, the STD3 host-name rules, and Punycode behind the ACE prefix.
#include "idna/idna_label.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>

#include <xnprep/idna.h>
#include <xnprep/punycode.h>
#include <xnprep/stringprep.h>

#include "stringprep/stringprep_prepare.hpp"
#include "support/byte_words.hpp"
#include "support/small_buffer.hpp"
#include "support/support.hpp"
#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"

namespace xnprep {
namespace {

constexpr std::string_view ace_prefix = IDNA_ACE_PREFIX;
constexpr std::size_t ace_prefix_length = ace_prefix.size();
// The Punycode part of an ACE label: what the 63 characters leave after the prefix.
constexpr std::size_t max_punycode_length = max_label_length - ace_prefix_length;

// Labels of decoded text up to this many code points are prepared without the checks of
// nameprep(): their UTF-8, even after NFKC (at most 18 code points for one), stays far
// below what the conversions can count.
constexpr std::size_t unchecked_label_limit = std::size_t{1} << 20;

int nameprep_flags(int idna_flags) {
  return (idna_flags & IDNA_ALLOW_UNASSIGNED) ? 0 : STRINGPREP_NO_UNASSIGNED;
}

// Code points that STD3 host names may not contain: everything but letters, digits and
// hyphen-minus in the ASCII range.  Non-ASCII code points pass.
constexpr bool is_std3_non_ldh(std::uint32_t c) {
  return c <= 0x2C || c == 0x2E || c == 0x2F || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7F);
}

// The STD3 rules, whole label first, then its ends.
template <typename Char>
idna_rc check_std3(const Char *label, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (is_std3_non_ldh(static_cast<std::make_unsigned_t<Char>>(label[i])))
      return IDNA_CONTAINS_NON_LDH;
  if (length > 0 && (label[0] == '-' || label[length - 1] == '-')) return IDNA_CONTAINS_MINUS;
  return IDNA_SUCCESS;
}

// Nameprep of a label that is not all ASCII, into `prepared` (which is the label itself
// when Nameprep leaves it as it is, as `unchanged` then tells, or else lies in `buffer`).
// The label is prepared as the text the UCS-4 to UTF-8 conversion gives of it, and
// Stringprep refuses that text's surrogates and values beyond U+10FFFF.
idna_rc nameprep(std::span<const std::uint32_t> label, int flags, CodePointBuffer &buffer,
                 std::span<const std::uint32_t> &prepared, bool &unchanged) {
  // The conversion's refusals are reported as memory running out.
  const Utf8Form form = utf8_form_of(label.data(), label.size());
  if (!form.written()) return IDNA_MALLOC_ERROR;
  if (!form.unicode) return IDNA_STRINGPREP_ERROR;

  const stringprep_rc rc = prepare_code_points(label.first(form.length), nameprep_flags(flags),
                                               stringprep_nameprep, buffer, unchanged);
  if (rc == STRINGPREP_MALLOC_ERROR) return IDNA_MALLOC_ERROR;
  if (rc != STRINGPREP_OK) return IDNA_STRINGPREP_ERROR;
  prepared = unchanged ? label.first(form.length)
                       : std::span<const std::uint32_t>(buffer.data(), buffer.size());
  // Stringprep hands its result over as UTF-8, within the same limit.  Only a prepared
  // label of more than 2^29 code points can pass it, gigabytes of memory that no test
  // builds.
  if (prepared.size() > max_utf8_bytes / 4 &&
      utf8_form_of(prepared.data(), prepared.size()).bytes > max_utf8_bytes)
    return IDNA_STRINGPREP_ERROR;
  return IDNA_SUCCESS;
}

// Whether a label of code points begins with the ACE prefix as ToASCII writes it, in
// small letters (ToUnicode looks for it in any case).
bool starts_with_ace_prefix(std::span<const std::uint32_t> label) {
  return label.size() >= ace_prefix_length &&
         std::equal(ace_prefix.begin(), ace_prefix.end(), label.begin());
}

// ASCII letters compared without regard to case, other bytes exactly.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte + ((static_cast<unsigned>(byte - 'A') < 26u) << 5);
  };
  unsigned difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= fold(a[i]) ^ fold(b[i]);
  return difference == 0;
}

// Whether ASCII text holds only letters and decimal digits, eight bytes at a time.
bool letters_or_digits(std::string_view text) {
  using namespace byte_words;
  std::uint64_t all = top_bits;
  // Short text is filled up with letters.
  for_each_word(text.data(), text.size(), 'a', [&all](std::uint64_t word, std::size_t) {
    all &= bytes_between(word | ones * 0x20, 'a', 'z') | bytes_between(word, '0', '9');
  });
  return all == top_bits;
}

// Whether the Punycode of an ACE label (in ASCII) is in the form its encoder writes, but
// for letter case: digits only letters and decimal digits, and a delimiter only after
// basic code points (the decoder also takes other bytes for digits, and a lone "-" first
// for one).
bool in_encoder_form(std::string_view encoded) {
  const std::size_t after_delimiter =
      byte_words::after_last_byte_equal(encoded.data(), encoded.size(), '-');
  return letters_or_digits(encoded.substr(after_delimiter > 1 ? after_delimiter : 0));
}

// The round trip of ToUnicode, known to pass without encoding the label again: the label
// decoded from Punycode in the encoder's form is encoded back to the same text (the
// decoder reads each delta the way the encoder writes it, and no other deltas give the
// same code points), so ToASCII gives the ACE label back as long as Nameprep leaves the
// decoded label as it is and the steps after it pass.  The ACE label fits 63 characters.
bool round_trip_passes(std::string_view encoded, std::span<const std::uint32_t> decoded,
                       int flags) {
  if (encoded.size() > max_punycode_length || !in_encoder_form(encoded)) return false;
  // ToASCII of an ASCII label has no prefix.  The decoder gives nothing beyond U+10FFFF
  // and no high surrogate: a label without a low surrogate and without a zero, which would
  // end it, is the text that nameprep() would prepare whole, and is short enough to need
  // none of its other checks.
  std::uint32_t bits = 0;
  bool other_text = false;
  for (const std::uint32_t c : decoded) {
    bits |= c;
    other_text |= c == 0 || (c >= 0xDC00 && c <= 0xDFFF);
  }
  if (bits < 0x80 || other_text) return false;
  CodePointBuffer buffer;
  bool unchanged = false;
  if (prepare_code_points(decoded, nameprep_flags(flags), stringprep_nameprep, buffer, unchanged) !=
          STRINGPREP_OK ||
      !unchanged)
    return false;
  if ((flags & IDNA_USE_STD3_ASCII_RULES) &&
      check_std3(decoded.data(), decoded.size()) != IDNA_SUCCESS)
    return false;
  return !starts_with_ace_prefix(decoded);
}

}  // namespace

idna_rc label_to_ascii(std::span<const std::uint32_t> input, char *out, int flags,
                       bool unicode_text) noexcept {
  // A zero code point ends the label, before the label is found to be ASCII or not.
  if (!unicode_text) {
    std::size_t end = 0;
    while (end < input.size() && input[end] != 0) ++end;
    input = input.first(end);
  }
  CodePointBuffer buffer;
  std::span<const std::uint32_t> label = input;
  // Whether the label is ASCII after Nameprep, which an ASCII label skips; a label beyond
  // ASCII that Nameprep leaves as it is stays beyond.
  bool ascii = !unicode_text && is_ascii(input);
  if (!ascii) {
    bool unchanged;
    if (unicode_text && input.size() <= unchecked_label_limit) {
      const stringprep_rc rc =
          prepare_code_points(input, nameprep_flags(flags), stringprep_nameprep, buffer, unchanged);
      if (rc == STRINGPREP_MALLOC_ERROR) return IDNA_MALLOC_ERROR;
      if (rc != STRINGPREP_OK) return IDNA_STRINGPREP_ERROR;
      if (!unchanged) label = {buffer.data(), buffer.size()};
    } else if (const idna_rc rc = nameprep(input, flags, buffer, label, unchanged);
               rc != IDNA_SUCCESS) {
      return rc;
    }
    ascii = !unchanged && is_ascii(label);
  }
  const std::size_t length = label.size();

  if (flags & IDNA_USE_STD3_ASCII_RULES) {
    if (const idna_rc rc = check_std3(label.data(), length); rc != IDNA_SUCCESS) return rc;
  }

  if (length > max_label_length || ascii) {
    // The label as bytes, as far as it fits: the result unless the label is too long.
    for (std::size_t i = 0; i < length && i <= max_label_length; ++i)
      out[i] = static_cast<char>(label[i] & 0xFF);
    if (length > max_label_length) return IDNA_INVALID_LENGTH;
    out[length] = 0;
    return length == 0 ? IDNA_INVALID_LENGTH : IDNA_SUCCESS;
  }

  // An ACE prefix already in place would make the label decode as something else.
  if (starts_with_ace_prefix(label)) return IDNA_CONTAINS_ACE_PREFIX;
  std::size_t encoded = max_punycode_length;
  if (punycode_encode(length, label.data(), nullptr, &encoded, out + ace_prefix_length) !=
      PUNYCODE_SUCCESS)
    return IDNA_PUNYCODE_ERROR;
  out[ace_prefix_length + encoded] = 0;
  std::memcpy(out, ace_prefix.data(), ace_prefix_length);
  return IDNA_SUCCESS;
}

idna_rc ascii_label_to_ascii(std::string_view label, int flags) noexcept {
  if (flags & IDNA_USE_STD3_ASCII_RULES) {
    if (const idna_rc rc = check_std3(label.data(), label.size()); rc != IDNA_SUCCESS) return rc;
  }
  return label.empty() || label.size() > max_label_length ? IDNA_INVALID_LENGTH : IDNA_SUCCESS;
}

idna_rc label_to_unicode(std::string_view label, std::uint32_t *out, std::size_t *outlen,
                         int flags) noexcept {
  ByteBuffer buffer;
  std::string_view prepared = label;
  if (!is_ascii(label)) {
    const stringprep_rc rc =
        prepare_utf8(label, nameprep_flags(flags), stringprep_nameprep, buffer);
    if (rc == STRINGPREP_MALLOC_ERROR) return IDNA_MALLOC_ERROR;
    if (rc != STRINGPREP_OK) return IDNA_STRINGPREP_ERROR;
    prepared = {buffer.data(), buffer.size()};
  }

  if (prepared.size() < ace_prefix_length ||
      !equal_ignoring_ascii_case(prepared.substr(0, ace_prefix_length), ace_prefix))
    return IDNA_NO_ACE_PREFIX;
  const std::string_view encoded = prepared.substr(ace_prefix_length);

  // One code point of the output is kept for the terminator; without it nothing fits.
  if (*outlen == 0) return IDNA_PUNYCODE_ERROR;
  std::size_t decoded = *outlen - 1;
  if (punycode_decode(encoded.size(), encoded.data(), &decoded, out, nullptr) != PUNYCODE_SUCCESS)
    return IDNA_PUNYCODE_ERROR;
  out[decoded] = 0;

  // The label must come back unchanged through ToASCII, ignoring ASCII case.
  if (prepared.data() == label.data() && round_trip_passes(encoded, {out, decoded}, flags)) {
    *outlen = decoded;
    return IDNA_SUCCESS;
  }
  char round_trip[max_label_length + 1];
  if (const idna_rc rc = label_to_ascii({out, decoded}, round_trip, flags); rc != IDNA_SUCCESS)
    return rc;
  if (!equal_ignoring_ascii_case(round_trip, prepared)) return IDNA_ROUNDTRIP_VERIFY_ERROR;
  *outlen = decoded;
  return IDNA_SUCCESS;
}

}  // namespace xnprep

using namespace xnprep;

extern "C" {

idna_rc idna_to_ascii_4i(const std::uint32_t *in, size_t inlen, char *out, int flags) {
  return label_to_ascii({in, inlen}, out, flags);
}

idna_rc idna_to_unicode_44i(const std::uint32_t *in, size_t inlen, std::uint32_t *out,
                            size_t *outlen, int flags) {
  // ToUnicode of the label's text as the library's conversion writes it.
  const Utf8Form form = utf8_form_of(in, inlen);
  ByteBuffer utf8;
  idna_rc rc = IDNA_MALLOC_ERROR;
  if (form.written() && utf8.resize(static_cast<std::size_t>(form.bytes))) {
    char *p = utf8.data();
    for (std::size_t i = 0; i < form.length; ++i) p += stringprep_unichar_to_utf8(in[i], p);
    rc = label_to_unicode({utf8.data(), utf8.size()}, out, outlen, flags);
  }
  if (rc != IDNA_SUCCESS) {
    // A label that cannot be converted is handed back as it came (RFC 3490 section 4.2).
    const std::size_t copied = std::min(inlen, *outlen);
    if (copied != 0) std::memcpy(out, in, sizeof(std::uint32_t) * copied);
    *outlen = inlen;
  }
  return rc;
}

}  // extern "C"
