// SPDX-License-Identifier: MIT
// Every public function that allocates, with each of its allocations failing in turn on
// an input that takes it through all of them: the documented code or null result, errno
// ENOMEM where the failure is reported by errno or through the errno-preserving release,
// no block and no iconv descriptor left behind, and nothing written that the interface
// promises to leave alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <xnprep/xnprep.h>

#include "allocation_counter.hpp"
#include "scoped_charset.hpp"
#include "text.hpp"

namespace {

using allocation_counter::Armed;
using allocation_counter::failed;
using xnprep_test::code_points_of;
using xnprep_test::CodePoints;
using xnprep_test::repeated;
using xnprep_test::ScopedCharset;

// Runs call(0) to count the allocations of the call it makes, then call(n) failing the
// n-th of them for every n; call releases what it got.  Nothing may stay allocated.  (A
// call may allocate nothing at all: short text is worked on in buffers on the stack.)
template <typename Call>
void sweep(Call call) {
  call(0);
  ASSERT_FALSE(failed());
  const long total = allocation_counter::calls();
  EXPECT_EQ(allocation_counter::live_blocks(), 0u);
  for (long n = 1; n <= total; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
    call(n);
    EXPECT_TRUE(failed());
    EXPECT_EQ(allocation_counter::live_blocks(), 0u);
    EXPECT_EQ(allocation_counter::open_descriptors(), 0);
  }
}

bool one_of(int code, std::initializer_list<int> codes) {
  for (const int c : codes)
    if (c == code) return true;
  return false;
}

// What a call returned with the n-th allocation failing, and the errno it left (errno is
// cleared first, so a call that sets nothing leaves 0).
template <typename Result>
struct Outcome {
  Result result;
  int error;
};

template <typename Call>
auto call_failing(long n, Call call) {
  Armed armed(n);
  errno = 0;
  auto result = call();
  return Outcome<decltype(result)>{result, errno};
}

// Bücher, a Greek word, an emoji, U+FB01 and U+FDFA: non-ASCII of every UTF-8 length, with
// compatibility decompositions that lengthen the string.
const std::string text =
    "B\xC3\xBC"
    "cher \xCE\xB5\xCE\xBB \xF0\x9F\x98\x80 \xEF\xAC\x81\xEF\xB7\xBA";

// ---- Unicode core ------------------------------------------------------------------------

TEST(AllocationFailure, Utf8ToUcs4) {
  sweep([](long n) {
    std::size_t count = 777;
    const auto [result, error] =
        call_failing(n, [&] { return stringprep_utf8_to_ucs4(text.c_str(), -1, &count); });
    if (!failed()) {
      ASSERT_NE(result, nullptr);
      std::free(result);
      return;
    }
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(count, 777u);
    EXPECT_EQ(error, ENOMEM);
  });
}

TEST(AllocationFailure, Ucs4ToUtf8) {
  const CodePoints input = code_points_of(text);
  sweep([&](long n) {
    std::size_t read = 777, written = 777;
    const auto [result, error] = call_failing(n, [&] {
      return stringprep_ucs4_to_utf8(input.data(), static_cast<ssize_t>(input.size()), &read,
                                     &written);
    });
    if (!failed()) {
      ASSERT_STREQ(result, text.c_str());
      std::free(result);
      return;
    }
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(read, 777u);
    EXPECT_EQ(written, 777u);
    EXPECT_EQ(error, ENOMEM);
  });
}

// 127 stable starters, then U+D558 that a combining mark makes decompose: the result
// outgrows its in-place room of 128 code points between the syllable's two jamo.
const std::string hangul_text = std::string(127, 'a') + "\xED\x95\x98\xCC\x81";

TEST(AllocationFailure, Nfkc) {
  for (const std::string &utf8_input : {text, hangul_text}) {
    SCOPED_TRACE(utf8_input);
    const CodePoints input = code_points_of(utf8_input);
    sweep([&](long n) {
      const auto [utf8, error] =
          call_failing(n, [&] { return stringprep_utf8_nfkc_normalize(utf8_input.c_str(), -1); });
      if (failed()) {
        EXPECT_TRUE(utf8 == nullptr && error == ENOMEM);
      }
      std::free(utf8);
    });
    sweep([&](long n) {
      const auto [ucs4, error] = call_failing(n, [&] {
        return stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size()));
      });
      if (failed()) {
        EXPECT_TRUE(ucs4 == nullptr && error == ENOMEM);
      }
      std::free(ucs4);
    });
  }
}

