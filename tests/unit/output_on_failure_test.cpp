// SPDX-License-Identifier: MIT
// What every function that produces output leaves after a failure, as the headers promise:
// a result handed out in a malloc'ed block is null (through a parameter set beforehand to
// a marker, or as the return value); a caller's buffer is unchanged or holds what its
// function says, and a length parameter keeps its value.  Each function gets input that
// it must refuse, of every kind of failure that reaches a different place in the code.
// idna_to_unicode_4z4z fails only when memory runs out, which the allocation-failure
// tests cover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <xnprep/xnprep.h>

#include "scoped_charset.hpp"

namespace {

using xnprep_test::ScopedCharset;

// A pointer value that no failing call may leave behind.
template <typename T>
T *marker() {
  static T value;
  return &value;
}

// The code of a call and the result it left in its output parameter.
struct Outcome {
  int rc;
  const void *output;
};

// Calls call(&output) with output set to a marker; a block handed out by mistake is freed.
template <typename T, typename Call>
Outcome with_marker(Call call) {
  T *output = marker<T>();
  const int rc = call(&output);
  if (rc == 0 && output != nullptr) std::free(output);
  return {rc, output};
}

// A failing call of a function that hands out a block through an output parameter.
struct HandingOutCase {
  const char *function;
  const char *failure;
  int expected_rc;
  std::function<Outcome()> call;
};

const std::uint32_t unassigned_name[] = {'a', '.', 0x221, 0};  // U+0221: unassigned in 3.2
const std::uint32_t empty_label_name[] = {'a', '.', '.', 'b', 0};
const std::uint32_t no_tld[] = {'e', 'x', 'a', 'm', 'p', 'l', 'e', 0};

const HandingOutCase handing_out_cases[] = {
    {"idna_to_ascii_4z", "empty label", IDNA_INVALID_LENGTH,
     [] {
       return with_marker<char>(
           [](char **out) { return idna_to_ascii_4z(empty_label_name, out, 0); });
     }},
    {"idna_to_ascii_4z", "unassigned code point", IDNA_STRINGPREP_ERROR,
     [] {
       return with_marker<char>(
           [](char **out) { return idna_to_ascii_4z(unassigned_name, out, 0); });
     }},
    {"idna_to_ascii_8z", "empty ASCII label", IDNA_INVALID_LENGTH,
     [] { return with_marker<char>([](char **out) { return idna_to_ascii_8z("a..b", out, 0); }); }},
    {"idna_to_ascii_8z", "ill-formed UTF-8", IDNA_ICONV_ERROR,
     [] {
       return with_marker<char>([](char **out) { return idna_to_ascii_8z("b\xFC", out, 0); });
     }},
    {"idna_to_ascii_8z", "unassigned code point", IDNA_STRINGPREP_ERROR,
     [] {
       return with_marker<char>([](char **out) { return idna_to_ascii_8z("a.\xC8\xA1", out, 0); });
     }},
    {"idna_to_ascii_8z", "STD3 rules", IDNA_CONTAINS_NON_LDH,
     [] {
       return with_marker<char>(
           [](char **out) { return idna_to_ascii_8z("a_b", out, IDNA_USE_STD3_ASCII_RULES); });
     }},
    {"idna_to_ascii_lz", "unknown charset", IDNA_ICONV_ERROR,
     [] {
       const ScopedCharset charset("no-such-charset");
       return with_marker<char>([](char **out) { return idna_to_ascii_lz("a", out, 0); });
     }},
    {"idna_to_ascii_lz", "empty label", IDNA_INVALID_LENGTH,
     [] {
       const ScopedCharset charset("UTF-8");
       return with_marker<char>([](char **out) { return idna_to_ascii_lz("a..b", out, 0); });
     }},
    {"idna_to_unicode_8z4z", "ill-formed UTF-8", IDNA_ICONV_ERROR,
     [] {
       return with_marker<std::uint32_t>(
           [](std::uint32_t **out) { return idna_to_unicode_8z4z("b\xFC", out, 0); });
     }},
    {"idna_to_unicode_8z8z", "ill-formed UTF-8", IDNA_ICONV_ERROR,
     [] {
       return with_marker<char>([](char **out) { return idna_to_unicode_8z8z("b\xFC", out, 0); });
     }},
    {"idna_to_unicode_8zlz", "ill-formed UTF-8", IDNA_ICONV_ERROR,
     [] {
       const ScopedCharset charset("UTF-8");
       return with_marker<char>([](char **out) { return idna_to_unicode_8zlz("b\xFC", out, 0); });
     }},
    {"idna_to_unicode_8zlz", "result not in the charset", IDNA_ICONV_ERROR,
     [] {
       const ScopedCharset charset("ASCII");
       return with_marker<char>(
           [](char **out) { return idna_to_unicode_8zlz("xn--bcher-kva", out, 0); });
     }},
    {"idna_to_unicode_lzlz", "unknown charset", IDNA_ICONV_ERROR,
     [] {
       const ScopedCharset charset("no-such-charset");
       return with_marker<char>([](char **out) { return idna_to_unicode_lzlz("a", out, 0); });
     }},
    {"stringprep_profile", "unknown profile", STRINGPREP_UNKNOWN_PROFILE,
     [] {
       return with_marker<char>([](char **out) { return stringprep_profile("a", out, "x", 0); });
     }},
    {"stringprep_profile", "null profile name", STRINGPREP_UNKNOWN_PROFILE,
     [] {
       return with_marker<char>(
           [](char **out) { return stringprep_profile("a", out, nullptr, 0); });
     }},
    {"stringprep_profile", "ill-formed UTF-8", STRINGPREP_ICONV_ERROR,
     [] {
       return with_marker<char>(
           [](char **out) { return stringprep_profile("b\xFC", out, "Nameprep", 0); });
     }},
    {"stringprep_profile", "prohibited code point", STRINGPREP_CONTAINS_PROHIBITED,
     [] {
       return with_marker<char>(
           [](char **out) { return stringprep_profile("a\xE2\x80\x8E", out, "Nameprep", 0); });
     }},
    {"stringprep_profile", "unassigned code point", STRINGPREP_CONTAINS_UNASSIGNED,
     [] {
       return with_marker<char>([](char **out) {
         return stringprep_profile("\xC8\xA1", out, "Nameprep", STRINGPREP_NO_UNASSIGNED);
       });
     }},
    {"stringprep_profile", "bidi rule", STRINGPREP_BIDI_BOTH_L_AND_RAL,
     [] {
       return with_marker<char>([](char **out) {
         return stringprep_profile(
             "\xD7\x90"
             "a",
             out, "Nameprep", 0);
       });
     }},
    {"stringprep_profile", "flag conflict", STRINGPREP_FLAG_ERROR,
     [] {
       return with_marker<char>(
           [](char **out) { return stringprep_profile("a", out, "Nameprep", STRINGPREP_NO_NFKC); });
     }},
    {"tld_get_4", "no TLD", TLD_NO_TLD,
     [] { return with_marker<char>([](char **out) { return tld_get_4(no_tld, 7, out); }); }},
    {"tld_get_4", "null input", TLD_NODATA,
     [] { return with_marker<char>([](char **out) { return tld_get_4(nullptr, 3, out); }); }},
    {"tld_get_4z", "no TLD", TLD_NO_TLD,
     [] { return with_marker<char>([](char **out) { return tld_get_4z(no_tld, out); }); }},
    {"tld_get_4z", "null input", TLD_NODATA,
     [] { return with_marker<char>([](char **out) { return tld_get_4z(nullptr, out); }); }},
    {"tld_get_z", "no TLD", TLD_NO_TLD,
     [] { return with_marker<char>([](char **out) { return tld_get_z("example", out); }); }},
    {"tld_get_z", "null input", TLD_NODATA,
     [] { return with_marker<char>([](char **out) { return tld_get_z(nullptr, out); }); }},
    {"xnprep_uts46_to_ascii", "ill-formed UTF-8", XNPREP_UTS46_INVALID_UTF8,
     [] {
       return with_marker<char>([](char **out) {
         return xnprep_uts46_to_ascii("a\xFF", 2, out, XNPREP_UTS46_STRICT, nullptr);
       });
     }},
    {"xnprep_uts46_to_ascii", "status codes recorded", XNPREP_UTS46_ERRORS_RECORDED,
     [] {
       return with_marker<char>([](char **out) {
         return xnprep_uts46_to_ascii("\xC3\xA0\xD7\x90", 4, out, XNPREP_UTS46_STRICT, nullptr);
       });
     }},
    {"xnprep_uts46_to_unicode", "ill-formed UTF-8", XNPREP_UTS46_INVALID_UTF8,
     [] {
       return with_marker<char>([](char **out) {
         return xnprep_uts46_to_unicode("a\xFF", 2, out, XNPREP_UTS46_STRICT, nullptr);
       });
     }},
};

TEST(OutputOnFailure, HandedOutResultIsNull) {
  for (const HandingOutCase &c : handing_out_cases) {
    const Outcome outcome = c.call();
    EXPECT_EQ(outcome.rc, c.expected_rc) << c.function << ", " << c.failure;
    EXPECT_EQ(outcome.output, nullptr) << c.function << ", " << c.failure;
  }
}

// UTS #46 ToUnicode is the exception: it gives the name even when it records status codes.
TEST(OutputOnFailure, Uts46ToUnicodeGivesTheNameWithTheCodes) {
  char *out = marker<char>();
  std::uint64_t errors = 0;
  ASSERT_EQ(xnprep_uts46_to_unicode("xn--u-ccb", 9, &out, XNPREP_UTS46_STRICT, &errors),
            XNPREP_UTS46_ERRORS_RECORDED);
  EXPECT_EQ(errors, std::uint64_t{XNPREP_UTS46_ERROR_V1});
  EXPECT_STREQ(out, "u\xCC\x88");
  std::free(out);
}

// A failing call of a function that returns its block: null.
struct ReturningCase {
  const char *function;
  const char *failure;
  std::function<void *()> call;
};

const std::uint32_t beyond_31_bits[] = {'a', 0x80000000, 0};

const ReturningCase returning_cases[] = {
    {"stringprep_utf8_to_ucs4", "ill-formed UTF-8",
     [] { return stringprep_utf8_to_ucs4("b\xFC", -1, nullptr); }},
    {"stringprep_ucs4_to_utf8", "value beyond 31 bits",
     [] { return stringprep_ucs4_to_utf8(beyond_31_bits, -1, nullptr, nullptr); }},
    {"stringprep_utf8_nfkc_normalize", "ill-formed UTF-8",
     [] { return stringprep_utf8_nfkc_normalize("b\xFC", -1); }},
    {"stringprep_ucs4_nfkc_normalize", "value beyond 31 bits",
     [] { return stringprep_ucs4_nfkc_normalize(beyond_31_bits, -1); }},
    {"stringprep_convert", "unknown charset",
     [] { return stringprep_convert("a", "UTF-8", "no-such-charset"); }},
    {"stringprep_convert", "invalid sequence",
     [] {
       return stringprep_convert(
           "b\xFC"
           "c",
           "ISO-8859-1", "UTF-8");
     }},
    {"stringprep_locale_to_utf8", "unknown charset",
     [] {
       const ScopedCharset charset("no-such-charset");
       return stringprep_locale_to_utf8("a");
     }},
    {"stringprep_utf8_to_locale", "result not in the charset",
     [] {
       const ScopedCharset charset("ASCII");
       return stringprep_utf8_to_locale("\xC3\xBC");
     }},
};

TEST(OutputOnFailure, ReturnedResultIsNull) {
  for (const ReturningCase &c : returning_cases) {
    void *result = c.call();
    EXPECT_EQ(result, nullptr) << c.function << ", " << c.failure;
    std::free(result);
  }
}

// A failing call of a function that writes into the caller's buffer: its code, and whether
// the buffer and the lengths hold what the header promises after a failure.
struct BufferOutcome {
  int rc;
  bool as_promised;
};

struct BufferCase {
  const char *function;
  const char *failure;
  int expected_rc;
  std::function<BufferOutcome()> call;
};

constexpr std::size_t untouched_length = 12345;

// 1 when a function that should have failed returned a block (which is freed), else 0.
int returned_block(void *block) {
  const bool returned = block != nullptr;
  std::free(block);
  return returned;
}

// punycode_encode of `input` with `room` bytes: *output_length must keep its value.
BufferOutcome encode(const std::vector<std::uint32_t> &input, std::size_t room) {
  std::vector<char> output(room + 1);
  std::size_t length = room;
  const int rc = punycode_encode(input.size(), input.data(), nullptr, &length, output.data());
  return {rc, length == room};
}

// punycode_decode of `input` with `room` code points: *output_length must keep its value.
BufferOutcome decode(const std::string &input, std::size_t room) {
  std::vector<std::uint32_t> output(room + 1);
  std::size_t length = room;
  const int rc = punycode_decode(input.size(), input.data(), &length, output.data(), nullptr);
  return {rc, length == room};
}

// `count` code points U+00FC, after `tail` if given: as many as each method of the
// encoder takes (up to 64, below 1024, and from 1024 on).
std::vector<std::uint32_t> umlauts(std::size_t count, std::uint32_t tail = 0) {
  std::vector<std::uint32_t> text(count, 0xFC);
  if (tail != 0) text.push_back(tail);
  return text;
}

// The Punycode of `count` letters "a" and one U+00FC, long enough for the bulk decoder.
std::string long_punycode(std::size_t count) {
  std::vector<std::uint32_t> text(count, 'a');
  text.push_back(0xFC);
  std::string encoded(2 * count + 16, '\0');
  std::size_t length = encoded.size();
  EXPECT_EQ(punycode_encode(text.size(), text.data(), nullptr, &length, encoded.data()),
            PUNYCODE_SUCCESS);
  encoded.resize(length);
  return encoded;
}

// stringprep_4i of `input` in a buffer of `capacity` code points: *len must keep its value.
BufferOutcome prepare_4i(std::vector<std::uint32_t> input, std::size_t capacity,
                         const stringprep_profile_step *profile, int flags = 0) {
  const std::size_t length = input.size();
  input.resize(capacity);
  std::size_t len = length;
  const int rc = stringprep_4i(input.data(), &len, capacity, flags, profile);
  return {rc, len == length};
}

// stringprep of `input` in a buffer of `size` bytes: the buffer must be unchanged.
BufferOutcome prepare_utf8(const std::string &input, std::size_t size,
                           const stringprep_profile_step *profile) {
  std::string buffer = input;
  buffer.resize(std::max(size, input.size() + 1), '#');
  const std::string before = buffer;
  const int rc = stringprep(buffer.data(), size, 0, profile);
  return {rc, buffer == before};
}

const BufferCase buffer_cases[] = {
    {"punycode_encode", "code point beyond Unicode, short input", PUNYCODE_BAD_INPUT,
     [] { return encode(umlauts(3, 0x110000), 64); }},
    {"punycode_encode", "no room, short input", PUNYCODE_BIG_OUTPUT,
     [] { return encode(umlauts(3), 2); }},
    {"punycode_encode", "code point beyond Unicode, longer input", PUNYCODE_BAD_INPUT,
     [] { return encode(umlauts(100, 0x110000), 1000); }},
    {"punycode_encode", "no room, longer input", PUNYCODE_BIG_OUTPUT,
     [] { return encode(umlauts(100), 10); }},
    {"punycode_encode", "code point beyond Unicode, long input", PUNYCODE_BAD_INPUT,
     [] { return encode(umlauts(2000, 0x110000), 10000); }},
    {"punycode_encode", "no room, long input", PUNYCODE_BIG_OUTPUT,
     [] { return encode(umlauts(2000), 10); }},
    {"punycode_decode", "byte beyond ASCII", PUNYCODE_BAD_INPUT,
     [] { return decode("b\xFC-kva", 64); }},
    {"punycode_decode", "truncated number", PUNYCODE_BAD_INPUT,
     [] { return decode("bcher-k", 64); }},
    {"punycode_decode", "no room", PUNYCODE_BIG_OUTPUT, [] { return decode("bcher-kva", 3); }},
    {"punycode_decode", "overflow", PUNYCODE_OVERFLOW, [] { return decode("99999999999", 64); }},
    {"punycode_decode", "no room, long input", PUNYCODE_BIG_OUTPUT,
     [] { return decode(long_punycode(2000), 100); }},
    {"stringprep_4i", "prohibited code point", STRINGPREP_CONTAINS_PROHIBITED,
     [] {
       return prepare_4i({'A', 0x200E}, 8, stringprep_nameprep);
     }},
    {"stringprep_4i", "no room for a mapping", STRINGPREP_TOO_SMALL_BUFFER,
     [] {
       return prepare_4i({'A', 0xDF}, 2, stringprep_nameprep);
     }},
    {"stringprep_4i", "null step list", STRINGPREP_PROFILE_ERROR,
     [] { return prepare_4i({'a'}, 8, nullptr); }},
    {"stringprep", "prohibited code point", STRINGPREP_CONTAINS_PROHIBITED,
     [] { return prepare_utf8("A\xE2\x80\x8E", 16, stringprep_nameprep); }},
    {"stringprep", "no room", STRINGPREP_TOO_SMALL_BUFFER,
     [] { return prepare_utf8("A\xC3\x9F", 3, stringprep_nameprep); }},
    {"stringprep", "ill-formed UTF-8", STRINGPREP_ICONV_ERROR,
     [] { return prepare_utf8("A\xFC", 16, stringprep_nameprep); }},
    {"stringprep", "null step list", STRINGPREP_PROFILE_ERROR,
     [] { return prepare_utf8("A", 16, nullptr); }},
    {"idna_to_unicode_44i", "no ACE prefix: the input comes back", IDNA_NO_ACE_PREFIX,
     [] {
       const std::uint32_t label[] = {'a', 0xFC};
       std::uint32_t out[4] = {9, 9, 9, 9};
       std::size_t length = 4;
       const int rc = idna_to_unicode_44i(label, 2, out, &length, 0);
       return BufferOutcome{rc, length == 2 && out[0] == 'a' && out[1] == 0xFC};
     }},
    {"stringprep_utf8_to_ucs4", "ill-formed UTF-8: the count keeps its value", 0,
     [] {
       std::size_t written = untouched_length;
       return BufferOutcome{returned_block(stringprep_utf8_to_ucs4("b\xFC", -1, &written)),
                            written == untouched_length};
     }},
    {"stringprep_ucs4_to_utf8", "value beyond 31 bits: its index", 0,
     [] {
       std::size_t read = untouched_length, written = untouched_length;
       return BufferOutcome{
           returned_block(stringprep_ucs4_to_utf8(beyond_31_bits, -1, &read, &written)),
           read == 1 && written == untouched_length};
     }},
    {"xnprep_idna2008_check_label", "ill-formed UTF-8: the position keeps its value",
     XNPREP_IDNA2008_INVALID_UTF8,
     [] {
       std::size_t position = untouched_length;
       const int rc = xnprep_idna2008_check_label("a\xFF", 2, &position);
       return BufferOutcome{rc, position == untouched_length};
     }},
};

TEST(OutputOnFailure, CallersBufferAsPromised) {
  for (const BufferCase &c : buffer_cases) {
    const BufferOutcome outcome = c.call();
    EXPECT_EQ(outcome.rc, c.expected_rc) << c.function << ", " << c.failure;
    EXPECT_TRUE(outcome.as_promised) << c.function << ", " << c.failure;
  }
}

}  // namespace
