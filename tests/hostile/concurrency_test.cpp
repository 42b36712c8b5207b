// SPDX-License-Identifier: MIT
// Every family from several threads at once on shared inputs: the results must equal those
// of a single thread.  The tables are shared constant data and CHARSET is read on every
// locale conversion; run under ThreadSanitizer, this also shows that nothing is written
// that another thread reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <xnprep/xnprep.h>

#include "scoped_charset.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;

// Inputs that every thread reads.
const std::string names[] = {
    "B\xC3\xBC"
    "cher.example",
    "xn--egbpdaj6bu4bxfgehfvwxn.xn--ihqwcrb4cv8a8dqg056pqjye",
    "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC\xE3\x80\x82gr",
    "\xE1\x84\x80\xCC\x80\xE1\x85\xA1\xEF\xB7\xBA\xC3\x9F\xC2\xAD.fr",
    "exampl\xC3\xA9\xC2\xAA.fr",
    "\xD7\x90"
    "a.com",
    "\xC0\x80 invalid",
};

std::string show(const char *text) {
  std::string out = text != nullptr ? text : "(null)";
  return out;
}

// A malloc'ed result of either kind, written down as text and freed.
std::string take(char *text) {
  return xnprep_test::take_string(text);
}

std::string take(std::uint32_t *ucs4) {
  return xnprep_test::describe(xnprep_test::take_code_points(ucs4));
}

// The code a call returns, then the result it stored through its pointer (the call runs
// first).
template <typename Out, typename Call>
std::string outcome(Call call) {
  Out *out = nullptr;
  const int rc = call(&out);
  return std::to_string(rc) + ":" + take(out) + "|";
}

// The code a call returns, then the count it stored.
template <typename Call>
std::string counted(Call call) {
  std::size_t count = 77;
  const int rc = call(&count);
  return std::to_string(rc) + ":" + std::to_string(count) + "|";
}

// One call of each family on one input, written down as text.
std::string run_every_family(const std::string &name) {
  std::string log;
  const CodePoints ucs4 = xnprep_test::code_points_of(name);
  CodePoints terminated = ucs4;
  terminated.push_back(0);
  const char *in = name.c_str();

  log += take(stringprep_utf8_to_ucs4(in, -1, nullptr)) + "|";
  log += take(stringprep_ucs4_to_utf8(terminated.data(), -1, nullptr, nullptr)) + "|";
  log += take(stringprep_utf8_nfkc_normalize(in, -1)) + "|";
  log += take(stringprep_ucs4_nfkc_normalize(ucs4.data(), static_cast<ssize_t>(ucs4.size()))) + "|";

  for (const stringprep_profile_entry *e = stringprep_profiles; e->name != nullptr; ++e) {
    log += outcome<char>([&](char **out) { return stringprep_profile(in, out, e->name, 0); });
    log += counted([&](std::size_t *length) {
      CodePoints buffer = ucs4;
      buffer.resize(20 * ucs4.size() + 4);
      *length = ucs4.size();
      return stringprep_4i(buffer.data(), length, buffer.size(), STRINGPREP_NO_UNASSIGNED,
                           e->steps);
    });
  }

  log += counted([&](std::size_t *length) {
    std::string puny(256, '\0');
    *length = puny.size();
    return punycode_encode(ucs4.size(), ucs4.data(), nullptr, length, puny.data());
  });
  log += counted([&](std::size_t *length) {
    CodePoints decoded(256);
    *length = decoded.size();
    return punycode_decode(name.size(), name.data(), length, decoded.data(), nullptr);
  });

  for (int flags = 0; flags < 4; ++flags) {
    log += outcome<char>([&](char **out) { return idna_to_ascii_8z(in, out, flags); });
    log += outcome<char>([&](char **out) { return idna_to_unicode_8z8z(in, out, flags); });
    log += outcome<char>([&](char **out) { return idna_to_ascii_lz(in, out, flags); });
    log += outcome<char>([&](char **out) { return idna_to_unicode_lzlz(in, out, flags); });
    log += outcome<std::uint32_t>(
        [&](std::uint32_t **out) { return idna_to_unicode_4z4z(terminated.data(), out, flags); });
  }

  for (const int flags : {XNPREP_UTS46_STRICT, XNPREP_UTS46_WHATWG,
                          XNPREP_UTS46_STRICT | XNPREP_UTS46_TRANSITIONAL}) {
    std::uint64_t errors = 0;
    log += outcome<char>(
        [&](char **out) { return xnprep_uts46_to_ascii(in, name.size(), out, flags, &errors); });
    log += outcome<char>(
        [&](char **out) { return xnprep_uts46_to_unicode(in, name.size(), out, flags, &errors); });
    log += std::to_string(errors) + "|";
  }
  log += counted(
      [&](std::size_t *position) { return xnprep_idna2008_check_name(in, name.size(), position); });

  log += counted([&](std::size_t *errpos) { return tld_check_8z(in, errpos, nullptr); });
  log += counted([&](std::size_t *errpos) { return tld_check_lz(in, errpos, nullptr); });
  log += outcome<char>([&](char **out) { return tld_get_z(in, out); });
  log += std::to_string(pr29_8z(in)) + "|";
  log += take(stringprep_locale_to_utf8(in)) + "|";
  log += take(stringprep_utf8_to_locale(in)) + "|";
  log += take(stringprep_convert(in, "UTF-16", "UTF-8")) + "|";
  log += show(stringprep_locale_charset());
  log += show(stringprep_check_version("1.2"));
  return log;
}

TEST(Concurrency, ThreadsGetWhatOneThreadGets) {
  // Set once before the threads start: the environment must not change while they read it.
  const xnprep_test::ScopedCharset charset("ISO-8859-1");
  std::vector<std::string> expected;
  for (const std::string &name : names) expected.push_back(run_every_family(name));

  constexpr int thread_count = 4;
  constexpr int rounds = 20;
  std::vector<std::vector<std::string>> got(thread_count);
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t) {
    threads.emplace_back([t, &got] {
      // Each thread walks the inputs from a different starting point.
      for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < std::size(names); ++i) {
          const std::size_t k = (i + static_cast<std::size_t>(t)) % std::size(names);
          got[t].push_back(std::to_string(k) + ":" + run_every_family(names[k]));
        }
      }
    });
  }
  for (std::thread &thread : threads) thread.join();

  for (int t = 0; t < thread_count; ++t) {
    ASSERT_EQ(got[t].size(), rounds * std::size(names));
    for (const std::string &result : got[t]) {
      const std::size_t k = std::stoul(result.substr(0, result.find(':')));
      EXPECT_EQ(result.substr(result.find(':') + 1), expected[k]) << "thread " << t;
    }
  }
}

}  // namespace