// ---- Stringprep --------------------------------------------------------------------------

// The engine's UTF-8 conversions report memory running out as a conversion error and its
// normalization step as a normalization failure; only its own growth says so directly.
constexpr std::initializer_list<int> stringprep_memory_codes = {
    STRINGPREP_MALLOC_ERROR, STRINGPREP_ICONV_ERROR, STRINGPREP_NFKC_FAILED};

// Text that Nameprep and SASLprep accept while it grows (U+00DF, U+33C6, U+FB01), shrinks
// (U+00AD) and composes.
const std::string preparable =
    "B\xC3\xBC"
    "cher \xC3\x9F\xE3\x8F\x86\xC2\xAD\xEF\xAC\x81"
    "A\xCC\x8A";

// Longer than the in-place room of the engine's buffers.
const std::string long_preparable = repeated(preparable, 8);

TEST(AllocationFailure, StringprepInPlace) {
  // The engine's own copy of a long string, which it makes when a mapping lengthens the
  // string before a step that may shorten it, fails as memory running out; the rest of a
  // failure is the normalization step's.
  for (const bool long_text : {false, true}) {
    const std::string &utf8 = long_text ? long_preparable : preparable;
    SCOPED_TRACE(utf8);
    const CodePoints input = code_points_of(utf8);
    const auto expect_failure = [&](stringprep_rc rc) {
      EXPECT_TRUE(rc == STRINGPREP_NFKC_FAILED || (long_text && rc == STRINGPREP_MALLOC_ERROR))
          << rc;
    };
    sweep([&](long n) {
      CodePoints buffer = input;
      buffer.resize(20 * input.size());
      std::size_t length = input.size();
      const auto [rc, error] = call_failing(n, [&] {
        return stringprep_4i(buffer.data(), &length, buffer.size(), 0, stringprep_nameprep);
      });
      if (!failed()) {
        ASSERT_EQ(rc, STRINGPREP_OK);
        return;
      }
      expect_failure(rc);
      EXPECT_EQ(length, input.size());
      EXPECT_EQ(error, ENOMEM);
    });
    sweep([&](long n) {
      CodePoints buffer = input;
      buffer.resize(20 * input.size());
      const auto rc = call_failing(n, [&] {
                        return stringprep_4zi(buffer.data(), buffer.size(), 0, stringprep_saslprep);
                      }).result;
      if (failed()) {
        expect_failure(rc);
      }
    });
  }
}

