// SPDX-License-Identifier: MIT
// resolver-test: the shape of its output for a name that resolves locally, one that does
// not, and the default name; it always exits with status 0.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "subprocess.hpp"

namespace {

// The argument lists below repeat this path as their first element, in the place of the program's
// own name.
const std::string program = RESOLVER_TEST;

TEST(ResolverProgram, PrintsFirstAnswerOfLocalhost) {
  const auto r = run_process(program, {program, "localhost"});
  // Either the IPv4 or the IPv6 loopback address may come first, and the canonical name may carry
  // more after "localhost".
  EXPECT_TRUE(std::regex_match(r.out, std::regex("gettaddrinfo-idn \\(localhost\\):\n"
                                                 "address `(127\\.0\\.0\\.1|::1)'\n"
                                                 "canonical name `localhost[^'\n]*'\n")))
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(ResolverProgram, ReportsResolverErrorWithStatusZero) {
  // The extra argument never shows up in the output: only the first name is looked up.
  const auto r = run_process(program, {program, "nonexistent.invalid", "ignored"});
  // The error number may be negative and the message varies by resolver, so only their shape is
  // checked.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("gettaddrinfo-idn \\(nonexistent\\.invalid\\):\n"
                                                 "gettaddrinfo-idn err -?[0-9]+: [^\n]+\n")))
      << r.out;
  EXPECT_EQ(r.status, 0);
}

TEST(ResolverProgram, DefaultNameKeepsItsSemicolon) {
  const auto r = run_process(program, {program});
  // Whether "localhost;" resolves depends on the system resolver, so both an error line and an
  // answer are accepted.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("gettaddrinfo-idn \\(localhost;\\):\n"
                                                 "(gettaddrinfo-idn err -?[0-9]+: [^\n]+\n|"
                                                 "address `[^'\n]*'\ncanonical name `[^'\n]*'\n)")))
      << r.out;
  EXPECT_EQ(r.status, 0);
}

}  // namespace
