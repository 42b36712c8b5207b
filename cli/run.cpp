// SPDX-License-Identifier: MIT
#include "run.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "conversions.hpp"
#include "diagnostics.hpp"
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
    if (check_item(item, !settings_.locale, outcome) && converter_->convert(item, outcome)) {
      if (outcome.echo)
        out_.append(item.text, item.size);
      else
        out_.append(outcome.text, outcome.size);
    } else {
      failed_ = true;
      report_failure(err_, origin, number, item, outcome);
    }
    out_.append('\n');
  }

  void flush() {
    out_.flush();
    err_.flush();
  }

  // Output that cannot be written is not worth producing.
  bool output_failed() const { return out_.error() != 0; }

  int finish(int read_error) {
    flush();
    if (read_error != 0) {
      std::fprintf(stderr, "xnprep: cannot read standard input: %s\n", std::strerror(read_error));
      return 1;
    }
    if (out_.error() != 0) {
      std::fprintf(stderr, "xnprep: cannot write standard output: %s\n",
                   std::strerror(out_.error()));
      return 1;
    }
    return failed_ ? 1 : 0;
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
