// SPDX-License-Identifier: MIT
#include "item_processor.hpp"

#include <cstring>

#include "diagnostics.hpp"
#include "input_check.hpp"

namespace xnprep::cli {

ItemProcessor::ItemProcessor(const Settings &settings)
    : settings_(settings), converter_(make_converter(settings)) {}

bool ItemProcessor::process(Item item, const char *origin, std::size_t number, OutputBuffer &out,
                            OutputBuffer &err) {
  Outcome outcome;
  if (settings_.with_input) append_input(item, out);
  const bool converted =
      check_item(item, !settings_.locale, outcome) && converter_->convert(item, outcome);
  if (converted) {
    if (outcome.echo)
      out.append(item.text, item.size);
    else
      out.append(outcome.text, outcome.size);
  } else {
    report_failure(err, origin, number, item, outcome);
    if (settings_.with_input) out.append(failure_name(outcome));
  }
  out.append('\n');
  return converted;
}

// The input column of --with-input: the item as read, and a tab.  An argument holding a
// line break, which would split the line, is shown escaped as on standard error.
void ItemProcessor::append_input(Item item, OutputBuffer &out) const {
  if (std::memchr(item.text, '\n', item.size) != nullptr)
    append_escaped(out, item.text, item.size);
  else
    out.append(item.text, item.size);
  out.append('\t');
}

}  // namespace xnprep::cli