// Steps with a table of the caller's run one at a time: B.2 lengthens U+00DF to "ss" before
// the caller's table maps "s" to nothing, so the engine copies the string out of the
// caller's buffer first.  130 of them and an "a": a copy larger than its in-place room.
TEST(AllocationFailure, StringprepOfACallersSteps) {
  static constexpr stringprep_table_row s_to_nothing[] = {{0x73, 0x73, {}}, {}};
  static constexpr stringprep_profile_step steps[] = {
      {STRINGPREP_MAP_TABLE, 0, stringprep_rfc3454_B_2, STRINGPREP_RFC3454_B_2_ROWS},
      {STRINGPREP_MAP_TABLE, 0, s_to_nothing, 1},
      {}};
  CodePoints input(130, 0xDF);
  input.push_back('a');
  sweep([&](long n) {
    CodePoints buffer = input;
    buffer.resize(4 * input.size());
    std::size_t length = input.size();
    const auto [rc, error] = call_failing(
        n, [&] { return stringprep_4i(buffer.data(), &length, buffer.size(), 0, steps); });
    if (!failed()) {
      ASSERT_EQ(rc, STRINGPREP_OK);
      EXPECT_EQ(CodePoints(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)),
                CodePoints{'a'});
      return;
    }
    EXPECT_EQ(rc, STRINGPREP_MALLOC_ERROR);
    EXPECT_EQ(length, input.size());
    EXPECT_EQ(error, ENOMEM);
  });
  // The same in UTF-8: the engine runs on a copy of the decoded text.
  const std::string utf8 = repeated("\xC3\x9F", 130) + "a";
  sweep([&](long n) {
    std::vector<char> buffer(utf8.c_str(), utf8.c_str() + utf8.size() + 1);
    const std::vector<char> before = buffer;
    const auto [rc, error] =
        call_failing(n, [&] { return stringprep(buffer.data(), buffer.size(), 0, steps); });
    if (!failed()) {
      ASSERT_EQ(rc, STRINGPREP_OK);
      EXPECT_STREQ(buffer.data(), "a");
      return;
    }
    EXPECT_TRUE(one_of(rc, stringprep_memory_codes)) << rc;
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(error, ENOMEM);
  });
}

TEST(AllocationFailure, StringprepUtf8) {
  sweep([](long n) {
    std::vector<char> buffer(200, '#');
    std::memcpy(buffer.data(), preparable.c_str(), preparable.size() + 1);
    const std::vector<char> before = buffer;
    const auto [rc, error] = call_failing(
        n, [&] { return stringprep(buffer.data(), buffer.size(), 0, stringprep_nameprep); });
    if (!failed()) {
      ASSERT_EQ(rc, STRINGPREP_OK);
      return;
    }
    EXPECT_TRUE(one_of(rc, stringprep_memory_codes)) << rc;
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(error, ENOMEM);
  });
}

TEST(AllocationFailure, StringprepProfile) {
  for (const char *name : {"Nameprep", "SASLprep", "trace"}) {
    for (const std::string &input : {preparable, long_preparable}) {
      SCOPED_TRACE(std::string(name) + ": " + input);
      sweep([&](long n) {
        char marker;
        char *out = &marker;
        const auto [rc, error] =
            call_failing(n, [&] { return stringprep_profile(input.c_str(), &out, name, 0); });
        if (!failed()) {
          ASSERT_EQ(rc, STRINGPREP_OK);
          std::free(out);
          return;
        }
        EXPECT_TRUE(one_of(rc, stringprep_memory_codes)) << rc;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(error, ENOMEM);
      });
    }
  }
}

// ---- Punycode ------------------------------------------------------------------------------

// Long inputs take a method with scratch memory; without it the result is the same.
TEST(AllocationFailure, PunycodeLongInputs) {
  CodePoints input;
  for (std::uint32_t c = 0x4E00; input.size() < 3000; c += 7) input.push_back(c);
  std::string encoded(20000, '\0');
  std::size_t encoded_length = encoded.size();
  ASSERT_EQ(punycode_encode(input.size(), input.data(), nullptr, &encoded_length, encoded.data()),
            PUNYCODE_SUCCESS);
  encoded.resize(encoded_length);
  sweep([&](long n) {
    std::string output(20000, '\0');
    std::size_t length = output.size();
    {
      Armed armed(n);
      ASSERT_EQ(punycode_encode(input.size(), input.data(), nullptr, &length, output.data()),
                PUNYCODE_SUCCESS);
    }
    EXPECT_EQ(output.substr(0, length), encoded);
  });
  sweep([&](long n) {
    CodePoints output(input.size());
    std::size_t length = output.size();
    {
      Armed armed(n);
      ASSERT_EQ(punycode_decode(encoded.size(), encoded.data(), &length, output.data(), nullptr),
                PUNYCODE_SUCCESS);
    }
    EXPECT_EQ(output, input);
  });
}

