// SPDX-License-Identifier: MIT
#include "run.hpp"

#include <unistd.h>

#include <cstring>

#include "conversions.hpp"
#include "diagnostics.hpp"
#include "exit_status.hpp"
#include "input_check.hpp"
#include "line_reader.hpp"
#include "output_buffer.hpp"

namespace xnprep::cli {

namespace {

class Runner {
 public:
  explicit Runner(const Settings &settings)
      : settings_(settings), converter_(make_converter(settings)) {}

  void process(Item item, const char *origin, std::size_t number) {
    Outcome outcome;
    if (settings_.with_input) append_input(item);
    if (check_item(item, !settings_.locale, outcome) && converter_->convert(item, outcome)) {
      if (outcome.echo)
        out_.append(item.text, item.size);
      else
        out_.append(outcome.text, outcome.size);
    } else {
      failed_ = true;
      report_failure(err_, origin, number, item, outcome);
      if (settings_.with_input) out_.append(failure_name(outcome));
    }
    out_.append('\n');
  }

  void flush() {
    out_.flush();
    err_.flush();
  }

  // The input column of --with-input: the item as read, and a tab.  An argument holding a
  // line break, which would split the line, is shown escaped as on standard error.
  void append_input(Item item) {
    if (std::memchr(item.text, '\n', item.size) != nullptr)
      append_escaped(out_, item.text, item.size);
    else
      out_.append(item.text, item.size);
    out_.append('\t');
  }

  // Output that cannot be written is not worth producing.
  bool output_failed() const { return out_.error() != 0; }

  int finish(int read_error) {
    flush();
    if (read_error != 0) return io_failure("read standard input", read_error);
    if (out_.error() != 0) return io_failure("write standard output", out_.error());
    return failed_ ? exit_some_failed : exit_all_converted;
  }

 private:
  const Settings &settings_;
  std::unique_ptr<Converter> converter_;
  OutputBuffer out_{STDOUT_FILENO};
  OutputBuffer err_{STDERR_FILENO, std::size_t{64} << 10};
  bool failed_ = false;
};

}  // namespace

int run(const Settings &settings) {
  Runner runner(settings);
  if (!settings.items.empty()) {
    std::size_t number = 0;
    for (const char *item : settings.items)
      runner.process({item, std::strlen(item)}, "argument", ++number);
    return runner.finish(0);
  }
  LineReader reader(
      STDIN_FILENO, [](void *r) { static_cast<Runner *>(r)->flush(); }, &runner);
  Line line;
  std::size_t number = 0;
  while (!runner.output_failed() && reader.next(line))
    runner.process({line.text, line.size}, "line", ++number);
  return runner.finish(reader.error());
}

}  // namespace xnprep::cli
