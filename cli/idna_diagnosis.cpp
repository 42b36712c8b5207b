// SPDX-License-Identifier: MIT
#include "idna_diagnosis.hpp"

#include <cstdio>

#include "idna_label_failure.hpp"

namespace xnprep::cli {

void explain_to_ascii_failure(std::string_view utf8_name, int flags, Outcome &outcome) {
  const auto failure = find_idna_label_failure(utf8_name, flags);
  if (!failure) return;
  // The failure's index counts from 0, while the detail counts labels from 1.
  const std::size_t number = failure->index + 1;
  // STRINGPREP_OK stands both for a refusal outside Nameprep and for a label that Nameprep accepts
  // on its own; either way only the label number is written.
  if (failure->stringprep_code == STRINGPREP_OK)
    std::snprintf(outcome.detail, sizeof outcome.detail, "label %zu", number);
  else
    std::snprintf(outcome.detail, sizeof outcome.detail, "label %zu: %s: %s", number,
                  code_name(family::stringprep, failure->stringprep_code),
                  code_message(family::stringprep, failure->stringprep_code));
}

}  // namespace xnprep::cli