// ---- IDNA ----------------------------------------------------------------------------------

// Nameprep reports memory running out inside its conversions as a preparation failure.
constexpr std::initializer_list<int> idna_memory_codes = {IDNA_MALLOC_ERROR, IDNA_STRINGPREP_ERROR};

TEST(AllocationFailure, ToAsciiOfALabel) {
  const CodePoints label = code_points_of(
      "B\xC3\xBC"
      "cher\xEF\xAC\x81");
  sweep([&](long n) {
    char out[64];
    const auto [rc, error] =
        call_failing(n, [&] { return idna_to_ascii_4i(label.data(), label.size(), out, 0); });
    if (!failed()) {
      ASSERT_EQ(rc, IDNA_SUCCESS);
      return;
    }
    EXPECT_TRUE(one_of(rc, idna_memory_codes)) << rc;
    EXPECT_EQ(error, ENOMEM);
  });
}

TEST(AllocationFailure, ToUnicodeOfALabel) {
  // Fullwidth "xn--" that Nameprep turns into the prefix of the Arabic sample's ACE form:
  // preparation, decoding and the round trip through ToASCII all allocate.
  const CodePoints label = code_points_of(
      "\xEF\xBD\x98\xEF\xBD\x8E\xEF\xBC\x8D\xEF\xBC\x8D"
      "egbpdaj6bu4bxfgehfvwxn");
  sweep([&](long n) {
    CodePoints out(100, 0xDEADBEEF);
    std::size_t length = out.size();
    const auto [rc, error] = call_failing(
        n, [&] { return idna_to_unicode_44i(label.data(), label.size(), out.data(), &length, 0); });
    if (!failed()) {
      ASSERT_EQ(rc, IDNA_SUCCESS);
      ASSERT_EQ(length, 17u);
      return;
    }
    EXPECT_TRUE(one_of(rc, idna_memory_codes)) << rc;
    EXPECT_EQ(error, ENOMEM);
    // A label that cannot be converted is handed back unchanged.
    EXPECT_EQ(length, label.size());
    EXPECT_TRUE(std::equal(label.begin(), label.end(), out.begin()));
  });
}

const std::string domain =
    "B\xC3\xBC"
    "cher.xn--egbpdaj6bu4bxfgehfvwxn\xE3\x80\x82"
    "example.";

// The input and output conversions report memory running out as a conversion error.
constexpr std::initializer_list<int> domain_memory_codes = {
    IDNA_MALLOC_ERROR, IDNA_STRINGPREP_ERROR, IDNA_ICONV_ERROR};

// Nineteen labels of "B\u00FCcher" padded with U+200B, which Nameprep maps to nothing, to
// more than the 128 code points a label is decoded and prepared in without allocating; their ACE
// forms make more than the 256 bytes the ASCII name is built in without allocating.
const std::string long_domain =
    repeated("B\xC3\xBC" + repeated("\xE2\x80\x8B", 130) + "cher.", 19) + "example.";
const std::string long_domain_ascii = repeated("xn--bcher-kva.", 19) + "example.";

// Any failure leaves the result pointer null.
template <typename Convert>
void sweep_to_ascii(Convert convert, const std::string &expected) {
  sweep([&](long n) {
    char marker;
    char *out = &marker;
    const auto [rc, error] = call_failing(n, [&] { return convert(&out); });
    if (!failed()) {
      ASSERT_EQ(rc, IDNA_SUCCESS);
      EXPECT_STREQ(out, expected.c_str());
      std::free(out);
      return;
    }
    EXPECT_TRUE(one_of(rc, domain_memory_codes)) << rc;
    EXPECT_EQ(error, ENOMEM);
    EXPECT_EQ(out, nullptr);
  });
}

