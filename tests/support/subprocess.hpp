// SPDX-License-Identifier: MIT
// Runs a program with a given argument vector and environment additions, and collects its
// standard output, standard error and exit status.
#ifndef XNPREP_TESTS_SUBPROCESS_HPP
#define XNPREP_TESTS_SUBPROCESS_HPP

#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or -1 when the process did not exit normally
};

// argv is passed as given (argv[0] included, so it may name the program differently or
// be empty); env holds NAME=value entries added to the current environment (a bare NAME
// removes it).
ProcessResult run_process(const std::string &path, const std::vector<std::string> &argv,
                          const std::vector<std::string> &env = {});

// As run_process, with the given text as the program's standard input.
ProcessResult run_process_with_input(const std::string &path, const std::vector<std::string> &argv,
                                     const std::string &input,
                                     const std::vector<std::string> &env = {});

// As run_process, with standard input read from the file at input_path and standard output
// written to the file at output_path (result.out stays empty), such as a directory and
// /dev/full to see how a program meets a read or a write error.
ProcessResult run_process_with_files(const std::string &path, const std::vector<std::string> &argv,
                                     const std::string &input_path, const std::string &output_path,
                                     const std::vector<std::string> &env = {});

#endif  // XNPREP_TESTS_SUBPROCESS_HPP
