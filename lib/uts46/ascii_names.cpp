// SPDX-License-Identifier: MIT
// UTS #46 processing of all-ASCII names in their bytes, eight at a time: each word is
// lower-cased and classified without a branch per byte, and only names that may break a
// label criterion are walked label by label.
#include "uts46/ascii_names.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "support/byte_words.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/label_rules.hpp"
#include "uts46/label_validity.hpp"

namespace xnprep::uts46 {

namespace {

using namespace byte_words;

// The labels of a name as their ends go by, and the criteria on each.  For ToUnicode, a
// label with the ACE prefix is decoded and validated as in the processing of any name, and
// from the first one on, the name's UTF-8 is written to `unicode`.
class LabelWalk {
 public:
  // `breaks_std3`: whether a byte of the name breaks the STD3 rules.
  LabelWalk(const char *out, int flags, Operation operation, bool verify_lengths, bool breaks_std3,
            ByteBuffer &unicode)
      : out_(out),
        flags_(flags),
        decodes_ace_(operation == Operation::to_unicode),
        verify_lengths_(verify_lengths),
        std3_by_label_(decodes_ace_ && breaks_std3),
        unicode_(unicode) {}

  // The label that ends at `end` (a dot, or the end of the name, `last`); false when memory
  // runs out.
  bool end_label(std::size_t end, bool last) {
    const std::string_view label{out_ + start_, end - start_};
    bool empty = label.empty();
    if (decodes_ace_ && starts_with_ace_prefix(label)) {
      if (!ace_labels_ && !unicode_.append(out_, start_)) return false;
      ace_labels_ = true;
      CodePointBuffer decoded;
      switch (convert_ace_label(label, flags_, decoded, found_, summary_)) {
        case AceConversion::decoded:
          empty = decoded.empty();
          if (!append_encoded({decoded.data(), decoded.size()}, unicode_)) return false;
          break;
        case AceConversion::kept:
          if (!unicode_.append(label.data(), label.size())) return false;
          break;
        case AceConversion::no_memory:
          return false;
      }
    } else {
      if (ace_labels_ && !unicode_.append(label.data(), label.size())) return false;
      if (!empty && (flags_ & XNPREP_UTS46_CHECK_HYPHENS) != 0) found_ |= hyphen_errors(label);
      if (std3_by_label_)
        not_std3_ = not_std3_ || !std::all_of(label.begin(), label.end(), is_std3_character);
    }
    // Empty: an error unless it is the root label, the last of two or more.
    if (empty) empty_non_root_ = empty_non_root_ || !last || start_ == 0;
    if (verify_lengths_ && !dns_label_length_ok(label.size())) found_ |= XNPREP_UTS46_ERROR_A4_2;
    if (ace_labels_ && !last && !unicode_.push_back('.')) return false;
    start_ = end + 1;
    return true;
  }

  ErrorSet found() const { return found_; }
  bool empty_non_root() const { return empty_non_root_; }
  // Whether a label had the ACE prefix, and the name's UTF-8 is in `unicode`.
  bool ace_labels() const { return ace_labels_; }
  // Whether a label without the ACE prefix breaks the STD3 rules (walking for ToUnicode
  // a name with a byte that does).
  bool not_std3() const { return not_std3_; }
  // Whether a decoded label is right-to-left.
  bool right_to_left() const { return summary_.right_to_left(); }

