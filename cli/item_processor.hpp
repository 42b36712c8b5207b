// SPDX-License-Identifier: MIT
// The line that one item gives on standard output and, when it fails, on standard error.
#ifndef XNPREP_CLI_ITEM_PROCESSOR_HPP
#define XNPREP_CLI_ITEM_PROCESSOR_HPP

#include <cstddef>
#include <memory>

#include "command_line.hpp"
#include "conversions.hpp"
#include "output_buffer.hpp"

namespace xnprep::cli {

// Converts items one after the other with the command's converter, which keeps state
// between items: one processor per thread.
class ItemProcessor {
 public:
  explicit ItemProcessor(const Settings &settings);

  // Appends the item's output line to out and, when it fails, its diagnostic line to err
  // ('xnprep: line 3: ...'; origin "line" or "argument").  False when it fails.
  bool process(Item item, const char *origin, std::size_t number, OutputBuffer &out,
               OutputBuffer &err);

 private:
  void append_input(Item item, OutputBuffer &out) const;

  const Settings &settings_;
  std::unique_ptr<Converter> converter_;
};

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_ITEM_PROCESSOR_HPP
