// SPDX-License-Identifier: MIT
// The lines of standard input converted on several threads, and written in their order.
#ifndef XNPREP_CLI_PARALLEL_LINES_HPP
#define XNPREP_CLI_PARALLEL_LINES_HPP

#include <cstddef>
#include <optional>

#include "command_line.hpp"
#include "output_buffer.hpp"

namespace xnprep::cli {

// Standard input is cut into blocks of about this many bytes of whole lines; at most two
// blocks per thread are in memory, with their results.
constexpr std::size_t parallel_block_size = std::size_t{512} << 10;

struct LinesConverted {
  bool failed = false;  // some line failed
  int read_error = 0;   // errno of a failed read, or 0
};

// Converts the lines of standard input on `jobs` worker threads and appends to out and err
// what converting them one after the other would: the same bytes, the same line numbers.
// Output is flushed whenever reading more would wait.  Null when no thread could be
// started, before anything is read.
std::optional<LinesConverted> convert_lines_in_parallel(const Settings &settings, unsigned jobs,
                                                        OutputBuffer &out, OutputBuffer &err);

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_PARALLEL_LINES_HPP
