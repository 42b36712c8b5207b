// SPDX-License-Identifier: MIT
// The self-test harness: option parsing, status, summary and the exact bytes of the
// printers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.hpp"
#include "subprocess.hpp"

namespace {

// HARNESS_PROBE names the probe program, which every HarnessMain test runs as a child process.
const std::string probe = HARNESS_PROBE;
// What follows the program name in the usage line the probe prints for help.
const std::string usage_tail = " [-vbh?] [--verbose] [--break-on-error] [--help]\n";

// run_probe puts the probe in front as argv[0]. PROBE_FAILURES sets how many failures the probe's
// test run reports, "failure 1" to "failure N".
ProcessResult run_probe(std::vector<std::string> args, int failures = 0) {
  args.insert(args.begin(), probe);
  return run_process(probe, args, {"PROBE_FAILURES=" + std::to_string(failures)});
}

TEST(HarnessMain, QuietRunPrintsNoSummary) {
  const auto r = run_probe({});
  EXPECT_EQ(r.out, "test_run verbose=0\ntest_run done\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(HarnessMain, VerboseRunPrintsSummary) {
  for (const char *option : {"-v", "--verbose"}) {
    const auto r = run_probe({option});
    EXPECT_EQ(r.out, "test_run verbose=1\ntest_run done\nSelf tests done with 0 errors\n");
    EXPECT_EQ(r.status, 0);
  }
}

// Failures go to standard error and set status 1. Only -v adds the summary line, with the error
// count.
TEST(HarnessMain, FailuresGoToStandardErrorAndSetStatus) {
  auto r = run_probe({}, 2);
  EXPECT_EQ(r.err, "failure 1\nfailure 2\n");
  EXPECT_EQ(r.out, "test_run verbose=0\ntest_run done\n");
  EXPECT_EQ(r.status, 1);

  r = run_probe({"-v"}, 2);
  EXPECT_EQ(r.out, "test_run verbose=1\ntest_run done\nSelf tests done with 2 errors\n");
  EXPECT_EQ(r.status, 1);
}

// With break-on-error, the run stops at the first failure: neither "test_run done" nor the summary
// appears.
TEST(HarnessMain, BreakOnErrorStopsAfterFirstMessage) {
  for (const char *option : {"-b", "--break-on-error"}) {
    const auto r = run_probe({"-v", option}, 3);
    EXPECT_EQ(r.err, "failure 1\n");
    EXPECT_EQ(r.out, "test_run verbose=1\n");  // no summary line
    EXPECT_EQ(r.status, 1);
  }
}

// Help anywhere in the arguments prints the usage with argv[0], runs no test and exits 1, even
// after an unknown "-x".
TEST(HarnessMain, HelpAnywhereWinsAndSkipsTests) {
  for (const std::vector<std::string> &args : {std::vector<std::string>{"-h"},
                                               {"-?"},
                                               {"--help"},
                                               {"-v", "--help"},
                                               {"--help", "-v"},
                                               {"-b", "-x", "-h"}}) {
    const auto r = run_probe(args, 1);
    EXPECT_EQ(r.out, "Usage: " + probe + usage_tail);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
  }
}

// Combined flags, "--verbose=1" and a bare "v" match nothing: verbose stays 0, and "test_run done"
// appears although a failure occurred, so break-on-error is off too.
TEST(HarnessMain, UnknownAndCombinedArgumentsAreIgnored) {
  const auto r = run_probe({"-x", "-vb", "--verbose=1", "v"}, 1);
  EXPECT_EQ(r.out, "test_run verbose=0\ntest_run done\n");
  EXPECT_EQ(r.err, "failure 1\n");
  EXPECT_EQ(r.status, 1);
}

// Without the probe's own path in front, "-v" becomes argv[0] and is still scanned as an option,
// so "--help" prints itself as the program name.
TEST(HarnessMain, ProgramNameIsScannedLikeAnArgument) {
  auto r = run_process(probe, {"-v"}, {"PROBE_FAILURES=0"});
  EXPECT_EQ(r.out, "test_run verbose=1\ntest_run done\nSelf tests done with 0 errors\n");
  r = run_process(probe, {"--help"}, {"PROBE_FAILURES=0"});
  EXPECT_EQ(r.out, "Usage: --help" + usage_tail);
  EXPECT_EQ(r.status, 1);
}

// With no argument vector at all, the tests still run quietly and succeed.
TEST(HarnessMain, EmptyArgumentVectorRunsTheTests) {
  const auto r = run_process(probe, {}, {"PROBE_FAILURES=0"});
  EXPECT_EQ(r.out, "test_run verbose=0\ntest_run done\n");
  EXPECT_EQ(r.status, 0);
}

// Captures what the printer writes to stdout. The fflush makes the C stdio buffer reach the
// capture before GetCapturedStdout reads it.
template <typename Print, typename Data>
std::string captured(Print print, const Data *data, std::size_t length) {
  testing::internal::CaptureStdout();
  print(data, length);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The header gives the byte count, then a tab and the text. Letters, digits, space and "." show as
// they are; "-" and non-ASCII bytes show as \xHH. The eighth byte is the literal's terminating
// zero. After 16 bytes, the line closes with a quote and the next opens with one.
TEST(HarnessPrinters, Escaped) {
  EXPECT_EQ(captured(test_print_escaped, "Az09 .-\xC3", 8),
            " (length 8 bytes):\n\tAz09 .\\x2D\\xC3\n");
  const std::string sixteen(16, 'a');
  EXPECT_EQ(captured(test_print_escaped, sixteen.data(), 16),
            " (length 16 bytes):\n\t" + sixteen + "\n");
  const std::string seventeen(17, 'a');
  EXPECT_EQ(captured(test_print_escaped, seventeen.data(), 17),
            " (length 17 bytes):\n\t" + sixteen + "'\n\t'a\n");
  EXPECT_EQ(captured(test_print_escaped, "", 0), " (length 0 bytes):\n\t\n");
}

// Eight bytes per group, each group followed by an extra space, and 16 bytes per line behind "\t;;
// ". A short last line still ends each byte with a space.
TEST(HarnessPrinters, Hex) {
  const char bytes[17] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, '\xff'};
  EXPECT_EQ(captured(test_print_hex, bytes, 8), "\t;; 00 01 02 03 04 05 06 07  \n");
  EXPECT_EQ(captured(test_print_hex, bytes, 16),
            "\t;; 00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  \n");
  EXPECT_EQ(captured(test_print_hex, bytes, 17),
            "\t;; 00 01 02 03 04 05 06 07  08 09 0a 0b 0c 0d 0e 0f  \n\t;; ff \n");
}

// Three bytes per group and six per line, each as eight binary digits.
TEST(HarnessPrinters, Bits) {
  const char bytes[7] = {'\x80', 1, '\xff', 0, 0x55, 0x0f, 'A'};
  EXPECT_EQ(captured(test_print_bits, bytes, 3), "\t;; 10000000 00000001 11111111  \n");
  EXPECT_EQ(captured(test_print_bits, bytes, 6),
            "\t;; 10000000 00000001 11111111  00000000 01010101 00001111  \n");
  EXPECT_EQ(captured(test_print_bits, bytes, 7),
            "\t;; 10000000 00000001 11111111  00000000 01010101 00001111  \n"
            "\t;; 01000001 \n");
}

// Four code points per group and eight per line. SIZE_MAX means up to the zero: after a full line
// of eight, an empty "\t;; " line follows, and starting at the zero gives that empty line alone.
TEST(HarnessPrinters, Ucs4) {
  const std::uint32_t points[9] = {0x41, 0x10FFFF, 3, 4, 5, 6, 7, 8, 0};
  const std::string eight = "\t;; U+0041 U+10ffff U+0003 U+0004  U+0005 U+0006 U+0007 U+0008  ";
  EXPECT_EQ(captured(test_print_ucs4, points, 8), eight + "\n");
  EXPECT_EQ(captured(test_print_ucs4, points, SIZE_MAX), eight + "\n\t;; \n");
  EXPECT_EQ(captured(test_print_ucs4, points, 2), "\t;; U+0041 U+10ffff \n");
  EXPECT_EQ(captured(test_print_ucs4, points + 8, SIZE_MAX), "\t;; \n");
}

}  // namespace