TEST(AllocationFailure, ToAsciiOfADomain) {
  const struct {
    std::string name, ascii;
  } cases[] = {
      {domain, "xn--bcher-kva.xn--egbpdaj6bu4bxfgehfvwxn.example."},
      {long_domain, long_domain_ascii},
      // All ASCII, and the root: only the copy of the result allocates.
      {"example.com", "example.com"},
      {".", "."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    CodePoints terminated = code_points_of(c.name);
    terminated.push_back(0);
    sweep_to_ascii([&](char **out) { return idna_to_ascii_4z(terminated.data(), out, 0); },
                   c.ascii);
    sweep_to_ascii([&](char **out) { return idna_to_ascii_8z(c.name.c_str(), out, 0); }, c.ascii);
    const ScopedCharset charset("UTF-8");
    sweep_to_ascii([&](char **out) { return idna_to_ascii_lz(c.name.c_str(), out, 0); }, c.ascii);
  }
}

// ToUnicode of a name does not fail because of a label: a label whose conversion runs out
// of memory comes back unconverted.  The name fails only where its own allocations or
// conversions do, and the result pointer is then null.
template <typename Result, typename Convert>
void sweep_to_unicode(Convert convert) {
  sweep([&](long n) {
    Result marker{};
    Result *out = &marker;
    const auto [rc, error] = call_failing(n, [&] { return convert(&out); });
    if (rc == IDNA_SUCCESS) {
      ASSERT_NE(out, nullptr);
      std::free(out);
      return;
    }
    EXPECT_TRUE(one_of(rc, {IDNA_MALLOC_ERROR, IDNA_ICONV_ERROR})) << rc;
    EXPECT_EQ(error, ENOMEM);
    EXPECT_EQ(out, nullptr);
  });
}

TEST(AllocationFailure, ToUnicodeOfADomain) {
  // The long names outgrow the in-place room of the result; the label of 130 U+00FC, too
  // long for ToASCII and so handed back as it stands, that of a label's code points too.
  for (const std::string &name : {domain, long_domain, repeated("\xC3\xBC", 130) + "." + domain}) {
    SCOPED_TRACE(name);
    CodePoints terminated = code_points_of(name);
    terminated.push_back(0);
    sweep_to_unicode<std::uint32_t>(
        [&](std::uint32_t **out) { return idna_to_unicode_4z4z(terminated.data(), out, 0); });
    sweep_to_unicode<std::uint32_t>(
        [&](std::uint32_t **out) { return idna_to_unicode_8z4z(name.c_str(), out, 0); });
    sweep_to_unicode<char>([&](char **out) { return idna_to_unicode_8z8z(name.c_str(), out, 0); });
    const ScopedCharset charset("UTF-8");
    sweep_to_unicode<char>([&](char **out) { return idna_to_unicode_8zlz(name.c_str(), out, 0); });
    sweep_to_unicode<char>([&](char **out) { return idna_to_unicode_lzlz(name.c_str(), out, 0); });
  }
}

// ---- TLD checking and the PR#29 check ------------------------------------------------------

TEST(AllocationFailure, TldExtraction) {
  const CodePoints name = code_points_of("exampl\xC3\xA9.FR");
  CodePoints terminated = name;
  terminated.push_back(0);
  // The only allocation is the result's (tld_get_z reads the bytes as they stand, with no
  // array of its own), and a failure leaves null.
  const auto sweep_get = [](auto get) {
    sweep([&](long n) {
      char marker;
      char *out = &marker;
      const auto rc = call_failing(n, [&] { return get(&out); }).result;
      if (!failed()) {
        ASSERT_EQ(rc, TLD_SUCCESS);
        EXPECT_STREQ(out, "fr");
        std::free(out);
        return;
      }
      EXPECT_EQ(rc, TLD_MALLOC_ERROR);
      EXPECT_EQ(out, nullptr);
    });
  };
  sweep_get([&](char **out) { return tld_get_4(name.data(), name.size(), out); });
  sweep_get([&](char **out) { return tld_get_4z(terminated.data(), out); });
  sweep_get([](char **out) { return tld_get_z("example.FR", out); });
}

TEST(AllocationFailure, TldCheck) {
  const std::string utf8 = "exampl\xC3\xA9\xC2\xAA.fr";
  const CodePoints name = code_points_of(utf8);
  CodePoints terminated = name;
  terminated.push_back(0);
  // errpos: 0 once the whole-name check has begun, untouched before.
  const auto check = [](tld_rc rc, std::size_t errpos, bool began) {
    if (!failed()) {
      ASSERT_EQ(rc, TLD_INVALID);
      EXPECT_EQ(errpos, 7u);
      return;
    }
    EXPECT_TRUE(one_of(rc, {TLD_MALLOC_ERROR, TLD_ICONV_ERROR})) << rc;
    EXPECT_EQ(errpos, began ? 0u : 99u);
  };
  // Sweeps a call whose check of the whole name begins after its first `before` allocations
  // (those of its input conversion).
  const auto sweep_check = [&](long before, auto call) {
    sweep([&](long n) {
      std::size_t errpos = 99;
      const auto rc = call_failing(n, [&] { return call(&errpos); }).result;
      check(rc, errpos, n > before);
    });
  };
  sweep_check(0, [&](std::size_t *errpos) {
    return tld_check_4(name.data(), name.size(), errpos, nullptr);
  });
  sweep_check(
      0, [&](std::size_t *errpos) { return tld_check_4z(terminated.data(), errpos, nullptr); });
  sweep_check(1, [&](std::size_t *errpos) { return tld_check_8z(utf8.c_str(), errpos, nullptr); });
  const ScopedCharset charset("UTF-8");
  sweep([&](long n) {
    std::size_t errpos = 99;
    const auto rc =
        call_failing(n, [&] { return tld_check_lz(utf8.c_str(), &errpos, nullptr); }).result;
    if (failed() && n == 1) {
      EXPECT_EQ(rc, TLD_ICONV_ERROR);
    }
    check(rc, errpos, n > 2);
  });
}

TEST(AllocationFailure, Pr29) {
  sweep([](long n) {
    const auto [rc, error] =
        call_failing(n, [&] { return pr29_8z("\xE1\x84\x80\xCC\x80\xE1\x85\xA1"); });
    if (!failed()) {
      ASSERT_EQ(rc, PR29_PROBLEM);
      return;
    }
    EXPECT_EQ(rc, PR29_STRINGPREP_ERROR);
    EXPECT_EQ(error, ENOMEM);
  });
}

// ---- UTS #46 -------------------------------------------------------------------------------

// Twenty-five labels and some 200 code points, more than the in-place room of processing's
// buffers: upper case and U+FB01 to map, "a" U+0301 to compose, an "xn--" label to decode,
// a ZWJ after a virama for CheckJoiners and a Hebrew label that makes the name a Bidi
// domain name; the ideographic full stop separates labels too.
const std::string uts46_unit =
    "B\xC3\xBC"
    "cher.xn--bcher-kva\xE3\x80\x82\xEF\xAC\x81le.\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D."
    "a\xCC\x81"
    "b.\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7.";
const std::string uts46_name = uts46_unit + uts46_unit + uts46_unit + uts46_unit + "example";
const std::string uts46_ascii_unit =
    "xn--bcher-kva.xn--bcher-kva.file.xn--9dbne9b.xn--b-tfa.xn--11b2ezcw70k.";
// Every check but the DNS lengths, which the name exceeds.
constexpr int uts46_flags = XNPREP_UTS46_STRICT & ~XNPREP_UTS46_VERIFY_DNS_LENGTH;

// Every failure gives XNPREP_UTS46_MALLOC_ERROR and no output; without one, the call gives
// `expected_rc` and, when `expected` is not null, that output.
template <typename Convert>
void sweep_uts46(Convert convert, const std::string &input, int expected_rc, const char *expected) {
  sweep([&](long n) {
    char marker;
    char *out = &marker;
    std::uint64_t errors = 0;
    const auto rc = call_failing(n, [&] {
                      return convert(input.data(), input.size(), &out, uts46_flags, &errors);
                    }).result;
    if (!failed()) {
      ASSERT_EQ(rc, expected_rc);
      if (expected != nullptr) {
        EXPECT_STREQ(out, expected);
      } else {
        EXPECT_EQ(out, nullptr);
      }
      std::free(out);
      return;
    }
    EXPECT_EQ(rc, XNPREP_UTS46_MALLOC_ERROR);
    EXPECT_EQ(out, nullptr);
  });
}

TEST(AllocationFailure, Uts46ToAscii) {
  const std::string ascii =
      uts46_ascii_unit + uts46_ascii_unit + uts46_ascii_unit + uts46_ascii_unit + "example";
  sweep_uts46(xnprep_uts46_to_ascii, uts46_name, XNPREP_UTS46_SUCCESS, ascii.c_str());
  // A label that breaks the hyphen rule: processing runs to its end, and no output.
  sweep_uts46(xnprep_uts46_to_ascii, uts46_name + ".-x", XNPREP_UTS46_ERRORS_RECORDED, nullptr);
}

const std::string uts46_unicode_unit =
    "b\xC3\xBC"
    "cher.b\xC3\xBC"
    "cher.file.\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.\xC3\xA1"
    "b.\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7.";

TEST(AllocationFailure, Uts46ToUnicode) {
  const std::string &unit = uts46_unicode_unit;
  const std::string unicode = unit + unit + unit + unit + "example";
  sweep_uts46(xnprep_uts46_to_unicode, uts46_name, XNPREP_UTS46_SUCCESS, unicode.c_str());
  // With errors recorded the processed name is still handed out.
  sweep_uts46(xnprep_uts46_to_unicode, uts46_name + ".-x", XNPREP_UTS46_ERRORS_RECORDED,
              (unicode + ".-x").c_str());
}

// U+3316 maps to six code points from three bytes: thirty of them outgrow the room that
// mapping keeps for a code point per byte, and the in-place room of its buffer, midway.
TEST(AllocationFailure, Uts46MappingLongerThanItsUtf8) {
  const std::string name = repeated("\xE3\x8C\x96", 30) + ".example";
  const std::string unicode =
      repeated("\xE3\x82\xAD\xE3\x83\xAD\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\x88\xE3\x83\xAB", 30) +
      ".example";
  const std::string ascii = "xn--nck" + repeated("a", 29) + "22f" + repeated("b", 29) + "08lca" +
                            repeated("c", 28) + "83f" + repeated("d", 29) + "7j" +
                            repeated("e", 29) + "53sfa" + repeated("f", 28) + ".example";
  sweep_uts46(xnprep_uts46_to_unicode, name, XNPREP_UTS46_SUCCESS, unicode.c_str());
  sweep_uts46(xnprep_uts46_to_ascii, name, XNPREP_UTS46_SUCCESS, ascii.c_str());
}

// An all-ASCII name takes a path of its own, which decodes its ACE labels there: the same
// name in ACE form, and a label of 65 "b" U+0301, which decodes to more code points than
// the in-place room of the decoding and normalization buffers.
TEST(AllocationFailure, Uts46OfAnAsciiName) {
  const std::string ascii = repeated(uts46_ascii_unit, 4) + "xn--" + repeated("b", 65) + "-1s8a" +
                            repeated("b", 64) + ".example";
  const std::string unicode =
      repeated(uts46_unicode_unit, 4) + repeated("b\xCC\x81", 65) + ".example";
  sweep_uts46(xnprep_uts46_to_ascii, ascii, XNPREP_UTS46_SUCCESS, ascii.c_str());
  sweep_uts46(xnprep_uts46_to_unicode, ascii, XNPREP_UTS46_SUCCESS, unicode.c_str());
}

// ---- IDNA2008 ------------------------------------------------------------------------------

// Every failure gives XNPREP_IDNA2008_MALLOC_ERROR and leaves the position alone, except that
// Punycode's bulk decoder falls back to its step-by-step method without its scratch memory.
template <typename Check>
void sweep_idna2008(Check check, const std::string &input, int expected_rc) {
  sweep([&](long n) {
    std::size_t position = 777;
    const int rc =
        call_failing(n, [&] { return check(input.data(), input.size(), &position); }).result;
    if (!failed()) {
      ASSERT_EQ(rc, expected_rc);
      return;
    }
    EXPECT_TRUE(one_of(rc, {XNPREP_IDNA2008_MALLOC_ERROR, expected_rc})) << rc;
    if (rc == XNPREP_IDNA2008_MALLOC_ERROR) {
      EXPECT_EQ(position, 777u);
    }
  });
}

TEST(AllocationFailure, Idna2008Checks) {
  // 55 "a" and U+00FC: an A-label of 63 bytes whose U-label encodes again into more room
  // than its buffer has in place.
  const std::string label = "xn--" + repeated("a", 55) + "-8yf";
  sweep_idna2008(xnprep_idna2008_check_label, label, XNPREP_IDNA2008_SUCCESS);
  // Three of them: more input, and more U-labels, than their buffers hold in place.
  sweep_idna2008(xnprep_idna2008_check_name, label + "." + label + "." + label,
                 XNPREP_IDNA2008_SUCCESS);
  // 1100 "a" and U+00FC: decoded by the bulk method, then too long.
  sweep_idna2008(xnprep_idna2008_check_label, "xn--" + repeated("a", 1100) + "-em6i",
                 XNPREP_IDNA2008_LABEL_TOO_LONG);
}

// ---- The charset layer ---------------------------------------------------------------------

// A null result with errno ENOMEM, every descriptor closed.  The final trimming of the
// result may fail without harm: the untrimmed block is handed out.
template <typename Convert>
void sweep_conversion(Convert convert, const std::string &expected) {
  sweep([&](long n) {
    const auto [result, error] = call_failing(n, convert);
    if (result != nullptr) {
      EXPECT_EQ(std::string(result, expected.size()), expected);
      std::free(result);
      return;
    }
    EXPECT_EQ(error, ENOMEM);
  });
}

TEST(AllocationFailure, CharsetConversions) {
  sweep_conversion(
      [] {
        return stringprep_convert(
            "B\xC3\xBC"
            "cher",
            "ISO-8859-1", "UTF-8");
      },
      "B\xFC"
      "cher");
  // A wide target with a byte-order mark needs more than the first guess of room.
  sweep_conversion([] { return stringprep_convert("a", "UTF-32", "UTF-8"); },
                   std::string("\xFF\xFE\0\0a\0\0\0", 8));
  // So does the return of a stateful target to its initial shift state.
  sweep_conversion([] { return stringprep_convert("\xC3\xA9", "ISO-2022-JP-2", "UTF-8"); },
                   "\x1B$(D+1\x1B(B");
  // Equal names: a copy without iconv.
  sweep_conversion([] { return stringprep_convert("\xFF", "utf-8", "UTF-8"); }, "\xFF");
  const ScopedCharset charset("ISO-8859-1");
  sweep_conversion(
      [] {
        return stringprep_locale_to_utf8(
            "B\xFC"
            "cher");
      },
      "B\xC3\xBC"
      "cher");
  sweep_conversion(
      [] {
        return stringprep_utf8_to_locale(
            "B\xC3\xBC"
            "cher");
      },
      "B\xFC"
      "cher");
}

}  // namespace
