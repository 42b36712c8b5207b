// SPDX-License-Identifier: MIT
// charset-test under different CHARSET values: exact standard output, standard error and
// exit status, quiet and verbose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "subprocess.hpp"

namespace {

const std::string program = CHARSET_TEST;

ProcessResult run_under(const std::string &charset_setting, bool verbose) {
  std::vector<std::string> argv = {program};
  if (verbose) argv.push_back("-v");
  return run_process(program, argv, {charset_setting});
}

std::string pass_lines(const std::string &charset, const std::string &to_utf8,
                       const std::string &from_utf8) {
  return "PASS: stringprep_locale_charset == " + charset +
         "\nPASS: stringprep_locale_to_utf8(\"foo\") == " + to_utf8 +
         "\nPASS: stringprep_utf8_to_locale(\"foo\") == " + from_utf8 + "\n";
}

TEST(CharsetProgram, PassesWhereFooIsAscii) {
  const struct {
    const char *setting;  // a bare CHARSET removes the variable
    const char *shown;
  } cases[] = {
      {"CHARSET", "ASCII"},
      {"CHARSET=", "ASCII"},
      {"CHARSET=UTF-8", "UTF-8"},
      {"CHARSET=utf-8", "utf-8"},
      {"CHARSET=ISO-8859-1", "ISO-8859-1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.setting);
    auto r = run_under(c.setting, false);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);

    r = run_under(c.setting, true);
    EXPECT_EQ(r.out, pass_lines(c.shown, "foo", "foo") + "Self tests done with 0 errors\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(CharsetProgram, FailsForAnUnknownCharset) {
  const std::string failures =
      "FAIL: stringprep_locale_to_utf8(\"foo\") == (null)\n"
      "FAIL: stringprep_utf8_to_locale(\"foo\") == (null)\n";
  auto r = run_under("CHARSET=no-such-charset", false);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, failures);
  EXPECT_EQ(r.status, 1);

  r = run_under("CHARSET=no-such-charset", true);
  EXPECT_EQ(r.out,
            pass_lines("no-such-charset", "(null)", "(null)") + "Self tests done with 2 errors\n");
  EXPECT_EQ(r.err, failures);
  EXPECT_EQ(r.status, 1);

  // Breaking on errors stops after the first failure, before its own verbose line.
  r = run_process(program, {program, "-v", "-b"}, {"CHARSET=no-such-charset"});
  EXPECT_EQ(r.out, "PASS: stringprep_locale_charset == no-such-charset\n");
  EXPECT_EQ(r.err, "FAIL: stringprep_locale_to_utf8(\"foo\") == (null)\n");
  EXPECT_EQ(r.status, 1);
}

TEST(CharsetProgram, ShowsBytesOfACharsetWhereFooDiffers) {
  // In EBCDIC the ASCII bytes of "foo" are not all valid, and "foo" is written 86 96 96.
  const auto r = run_under("CHARSET=EBCDIC-US", false);
  EXPECT_EQ(r.err,
            "FAIL: stringprep_locale_to_utf8(\"foo\") == (null)\n"
            "FAIL: stringprep_utf8_to_locale(\"foo\") == \x86\x96\x96\n");
  EXPECT_EQ(r.status, 1);
}

}  // namespace
