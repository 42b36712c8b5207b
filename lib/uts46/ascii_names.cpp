// UTS #46 processing of all-ASCII names in their bytes, in one pass that maps and
// classifies the bytes through a table and looks at each label as it ends.
#include "uts46/ascii_names.hpp"

#include <array>
#include <cstddef>

namespace xnprep::uts46 {

namespace {

// The class bits of a byte: what needs the general processing, and what breaks the STD3
// rules after mapping (the label separator aside).
constexpr std::uint8_t general_processing = 1, not_std3 = 2;

constexpr auto byte_classes = [] {
  std::array<std::uint8_t, 256> classes{};
  for (std::size_t b = 0; b < classes.size(); ++b) {
    if (b >= 0x80 || b == 0) {
      classes[b] = general_processing;
    } else if (b != '.' &&
               !is_std3_character(static_cast<unsigned char>(map_ascii(static_cast<char>(b))))) {
      classes[b] = not_std3;
    }
  }
  return classes;
}();

}  // namespace

bool process_ascii_name(std::string_view input, int flags, Operation operation, char *out,
                        ErrorSet &errors) noexcept {
  const bool check_hyphens = (flags & XNPREP_UTS46_CHECK_HYPHENS) != 0;
  const bool verify_lengths =
      operation == Operation::to_ascii && (flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) != 0;
  ErrorSet found = 0;
  std::uint8_t seen = 0;
  bool empty_non_root = false;
  for (std::size_t start = 0, i = 0;; ++i) {
    if (i < input.size() && input[i] != '.') {
      const char c = input[i];
      seen |= byte_classes[static_cast<unsigned char>(c)];
      out[i] = map_ascii(c);
      continue;
    }
    if ((seen & general_processing) != 0) return false;
    const std::string_view label{out + start, i - start};
    if (label.empty()) {
      // Empty: an error unless it is the root label, the last of two or more.
      empty_non_root = empty_non_root || i < input.size() || start == 0;
    } else {
      if (starts_with_ace_prefix(label)) return false;
      if (check_hyphens) found |= hyphen_errors(label);
    }
    if (verify_lengths && !dns_label_length_ok(label.size())) found |= XNPREP_UTS46_ERROR_A4_2;
    if (i == input.size()) break;
    out[i] = '.';
    start = i + 1;
  }
  if ((flags & XNPREP_UTS46_USE_STD3_ASCII_RULES) != 0 && (seen & not_std3) != 0)
    found |= XNPREP_UTS46_ERROR_U1;
  if (operation == Operation::to_unicode && empty_non_root) found |= XNPREP_UTS46_ERROR_X4_2;
  if (verify_lengths && !dns_name_length_ok(input)) found |= XNPREP_UTS46_ERROR_A4_1;
  errors = found;
  return true;
}

}  // namespace xnprep::uts46
