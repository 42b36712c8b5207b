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

TEST(AllocationFailure, Nfkc) {
  const CodePoints input = code_points_of(text);
  sweep([&](long n) {
    const auto [utf8, error] =
        call_failing(n, [&] { return stringprep_utf8_nfkc_normalize(text.c_str(), -1); });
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

TEST(AllocationFailure, StringprepInPlace) {
  const CodePoints input = code_points_of(preparable);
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
    EXPECT_EQ(rc, STRINGPREP_NFKC_FAILED);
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
      EXPECT_EQ(rc, STRINGPREP_NFKC_FAILED);
    }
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
    SCOPED_TRACE(name);
    sweep([&](long n) {
      char marker;
      char *out = &marker;
      const auto [rc, error] =
          call_failing(n, [&] { return stringprep_profile(preparable.c_str(), &out, name, 0); });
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

// Any failure leaves the result pointer null.
template <typename Convert>
void sweep_to_ascii(Convert convert) {
  sweep([&](long n) {
    char marker;
    char *out = &marker;
    const auto [rc, error] = call_failing(n, [&] { return convert(&out); });
    if (!failed()) {
      ASSERT_EQ(rc, IDNA_SUCCESS);
      EXPECT_STREQ(out, "xn--bcher-kva.xn--egbpdaj6bu4bxfgehfvwxn.example.");
      std::free(out);
      return;
    }
    EXPECT_TRUE(one_of(rc, domain_memory_codes)) << rc;
    EXPECT_EQ(error, ENOMEM);
    EXPECT_EQ(out, nullptr);
  });
}

TEST(AllocationFailure, ToAsciiOfADomain) {
  const CodePoints name = code_points_of(domain);
  CodePoints terminated = name;
  terminated.push_back(0);
  sweep_to_ascii([&](char **out) { return idna_to_ascii_4z(terminated.data(), out, 0); });
  sweep_to_ascii([&](char **out) { return idna_to_ascii_8z(domain.c_str(), out, 0); });
  const ScopedCharset charset("UTF-8");
  sweep_to_ascii([&](char **out) { return idna_to_ascii_lz(domain.c_str(), out, 0); });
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
  const CodePoints name = code_points_of(domain);
  CodePoints terminated = name;
  terminated.push_back(0);
  sweep_to_unicode<std::uint32_t>(
      [&](std::uint32_t **out) { return idna_to_unicode_4z4z(terminated.data(), out, 0); });
  sweep_to_unicode<std::uint32_t>(
      [&](std::uint32_t **out) { return idna_to_unicode_8z4z(domain.c_str(), out, 0); });
  sweep_to_unicode<char>([&](char **out) { return idna_to_unicode_8z8z(domain.c_str(), out, 0); });
  const ScopedCharset charset("UTF-8");
  sweep_to_unicode<char>([&](char **out) { return idna_to_unicode_8zlz(domain.c_str(), out, 0); });
  sweep_to_unicode<char>([&](char **out) { return idna_to_unicode_lzlz(domain.c_str(), out, 0); });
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

TEST(AllocationFailure, Uts46ToUnicode) {
  const std::string unit =
      "b\xC3\xBC"
      "cher.b\xC3\xBC"
      "cher.file.\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D.\xC3\xA1"
      "b.\xE0\xA4\x95\xE0\xA5\x8D\xE2\x80\x8D\xE0\xA4\xB7.";
  const std::string unicode = unit + unit + unit + unit + "example";
  sweep_uts46(xnprep_uts46_to_unicode, uts46_name, XNPREP_UTS46_SUCCESS, unicode.c_str());
  // With errors recorded the processed name is still handed out.
  sweep_uts46(xnprep_uts46_to_unicode, uts46_name + ".-x", XNPREP_UTS46_ERRORS_RECORDED,
              (unicode + ".-x").c_str());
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
