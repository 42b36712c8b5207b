// SPDX-License-Identifier: MIT
// UTS #46 processing of all-ASCII names in their bytes, eight at a time: each word is
// lower-cased and classified without a branch per byte, and only names that may break a
// label criterion are walked label by label.
#include "uts46/ascii_names.hpp"

#include <cstddef>
#include <cstdint>

#include "support/byte_words.hpp"

namespace xnprep::uts46 {

namespace {

using namespace byte_words;

// The labels of a name as their ends go by, and the criteria on each.
class LabelWalk {
 public:
  LabelWalk(const char *out, int flags, bool verify_lengths)
      : out_(out),
        check_hyphens_((flags & XNPREP_UTS46_CHECK_HYPHENS) != 0),
        verify_lengths_(verify_lengths) {}

  // The label that ends at `end` (a dot, or the end of the name, `last`).
  void end_label(std::size_t end, bool last) {
    const std::string_view label{out_ + start_, end - start_};
    if (label.empty()) {
      // Empty: an error unless it is the root label, the last of two or more.
      empty_non_root_ = empty_non_root_ || !last || start_ == 0;
    } else if (check_hyphens_) {
      found_ |= hyphen_errors(label);
    }
    if (verify_lengths_ && !dns_label_length_ok(label.size())) found_ |= XNPREP_UTS46_ERROR_A4_2;
    start_ = end + 1;
  }

  ErrorSet found() const { return found_; }
  bool empty_non_root() const { return empty_non_root_; }

 private:
  const char *out_;
  bool check_hyphens_, verify_lengths_;
  std::size_t start_ = 0;
  ErrorSet found_ = 0;
  bool empty_non_root_ = false;
};

// The bytes that the STD3 rules allow after mapping, and the dot between labels.
std::uint64_t std3_or_dot(std::uint64_t lower) {
  return bytes_between(lower, 'a', 'z') | bytes_between(lower, '0', '9') | bytes_equal(lower, '-') |
         bytes_equal(lower, '.');
}

}  // namespace

bool process_ascii_name(std::string_view input, int flags, Operation operation, char *out,
                        ErrorSet &errors) noexcept {
  const std::size_t length = input.size();
  std::uint64_t not_std3 = 0, hyphens = 0, dot_pairs = 0, previous_dots = 0;
  std::uint64_t previous_hyphens = 0;
  // Maps the word at i into out; false when a byte beyond ASCII or a zero byte turns up, or
  // two hyphens in a row, which take the general processing: so does every label with the
  // ACE prefix, and every label with "--" in its 3rd and 4th places.  Notes the hyphens
  // and the dots that follow dots, the signs of a label the walk below must look at.
  const auto map_word = [&](std::uint64_t word, std::size_t i) {
    if ((word & top_bits) != 0 || bytes_equal(word, 0) != 0) return false;
    const std::uint64_t lower = word | bytes_between(word, 'A', 'Z') >> 2;  // 0x80 >> 2: 0x20
    const std::uint64_t word_hyphens = bytes_equal(lower, '-');
    if ((word_hyphens & (word_hyphens << 8 | previous_hyphens >> 56)) != 0) return false;
    previous_hyphens = word_hyphens;
    hyphens |= word_hyphens;
    store(lower, out + i);
    not_std3 |= ~std3_or_dot(lower) & top_bits;
    const std::uint64_t dots = bytes_equal(lower, '.');
    dot_pairs |= (dots & (dots << 8 | previous_dots >> 56));
    previous_dots = dots;
    return true;
  };
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8)
    if (!map_word(load(input.data() + i), i)) return false;
  if (const std::size_t rest = length - i; rest > 0) {
    // The last, shorter word is filled up with letters, which change nothing.  Read from a
    // longer name as the last eight bytes, those done already shifted out.
    const std::uint64_t letters = ones * 'a' << 8 * rest;
    std::uint64_t word = 0;
    if (length >= 8) {
      word = load(input.data() + length - 8) >> 8 * (8 - rest);
    } else {
      for (std::size_t k = 0; k < rest; ++k)
        word |= std::uint64_t{static_cast<unsigned char>(input[k])} << 8 * k;
    }
    if (!map_word(word | letters, i)) return false;
  }

  const bool verify_lengths =
      operation == Operation::to_ascii && (flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) != 0;
  LabelWalk walk{out, flags, verify_lengths};
  // Labels of 1 to 63 letters and digits break no label criterion: only other names are
  // walked label by label.
  const bool plain = hyphens == 0 && dot_pairs == 0 && length >= 1 && length <= 63 &&
                     out[0] != '.' && out[length - 1] != '.';
  if (!plain) {
    // The words of out, letters after the name included, give the dots.
    for (std::size_t k = 0; k < length; k += 8)
      for (std::uint64_t dots = bytes_equal(load(out + k), '.'); dots != 0; dots &= dots - 1)
        walk.end_label(k + first_byte(dots), false);
    walk.end_label(length, true);
  }
  ErrorSet found = walk.found();
  if ((flags & XNPREP_UTS46_USE_STD3_ASCII_RULES) != 0 && not_std3 != 0)
    found |= XNPREP_UTS46_ERROR_U1;
  if (operation == Operation::to_unicode && walk.empty_non_root()) found |= XNPREP_UTS46_ERROR_X4_2;
  if (verify_lengths && !dns_name_length_ok(input)) found |= XNPREP_UTS46_ERROR_A4_1;
  errors = found;
  return true;
}

}  // namespace xnprep::uts46
