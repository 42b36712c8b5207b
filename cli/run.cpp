// SPDX-License-Identifier: MIT
#include "run.hpp"

#include <unistd.h>

#include <cstring>
#include <optional>

#include "available_cores.hpp"
#include "exit_status.hpp"
#include "item_processor.hpp"
#include "line_reader.hpp"
#include "output_buffer.hpp"
#include "parallel_lines.hpp"

namespace xnprep::cli {

namespace {

// Items are numbered from 1 as "argument", and every item is processed even after one fails.
// read_error stays 0 since nothing is read.
LinesConverted convert_arguments(const Settings &settings, OutputBuffer &out, OutputBuffer &err) {
  ItemProcessor processor(settings);
  LinesConverted done;
  std::size_t number = 0;
  for (const char *item : settings.items)
    if (!processor.process({item, std::strlen(item)}, "argument", ++number, out, err))
      done.failed = true;
  return done;
}

struct Streams {
  OutputBuffer &out;
  OutputBuffer &err;
};

// The lines of standard input, one after the other on this thread.
LinesConverted convert_lines(const Settings &settings, OutputBuffer &out, OutputBuffer &err) {
  ItemProcessor processor(settings);
  Streams streams{out, err};
  // LineReader takes the callback and its data as a plain function and void pointer, so the two
  // buffers are bundled in Streams and flushed together.
  LineReader reader(
      STDIN_FILENO,
      [](void *s) {
        static_cast<Streams *>(s)->out.flush();
        static_cast<Streams *>(s)->err.flush();
      },
      &streams);
  LinesConverted done;
  Line line;
  std::size_t number = 0;
  // Output that cannot be written is not worth producing.
  while (out.error() == 0 && reader.next(line))
    if (!processor.process({line.text, line.size}, "line", ++number, out, err)) done.failed = true;
  // The read error is taken from the reader even when the loop ended on a write error instead.
  done.read_error = reader.error();
  return done;
}

}  // namespace

int run(const Settings &settings) {
  OutputBuffer out(STDOUT_FILENO);
  OutputBuffer err(STDERR_FILENO, std::size_t{64} << 10);
  // A jobs setting of 0 means one job per available core.
  const unsigned jobs = settings.jobs != 0 ? settings.jobs : available_cores();
  std::optional<LinesConverted> done;
  // Arguments always run on this thread. Standard input goes parallel only with more than one job,
  // and the fallback below covers both a single job and a pipeline that could start no thread.
  if (!settings.items.empty())
    done = convert_arguments(settings, out, err);
  else if (jobs > 1)
    done = convert_lines_in_parallel(settings, jobs, out, err);
  if (!done) done = convert_lines(settings, out, err);
  out.flush();
  err.flush();
  // The order of these checks picks the exit status: a read error comes before a write error, and
  // both come before failed items.
  if (done->read_error != 0) return io_failure("read standard input", done->read_error);
  if (out.error() != 0) return io_failure("write standard output", out.error());
  return done->failed ? exit_some_failed : exit_all_converted;
}

}  // namespace xnprep::cli
