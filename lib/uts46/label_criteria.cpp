// The DNS lengths of a ToASCII result (UTS #46 section 4.2 step 4).
#include "uts46/label_criteria.hpp"

namespace xnprep::uts46 {

ErrorSet dns_length_errors(std::string_view name) noexcept {
  ErrorSet errors = dns_name_length_ok(name) ? 0 : XNPREP_UTS46_ERROR_A4_1;
  std::size_t label_length = 0;
  for (const char c : name) {
    if (c != '.') {
      ++label_length;
      continue;
    }
    if (!dns_label_length_ok(label_length)) errors |= XNPREP_UTS46_ERROR_A4_2;
    label_length = 0;
  }
  if (!dns_label_length_ok(label_length)) errors |= XNPREP_UTS46_ERROR_A4_2;
  return errors;
}

}  // namespace xnprep::uts46
