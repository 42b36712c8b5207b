// The DNS lengths of ToASCII (UTS #46 section 4.2 step 4).
#include "uts46/label_criteria.hpp"

#include <algorithm>

namespace xnprep::uts46 {

ErrorSet dns_length_errors(std::string_view name) noexcept {
  constexpr std::size_t max_name_length = 253, max_label_length = 63;
  ErrorSet errors = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = std::min(name.find('.', start), name.size());
    if (stop == start || stop - start > max_label_length) errors |= XNPREP_UTS46_ERROR_A4_2;
    if (stop == name.size()) break;
    start = stop + 1;
  }
  const std::size_t length = !name.empty() && name.back() == '.' ? name.size() - 1 : name.size();
  if (length == 0 || length > max_name_length) errors |= XNPREP_UTS46_ERROR_A4_1;
  return errors;
}

}  // namespace xnprep::uts46
