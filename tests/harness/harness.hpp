// SPDX-License-Identifier: MIT
// The frame of the self-test programs: main() reads the options, calls the program's
// test_run() once, prints the summary in verbose mode and returns the exit status.
#ifndef XNPREP_TESTS_HARNESS_HPP
#define XNPREP_TESTS_HARNESS_HPP

#include <cstddef>
#include <cstdint>

extern int test_verbose;         // "-v" / "--verbose"
extern int test_break_on_error;  // "-b" / "--break-on-error"
extern int test_error_count;     // failed checks so far

// Supplied by each program: runs all its checks, reporting failures through test_fail.
void test_run(void);

// Prints the message on standard error, counts it, and exits with status 1 at once when
// breaking on errors.
void test_fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

void test_print_escaped(const char *bytes, std::size_t length);
void test_print_hex(const char *bytes, std::size_t length);
void test_print_bits(const char *bytes, std::size_t length);
// A length of SIZE_MAX means: up to the first zero code point.
void test_print_ucs4(const std::uint32_t *ucs4, std::size_t length);

#endif  // XNPREP_TESTS_HARNESS_HPP