 private:
  const char *out_;
  int flags_;
  bool decodes_ace_, verify_lengths_, std3_by_label_;
  ByteBuffer &unicode_;
  std::size_t start_ = 0;
  ErrorSet found_ = 0;
  TextSummary summary_;
  bool empty_non_root_ = false, ace_labels_ = false, not_std3_ = false;
};

// Criterion 9 over a name in UTF-8 whose decoded labels may hold a right-to-left code
// point (the summary of their entries errs on the side of saying so, as in the general
// processing, which then looks for itself): when some label is right-to-left, every
// non-empty label must meet the Bidi rule.  False when memory runs out.
bool check_bidi(std::string_view name, ErrorSet &errors) {
  CodePointBuffer text;
  if (append_decoded(name, text) != Utf8Result::ok) return false;
  const std::span<const std::uint32_t> all{text.data(), text.size()};
  if (!has_right_to_left(all)) return true;
  for (auto start = all.begin(); start <= all.end();) {
    const auto dot = std::find(start, all.end(), std::uint32_t{'.'});
    if (dot != start) errors |= bidi_errors({start, dot});
    if (dot == all.end()) break;
    start = dot + 1;
  }
  return true;
}

// The hyphens and dots of a word of bytes below 0x80, "-" and "." being neighbours.
std::uint64_t hyphens_or_dots(std::uint64_t word) {
  static_assert('.' == '-' + 1);
  return bytes_between(word, '-', '.');
}

// The bytes that the STD3 rules allow after mapping, and the dot between labels.
std::uint64_t std3_or_dot(std::uint64_t lower) {
  return bytes_between(lower, 'a', 'z') | bytes_between(lower, '0', '9') | hyphens_or_dots(lower);
}

ErrorSet std3_errors(int flags, bool breaks_std3) {
  return has(flags, XNPREP_UTS46_USE_STD3_ASCII_RULES) && breaks_std3 ? XNPREP_UTS46_ERROR_U1 : 0;
}

// The rest of process_ascii_name for a name whose labels must be walked one by one, once
// `out` holds it mapped; `breaks_std3` tells whether a byte of it breaks the STD3 rules.
[[gnu::noinline]] AsciiName walk_labels(std::string_view input, int flags, Operation operation,
                                        const char *out, bool breaks_std3, ByteBuffer &unicode,
                                        ErrorSet &errors) noexcept {
  const std::size_t length = input.size();
  const bool verify_lengths =
      operation == Operation::to_ascii && has(flags, XNPREP_UTS46_VERIFY_DNS_LENGTH);
  LabelWalk walk{out, flags, operation, verify_lengths, breaks_std3, unicode};
  // The words of out, letters after the name included, give the dots.
  for (std::size_t k = 0; k < length; k += 8)
    for (std::uint64_t dots = bytes_equal(load(out + k), '.'); dots != 0; dots &= dots - 1)
      if (!walk.end_label(k + first_byte(dots), false)) return AsciiName::no_memory;
  if (!walk.end_label(length, true)) return AsciiName::no_memory;
  // A label with the ACE prefix is held to the STD3 rules once decoded, and not at all when
  // it is not Punycode.
  ErrorSet found =
      walk.found() | std3_errors(flags, walk.ace_labels() ? walk.not_std3() : breaks_std3);
  if (operation == Operation::to_unicode && walk.empty_non_root()) found |= XNPREP_UTS46_ERROR_X4_2;
  if (verify_lengths && !dns_name_length_ok(input)) found |= XNPREP_UTS46_ERROR_A4_1;
  if (has(flags, XNPREP_UTS46_CHECK_BIDI) && walk.right_to_left() &&
      !check_bidi({unicode.data(), unicode.size()}, found))
    return AsciiName::no_memory;
  errors = found;
  return walk.ace_labels() ? AsciiName::processed_to_unicode : AsciiName::processed;
}

}  // namespace

AsciiName process_ascii_name(std::string_view input, int flags, Operation operation, char *out,
                             ByteBuffer &unicode, ErrorSet &errors) noexcept {
  const std::size_t length = input.size();
  const bool to_unicode = operation == Operation::to_unicode;
  bool not_std3 = false, neighbours = false;
  std::uint64_t previous = 0, previous_specials = 0;
  // Maps the word at i into out; false when a byte beyond ASCII or a zero byte turns up,
  // or, for ToASCII, two hyphens in a row, which take the general processing: so does every
  // label with the ACE prefix, and every label with "--" in its 3rd and 4th places.  Notes
  // whether hyphens and dots stand side by side, the sign (with one at either end of the
  // name) of a label that the walk below must look at: an empty one, or one that starts
  // or ends with a hyphen or has two in a row.
  const auto map_word = [&](std::uint64_t word, std::size_t i) {
    // The range tests are exact for bytes below 0x80 only, but a byte of 0x80 or above
    // fails each of them, whatever the carry from the byte before it: a word that passes
    // holds none, and one that does not is looked at again.
    const std::uint64_t lower = word | bytes_between(word, 'A', 'Z') >> 2;  // 0x80 >> 2: 0x20
    store(lower, out + i);
    if (std3_or_dot(lower) != top_bits) {
      if ((word & top_bits) != 0 || bytes_equal(word, 0) != 0) return false;
      not_std3 = true;
    }
    const std::uint64_t specials = hyphens_or_dots(lower);
    if ((specials & (specials << 8 | previous_specials >> 56)) != 0) {
      const std::uint64_t hyphens = bytes_equal(lower, '-');
      if (!to_unicode && (hyphens & (hyphens << 8 | bytes_equal(previous, '-') >> 56)) != 0)
        return false;
      neighbours = true;
    }
    previous = lower;
    previous_specials = specials;
    return true;
  };
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8)
    if (!map_word(load(input.data() + i), i)) return AsciiName::beyond;
  // The last, shorter word is filled up with letters, which change nothing.
  if (i < length && !map_word(partial_word(input.data(), length, i, 'a'), i))
    return AsciiName::beyond;

  // Labels that are not empty, neither start nor end with a hyphen nor have two in a row,
  // and, for ToASCII, have at most 63 bytes (as the name then is: 1 to 63), break no label
  // criterion but the STD3 rules: only other names are walked label by label.
  const auto special = [](char c) { return c == '-' || c == '.'; };
  const bool plain = !neighbours && length >= 1 && !special(out[0]) && !special(out[length - 1]) &&
                     (to_unicode || length <= 63);
  if (!plain) return walk_labels(input, flags, operation, out, not_std3, unicode, errors);
  errors = std3_errors(flags, not_std3);
  return AsciiName::processed;
}

}  // namespace xnprep::uts46
