// SPDX-License-Identifier: MIT
#include "subprocess.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

// The current environment, which merged_environment copies for the child.
extern char **environ;

namespace {

// Reads until end of file; a read error also ends the loop, returning what was read so far.
std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// Starts from the current environment; each change "NAME=value" replaces every entry for NAME, and
// a change without '=' only removes NAME: {"LANG=C"} sets LANG, {"CHARSET"} drops CHARSET.
std::vector<std::string> merged_environment(const std::vector<std::string> &changes) {
  std::vector<std::string> result;
  for (char **e = environ; *e != nullptr; ++e) result.emplace_back(*e);
  for (const auto &change : changes) {
    const auto name = change.substr(0, change.find('='));
    std::erase_if(result, [&](const std::string &entry) {
      // Comparing NAME with its '=' keeps a change to NAME from removing NAMEX.
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) result.push_back(change);
  }
  return result;
}

// Runs the program with standard input from `in` when it is not null, and standard output
// to `given_out` when it is not null, instead of a file collected into result.out.
ProcessResult spawn(const std::string &path, const std::vector<std::string> &argv,
                    const std::vector<std::string> &env, FILE *in, FILE *given_out = nullptr) {
  // Output goes to temporary files so that a large output cannot block the child.
  FILE *out = given_out != nullptr ? given_out : std::tmpfile();
  FILE *err = std::tmpfile();
  if (out == nullptr || err == nullptr) throw std::runtime_error("tmpfile failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input is redirected only when given; otherwise the child inherits the caller's.
  if (in != nullptr) posix_spawn_file_actions_adddup2(&actions, fileno(in), 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), 1);
  posix_spawn_file_actions_adddup2(&actions, fileno(err), 2);

  std::vector<char *> args;
  // posix_spawn takes non-const char pointers; both arrays end with the null pointer it requires.
  for (const auto &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  const auto environment = merged_environment(env);
  std::vector<char *> envp;
  for (const auto &e : environment) envp.push_back(const_cast<char *>(e.c_str()));
  envp.push_back(nullptr);

  pid_t pid;
  // posix_spawn does not search PATH, so path must name the program itself.
  const int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("posix_spawn failed: " + std::string(std::strerror(rc)));

  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ProcessResult result;
  // A child ended by a signal, not by exit, reports -1.
  result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  // The child wrote through shared descriptors, which leaves the offsets at the end; rewinding
  // lets read_all start at the beginning.
  std::rewind(out);
  std::rewind(err);
  // A given output file is left open for the caller, who closes it.
  if (given_out == nullptr) {
    result.out = read_all(fileno(out));
    std::fclose(out);
  }
  result.err = read_all(fileno(err));
  std::fclose(err);
  return result;
}

}  // namespace

ProcessResult run_process(const std::string &path, const std::vector<std::string> &argv,
                          const std::vector<std::string> &env) {
  return spawn(path, argv, env, nullptr);
}

ProcessResult run_process_with_input(const std::string &path, const std::vector<std::string> &argv,
                                     const std::string &input,
                                     const std::vector<std::string> &env) {
  // The input sits in a temporary file too, so the child can read it at its own pace.
  FILE *in = std::tmpfile();
  if (in == nullptr) throw std::runtime_error("tmpfile failed");
  if (!input.empty() && std::fwrite(input.data(), 1, input.size(), in) != input.size())
    throw std::runtime_error("cannot write the input");
  // Flushing puts the bytes in the file before the child reads the descriptor, and rewinding makes
  // it read from the start.
  std::fflush(in);
  std::rewind(in);
  ProcessResult result = spawn(path, argv, env, in);
  std::fclose(in);
  return result;
}

ProcessResult run_process_with_files(const std::string &path, const std::vector<std::string> &argv,
                                     const std::string &input_path, const std::string &output_path,
                                     const std::vector<std::string> &env) {
  const int in_fd = open(input_path.c_str(), O_RDONLY);
  // The output file is opened without O_CREAT or O_TRUNC, so it must already exist, and output
  // shorter than its content leaves the rest in place.
  const int out_fd = open(output_path.c_str(), O_WRONLY);
  if (in_fd < 0 || out_fd < 0) {
    if (in_fd >= 0) close(in_fd);
    if (out_fd >= 0) close(out_fd);
    throw std::runtime_error("cannot open " + input_path + " or " + output_path);
  }
  // fdopen gives spawn the FILE pointers it takes; fclose below closes the descriptors as well.
  FILE *in = fdopen(in_fd, "r");
  FILE *out = fdopen(out_fd, "w");
  ProcessResult result = spawn(path, argv, env, in, out);
  std::fclose(in);
  std::fclose(out);
  return result;
}
