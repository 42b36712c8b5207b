// SPDX-License-Identifier: MIT
// The tld-test program as a whole: its quiet and failing runs.  (The verbose output of a
// passing run is compared with programs/expected/tld-test-v.out by its own test.)
#include <gtest/gtest.h>

#include <string>

#include "subprocess.hpp"

namespace {

const std::string program = TLD_TEST_PROGRAM;

TEST(TldTestProgram, QuietRunPrintsNothing) {
  for (const char *charset : {"CHARSET", "CHARSET=UTF-8", "CHARSET=ISO-8859-1"}) {
    const auto r = run_process(program, {program}, {charset});
    EXPECT_EQ(r.out, "") << charset;
    EXPECT_EQ(r.err, "") << charset;
    EXPECT_EQ(r.status, 0) << charset;
  }
}

// An unknown locale charset makes the conversion of "foo" fail: only that check fails.
TEST(TldTestProgram, UnknownCharsetFailsTheLocaleCheck) {
  const std::string failure = "FAIL: tld_check_lz (\"foo\") != TLD_SUCCESS: 4\n";
  const auto quiet = run_process(program, {program}, {"CHARSET=NO-SUCH-CHARSET"});
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, failure);
  EXPECT_EQ(quiet.status, 1);

  const auto verbose = run_process(program, {program, "-v"}, {"CHARSET=NO-SUCH-CHARSET"});
  EXPECT_EQ(verbose.err, failure);
  EXPECT_TRUE(verbose.out.starts_with("TLD entry 0: Simple valid French domain\n"));
  EXPECT_TRUE(verbose.out.ends_with("Self tests done with 1 errors\n"));
  EXPECT_EQ(verbose.status, 1);

  // Breaking on the error ends the run before the vectors.
  const auto breaking = run_process(program, {program, "-v", "-b"}, {"CHARSET=NO-SUCH-CHARSET"});
  EXPECT_EQ(breaking.out, "");
  EXPECT_EQ(breaking.err, failure);
  EXPECT_EQ(breaking.status, 1);
}

}  // namespace
