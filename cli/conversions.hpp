// SPDX-License-Identifier: MIT
// The conversion of one item for each command, over the library's public interface.
#ifndef XNPREP_CLI_CONVERSIONS_HPP
#define XNPREP_CLI_CONVERSIONS_HPP

#include <cstddef>
#include <memory>

#include <xnprep/xnprep.hpp>

#include "command_line.hpp"

namespace xnprep::cli {

// One item of input, zero-terminated at text[size].
struct Item {
  const char *text;
  std::size_t size;
};

// What one item gave: the text to print, or why it failed.
struct Outcome {
  // Success: the text (zero-terminated at text[size]), or the item itself when echo is set.
  const char *text = nullptr;
  std::size_t size = 0;
  bool echo = false;
  unique_block<char> block;  // owns text when the library allocated it

  // Failure: the symbolic name of the library's code (null for the tool's own checks), or
  // the tool's own name for what it found itself (shown by --with-input only), the
  // message, and optional context such as a position.  detail_names_failure: the detail
  // names the failure better than the code does (the UTS #46 status codes).
  const char *code_name = nullptr;
  const char *tool_code = nullptr;
  const char *message = nullptr;
  char detail[160];
  bool detail_names_failure = false;

  Outcome() { detail[0] = '\0'; }
};

class Converter {
 public:
  virtual ~Converter() = default;
  // Converts one item into outcome; false when the item fails.
  virtual bool convert(Item item, Outcome &outcome) = 0;
};

// The converter of the command, for UTF-8 text or, with settings.locale, for text in the
// charset named by CHARSET.
std::unique_ptr<Converter> make_converter(const Settings &settings);

// Records a failure of the library's code in outcome; returns false.
bool library_failure(Outcome &outcome, family f, int code);

// Records a failure found by the tool itself, under its own name
// ("XNPREP_TOOL_INVALID_UTF8"); returns false.
bool tool_failure(Outcome &outcome, const char *tool_code, const char *message);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_CONVERSIONS_HPP
