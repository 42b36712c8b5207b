// UTS #46 processing of all-ASCII names in their bytes.
#include "uts46/ascii_names.hpp"

#include <cstddef>

namespace xnprep::uts46 {

bool process_ascii_name(std::string_view input, int flags, Operation operation, char *out,
                        ErrorSet &errors) noexcept {
  ErrorSet found = 0;
  bool std3_holds = true;
  std::size_t label_start = 0, labels = 1;
  bool empty_non_root = false;
  for (std::size_t i = 0;; ++i) {
    if (i == input.size() || input[i] == '.') {
      const std::string_view label{out + label_start, i - label_start};
      if (label.empty()) {
        empty_non_root = empty_non_root || i < input.size() || labels == 1;
      } else {
        if (starts_with_ace_prefix(label)) return false;
        if ((flags & XNPREP_UTS46_CHECK_HYPHENS) != 0) found |= hyphen_errors(label);
      }
      if (i == input.size()) break;
      out[i] = '.';
      label_start = i + 1;
      ++labels;
      continue;
    }
    const char c = input[i];
    if (static_cast<unsigned char>(c) >= 0x80 || c == 0) return false;
    out[i] = map_ascii(c);
    std3_holds = std3_holds && is_std3_character(static_cast<unsigned char>(out[i]));
  }
  if ((flags & XNPREP_UTS46_USE_STD3_ASCII_RULES) != 0 && !std3_holds)
    found |= XNPREP_UTS46_ERROR_U1;
  if (operation == Operation::to_unicode) {
    if (empty_non_root) found |= XNPREP_UTS46_ERROR_X4_2;
  } else if ((flags & XNPREP_UTS46_VERIFY_DNS_LENGTH) != 0) {
    found |= dns_length_errors({out, input.size()});
  }
  errors = found;
  return true;
}

}  // namespace xnprep::uts46
