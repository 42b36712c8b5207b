// SPDX-License-Identifier: MIT
// The C++ interface: results and errors, and each wrapper against the C function it wraps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <xnprep/xnprep.hpp>

namespace {

using xnprep::family;

// A result converts to true only when it holds a value; operator*, operator-> and value() then
// reach that value, and value_or returns its argument only when the result holds an error.
TEST(CppResult, HoldsValueOrError) {
  xnprep::result<std::string> good = std::string("value");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, "value");
  EXPECT_EQ(good->size(), 5u);
  EXPECT_EQ(good.value(), "value");
  EXPECT_EQ(good.value_or("other"), "value");

  // An xnprep::error converts to a result implicitly. The error keeps its family and code, and its
  // name is the enumerator's spelling.
  const xnprep::result<std::string> bad = xnprep::error(family::idna, IDNA_INVALID_LENGTH);
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().family(), family::idna);
  EXPECT_EQ(bad.error().code(), IDNA_INVALID_LENGTH);
  EXPECT_STREQ(bad.error().name(), "IDNA_INVALID_LENGTH");
  EXPECT_STREQ(bad.error().message(), "Output would be too large or too small");
  // An error built from a family and a code alone carries no_position. The position is filled only
  // where a check reports an offset, as tld_check and the IDNA2008 checks do below.
  EXPECT_EQ(bad.error().position(), xnprep::error::no_position);
  EXPECT_EQ(bad.value_or("other"), "other");
  // value() on an error throws bad_result_access, whose what() is the error's message and which
  // carries an error equal to the result's. ADD_FAILURE runs only if nothing was thrown.
  try {
    (void)bad.value();
    ADD_FAILURE() << "value() of an error did not throw";
  } catch (const xnprep::bad_result_access &e) {
    EXPECT_STREQ(e.what(), "Output would be too large or too small");
    EXPECT_EQ(e.error(), bad.error());
  }

  // A default-constructed result<void> counts as success: it holds no value, only the absence of
  // an error.
  xnprep::result<void> done;
  EXPECT_TRUE(done);
  const xnprep::result<void> refused = xnprep::error(family::pr29, PR29_PROBLEM);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), PR29_PROBLEM);
  // value() on a result<void> still throws, so callers can use it to turn a refusal into an
  // exception.
  EXPECT_THROW(refused.value(), xnprep::bad_result_access);
}

// The code list beside each family's enum, from which the strerror functions and
// code_name are built, holds every value of the enum and nothing else: a switch over the
// enum with a case for each listed code and no default, where a missing value or one
// outside the enum stops the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#define LISTED(code, text) case code:
// The lambda stacks one case label per listed code and returns true from the first statement after
// them, so any listed value yields true and anything else falls out to false. Under -Wswitch as an
// error, an enumerator missing from the list stops the build, and so does a listed value outside
// the enum. Duplicate values stop it too, as duplicate case labels. The static_assert calls the
// lambda with Enum{}, the zero value, so zero must also be one of the listed codes.
#define EXPECT_LISTS_EVERY_VALUE(Enum, LIST) \
  static_assert([](Enum rc) {                \
    switch (rc) {                            \
      LIST(LISTED)                           \
      return true;                           \
    }                                        \
    return false;                            \
  }(Enum{}))
// One line per family, over the same seven lists that NamesEveryCode walks below.
EXPECT_LISTS_EVERY_VALUE(idna_rc, XNPREP_IDNA_CODES);
EXPECT_LISTS_EVERY_VALUE(stringprep_rc, XNPREP_STRINGPREP_CODES);
EXPECT_LISTS_EVERY_VALUE(punycode_status, XNPREP_PUNYCODE_CODES);
EXPECT_LISTS_EVERY_VALUE(tld_rc, XNPREP_TLD_CODES);
EXPECT_LISTS_EVERY_VALUE(pr29_rc, XNPREP_PR29_CODES);
EXPECT_LISTS_EVERY_VALUE(xnprep_uts46_rc, XNPREP_UTS46_CODES);
EXPECT_LISTS_EVERY_VALUE(xnprep_idna2008_rc, XNPREP_IDNA2008_CODES);
#undef EXPECT_LISTS_EVERY_VALUE
#undef LISTED
#pragma GCC diagnostic pop

// Every code of every family has its own symbolic name and the library's message for it;
// values outside a family have neither.  The messages themselves are pinned by each
// family's tests.
TEST(CppResult, NamesEveryCode) {
  // One row per listed code. The name is the stringized enumerator, so it is exactly the spelling
  // in the list.
  struct Code {
    int code;
    const char *name;
    const char *text;
  };
  struct Family {
    family f;
    std::vector<Code> codes;
  };
// ROW turns each list entry into {value, "SPELLING", message}. With the trailing comma, the
// expanded list forms a braced initializer for the vector.
#define ROW(code, text) {code, #code, text},
  const Family families[] = {
      {family::idna, {XNPREP_IDNA_CODES(ROW)}},
      {family::stringprep, {XNPREP_STRINGPREP_CODES(ROW)}},
      {family::punycode, {XNPREP_PUNYCODE_CODES(ROW)}},
      {family::tld, {XNPREP_TLD_CODES(ROW)}},
      {family::pr29, {XNPREP_PR29_CODES(ROW)}},
      {family::uts46, {XNPREP_UTS46_CODES(ROW)}},
      {family::idna2008, {XNPREP_IDNA2008_CODES(ROW)}},
  };
#undef ROW
  // Names gathered across all families: insert returns false for a spelling already seen, so no
  // two codes in any family may share a name.
  std::set<std::string> names;
  for (const Family &each : families) {
    for (const Code &c : each.codes) {
      EXPECT_STREQ(xnprep::code_name(each.f, c.code), c.name);
      EXPECT_STREQ(xnprep::code_message(each.f, c.code), c.text) << c.name;
      // The listed text must not be the fallback used for unknown values, so a listed code can
      // never read like an unlisted one.
      EXPECT_STRNE(c.text, "Unknown error") << c.name;
      EXPECT_TRUE(names.insert(c.name).second) << c.name;
    }
    // -1 and 12345 lie outside every family's list. code_name gives nullptr for them, and
    // code_message gives the fallback text.
    EXPECT_EQ(xnprep::code_name(each.f, -1), nullptr);
    EXPECT_EQ(xnprep::code_name(each.f, 12345), nullptr);
    EXPECT_STREQ(xnprep::code_message(each.f, 12345), "Unknown error");
  }
  // code_name goes by value, not by spelling. So TLD_OK, which is not the spelling the list uses
  // for that value, gets the listed spelling TLD_SUCCESS.
  EXPECT_STREQ(xnprep::code_name(family::tld, TLD_OK), "TLD_SUCCESS");
}

// UTF-8 input gives UTF-8 output, and UCS-4 input to to_unicode gives UCS-4 output, while to_ascii
// always returns a std::string. The ideographic full stop U+3002 separates labels like "." and
// comes out as ".".
TEST(CppIdna, ConvertsDomainNames) {
  EXPECT_EQ(xnprep::to_ascii("b\u00fccher.example").value(), "xn--bcher-kva.example");
  EXPECT_EQ(xnprep::to_ascii(U"b\u00fccher\u3002example").value(), "xn--bcher-kva.example");
  EXPECT_EQ(xnprep::to_unicode("xn--bcher-kva.example").value(), "b\u00fccher.example");
  EXPECT_EQ(xnprep::to_unicode(U"xn--bcher-kva.example").value(), U"b\u00fccher.example");

  // "a..b" holds an empty label, which the IDNA functions report as IDNA_INVALID_LENGTH rather
  // than as a separate code.
  const auto failed = xnprep::to_ascii("a..b");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), xnprep::error(family::idna, IDNA_INVALID_LENGTH));
  // With IDNA_USE_STD3_ASCII_RULES, the underscore is not a letter, digit or hyphen, so the label
  // is refused as non-LDH.
  EXPECT_EQ(xnprep::to_ascii("a_b", IDNA_USE_STD3_ASCII_RULES).error().code(),
            IDNA_CONTAINS_NON_LDH);
  // U+0221 is refused by default as unassigned in the stringprep step. IDNA_ALLOW_UNASSIGNED lets
  // it through and it is encoded.
  EXPECT_EQ(xnprep::to_ascii("\u0221").error().code(), IDNA_STRINGPREP_ERROR);
  EXPECT_EQ(xnprep::to_ascii("\u0221", IDNA_ALLOW_UNASSIGNED).value(), "xn--6la");
  // Input that is not valid UTF-8 is reported as IDNA_ICONV_ERROR.
  EXPECT_EQ(xnprep::to_ascii("b\xFF").error().code(), IDNA_ICONV_ERROR);
}

// error_of turns a result of any value type into an optional error that is empty on success. This
// lets wrappers returning strings, UCS-4 strings or nothing share one std::function type in the
// table below.
template <typename T>
std::optional<xnprep::error> error_of(const xnprep::result<T> &r) {
  if (r) return std::nullopt;
  return r.error();
}

// The C functions would read text only up to a zero inside it: every wrapper of one
// refuses such text as text that does not convert, where the text before the zero alone
// would pass.
TEST(CppInterface, RefusesTextWithAZero) {
  using namespace std::string_literals;
  // Each wrapper reports the zero in its own family's conversion code, so the expected error
  // carries the family as well as the code.
  const xnprep::error idna(family::idna, IDNA_ICONV_ERROR);
  const xnprep::error stringprep(family::stringprep, STRINGPREP_ICONV_ERROR);
  // Each case names its wrapper for the failure message, the call, and the exact error expected.
  // The literals use the s suffix so that the std::string keeps the zero; built from a plain const
  // char*, "evil\0.good.example" would stop at the zero and reach the wrapper as the valid "evil".
  const struct {
    const char *wrapper;
    std::function<std::optional<xnprep::error>()> call;
    xnprep::error expected;
  } cases[] = {
      {"to_ascii UTF-8", [] { return error_of(xnprep::to_ascii("evil\0.good.example"s)); }, idna},
      {"to_ascii UCS-4", [] { return error_of(xnprep::to_ascii(U"evil\0.good"s)); }, idna},
      {"to_unicode UTF-8", [] { return error_of(xnprep::to_unicode("a\0b"s)); }, idna},
      {"to_unicode UCS-4", [] { return error_of(xnprep::to_unicode(U"a\0b"s)); }, idna},
      {"to_ascii_locale", [] { return error_of(xnprep::to_ascii_locale("a\0b"s)); }, idna},
      {"to_unicode_locale", [] { return error_of(xnprep::to_unicode_locale("a\0b"s)); }, idna},
      {"label_to_ascii", [] { return error_of(xnprep::label_to_ascii(U"a\0b"s)); }, idna},
      {"label_to_unicode", [] { return error_of(xnprep::label_to_unicode(U"xn--9ca\0b"s)); }, idna},
      {"prepare by name", [] { return error_of(xnprep::prepare("a\0b"s, "Nameprep")); },
       stringprep},
      {"prepare by steps", [] { return error_of(xnprep::prepare(U"A\0B"s, stringprep_nameprep)); },
       stringprep},
      {"utf8_to_ucs4", [] { return error_of(xnprep::utf8_to_ucs4("a\0b"s)); }, stringprep},
      {"ucs4_to_utf8", [] { return error_of(xnprep::ucs4_to_utf8(U"a\0b"s)); }, stringprep},
      {"nfkc UTF-8", [] { return error_of(xnprep::nfkc("a\0b"s)); }, stringprep},
      {"nfkc UCS-4", [] { return error_of(xnprep::nfkc(U"a\0b"s)); }, stringprep},
      {"convert_charset",
       [] { return error_of(xnprep::convert_charset("a\0b"s, "UTF-8", "ISO-8859-1")); },
       stringprep},
      {"locale_to_utf8", [] { return error_of(xnprep::locale_to_utf8("a\0b"s)); }, stringprep},
      {"utf8_to_locale", [] { return error_of(xnprep::utf8_to_locale("a\0b"s)); }, stringprep},
      {"tld_get UTF-8", [] { return error_of(xnprep::tld_get("a\0.fr"s)); },
       xnprep::error(family::tld, TLD_ICONV_ERROR)},
      {"tld_check UTF-8", [] { return error_of(xnprep::tld_check("a\0.fr"s)); },
       xnprep::error(family::tld, TLD_ICONV_ERROR)},
      {"pr29_check UTF-8", [] { return error_of(xnprep::pr29_check("a\0b"s)); },
       xnprep::error(family::pr29, PR29_STRINGPREP_ERROR)},
  };
  // Every case must fail, and ASSERT stops the test at the first wrapper that lets the text
  // through. The error must then match in both family and code.
  for (const auto &c : cases) {
    const std::optional<xnprep::error> e = c.call();
    ASSERT_TRUE(e.has_value()) << c.wrapper;
    EXPECT_EQ(*e, c.expected) << c.wrapper;
  }

  // Functions given a length take a zero for a code point like any other: UTS #46 records
  // it as disallowed, where the name without it would pass, and ToUnicode's value ends
  // before it, as the C output does.
  EXPECT_EQ(xnprep::uts46::to_ascii("a\0b"s, xnprep::uts46::options::whatwg()).error(),
            xnprep::error(family::uts46, XNPREP_UTS46_ERRORS_RECORDED,
                          xnprep::uts46::errors(XNPREP_UTS46_ERROR_V7)));
  // ToUnicode still succeeds on the same text: its value stops at the zero, and the V7 record
  // travels in errors, whereas ToASCII turns the record into an XNPREP_UTS46_ERRORS_RECORDED error
  // carrying the set.
  const auto unicode = xnprep::uts46::to_unicode("a\0b"s, xnprep::uts46::options::whatwg());
  ASSERT_TRUE(unicode.has_value());
  EXPECT_EQ(unicode.value().value, "a");
  EXPECT_EQ(unicode.value().errors, xnprep::uts46::errors(XNPREP_UTS46_ERROR_V7));
  // Punycode takes a length too, so the zero is a code point like any other: encoding and decoding
  // gives back all three code points.
  const std::u32string with_zero = U"a\0\u00e9"s;
  EXPECT_EQ(xnprep::punycode_decode(xnprep::punycode_encode(with_zero).value()).value(), with_zero);
}

// The label functions take one UCS-4 label. label_to_unicode accepts the ACE prefix in either
// case, and input without the prefix gives IDNA_NO_ACE_PREFIX.
TEST(CppIdna, ConvertsLabels) {
  EXPECT_EQ(xnprep::label_to_ascii(U"\u00c9").value(), "xn--9ca");
  const std::u32string arabic =
      U"\u0644\u064a\u0647\u0645\u0627\u0628\u062a\u0643\u0644\u0645\u0648\u0634\u0639\u0631"
      U"\u0628\u064a\u061f";
  EXPECT_EQ(xnprep::label_to_unicode(U"xn--egbpdaj6bu4bxfgehfvwxn").value(), arabic);
  EXPECT_EQ(xnprep::label_to_unicode(U"XN--EGBPDAJ6BU4BXFGEHFVWXN").value(), arabic);
  EXPECT_EQ(xnprep::label_to_unicode(U"abc").error().code(), IDNA_NO_ACE_PREFIX);
  // 64 code points exceed the 63 a label may have; the empty label at the next line gives the same
  // code.
  EXPECT_EQ(xnprep::label_to_ascii(std::u32string(64, U'a')).error().code(), IDNA_INVALID_LENGTH);
  EXPECT_EQ(xnprep::label_to_ascii(U"").error().code(), IDNA_INVALID_LENGTH);
}

// setenv with overwrite 1 makes CHARSET name the locale charset. The test changes the process
// environment and unsets it at the end. Each "b\xFC" is split from "cher" because C++ would
// otherwise read \xFCc as one hex escape.
TEST(CppIdna, ConvertsTheLocaleCharset) {
  ASSERT_EQ(setenv("CHARSET", "ISO-8859-1", 1), 0);
  EXPECT_EQ(xnprep::locale_charset(), "ISO-8859-1");
  EXPECT_EQ(xnprep::to_ascii_locale("b\xFC"
                                    "cher")
                .value(),
            "xn--bcher-kva");
  EXPECT_EQ(xnprep::to_unicode_locale("xn--bcher-kva").value(),
            "b\xFC"
            "cher");
  // The decoded label holds characters that ISO-8859-1 cannot hold, so the step back to the locale
  // fails with IDNA_ICONV_ERROR.
  EXPECT_EQ(xnprep::to_unicode_locale("xn--hxargifdar").error().code(), IDNA_ICONV_ERROR);
  EXPECT_EQ(xnprep::locale_to_utf8("\xE9").value(), "\u00e9");
  EXPECT_EQ(xnprep::utf8_to_locale("\u00e9").value(), "\xE9");
  // U+4E01 has no ISO-8859-1 byte. The locale converters report in the stringprep family, not the
  // IDNA one.
  EXPECT_EQ(xnprep::utf8_to_locale("\u4e01").error(),
            xnprep::error(family::stringprep, STRINGPREP_ICONV_ERROR));
  ASSERT_EQ(unsetenv("CHARSET"), 0);
  // Without CHARSET, the charset is expected to come out as ASCII here. convert_charset names both
  // charsets itself, so it works the same whatever the locale.
  EXPECT_EQ(xnprep::locale_charset(), "ASCII");
  EXPECT_EQ(xnprep::convert_charset("\xE9", "UTF-8", "ISO-8859-1").value(), "\u00e9");
}

// Profiles are looked up by exact name, so "nameprep" is unknown while "Nameprep" maps ß to "ss"
// and lowers case. SASLprep drops U+00AD, and Nodeprep prohibits "@".
TEST(CppStringprep, PreparesByNameAndByStepList) {
  EXPECT_EQ(xnprep::prepare("Stra\u00dfe", "Nameprep").value(), "strasse");
  EXPECT_EQ(xnprep::prepare("I\u00adX", "SASLprep").value(), "IX");
  EXPECT_EQ(xnprep::prepare("a@b", "Nodeprep").error(),
            xnprep::error(family::stringprep, STRINGPREP_CONTAINS_PROHIBITED));
  EXPECT_EQ(xnprep::prepare("x", "nameprep").error().code(), STRINGPREP_UNKNOWN_PROFILE);
  EXPECT_EQ(xnprep::prepare("\u0221", "Nameprep", STRINGPREP_NO_UNASSIGNED).error().code(),
            STRINGPREP_CONTAINS_UNASSIGNED);

  // 200 sharp s grow to 400 code points: more than the first room, so the room grows.
  const auto grown = xnprep::prepare(std::u32string(200, U'\u00df'), stringprep_nameprep);
  EXPECT_EQ(grown.value(), std::u32string(400, U's'));
  // Empty input gives an empty output, not an error.
  EXPECT_EQ(xnprep::prepare(U"", stringprep_nameprep).value(), U"");
  // U+1680 falls in a table Nameprep prohibits, so preparing it fails rather than mapping it.
  EXPECT_EQ(xnprep::prepare(U"\u1680", stringprep_nameprep).error().code(),
            STRINGPREP_CONTAINS_PROHIBITED);
}

// NFKC decomposes compatibility forms and recomposes: U+FB01 becomes "fi" and ½ becomes "1",
// U+2044, "2". "A" with the combining ring composes to U+00C5, and a lone lead byte fails as
// STRINGPREP_NFKC_FAILED.
TEST(CppUnicode, NormalizesAndConverts) {
  EXPECT_EQ(xnprep::nfkc("\ufb01\u00bd").value(), "fi1\u20442");
  EXPECT_EQ(xnprep::nfkc(U"A\u030a").value(), U"\u00c5");
  EXPECT_EQ(xnprep::nfkc("").value(), "");
  EXPECT_EQ(xnprep::nfkc("\xC3").error().code(), STRINGPREP_NFKC_FAILED);
  EXPECT_EQ(xnprep::utf8_to_ucs4("a\u00e9\U0001F600").value(), U"a\u00e9\U0001F600");
  EXPECT_EQ(xnprep::utf8_to_ucs4("").value(), U"");
  // The overlong two-byte form of U+0000 is refused, not decoded.
  EXPECT_EQ(xnprep::utf8_to_ucs4("\xC0\x80").error().code(), STRINGPREP_ICONV_ERROR);
  EXPECT_EQ(xnprep::ucs4_to_utf8(U"a\u00e9\U0001F600").value(), "a\u00e9\U0001F600");
  // 0x80000000 lies beyond any UTF-8 encoding, so the conversion fails.
  EXPECT_EQ(xnprep::ucs4_to_utf8(std::u32string(1, char32_t{0x80000000})).error().code(),
            STRINGPREP_ICONV_ERROR);
}

// punycode_encode takes a u32string or a pointer and a count, and returns the basic string without
// an ACE prefix. Decoding gives the code points back.
TEST(CppPunycode, EncodesAndDecodes) {
  EXPECT_EQ(xnprep::punycode_encode(U"b\u00fccher").value(), "bcher-kva");
  EXPECT_EQ(xnprep::punycode_encode(U"").value(), "");
  // Code points as a C caller holds them: an array with an explicit count and no terminator.
  const std::uint32_t held_by_c[] = {'b', 0xFC, 'c', 'h', 'e', 'r'};
  EXPECT_EQ(xnprep::punycode_encode(held_by_c, 6).value(), "bcher-kva");
  EXPECT_EQ(xnprep::punycode_decode("bcher-kva").value(), U"b\u00fccher");
  EXPECT_EQ(xnprep::punycode_decode("").value(), U"");
  EXPECT_EQ(xnprep::punycode_decode("b").error(),
            xnprep::error(family::punycode, PUNYCODE_BAD_INPUT));
  // The digits "99999999" give deltas too large for the decoder's integers, reported as
  // PUNYCODE_OVERFLOW.
  EXPECT_EQ(xnprep::punycode_decode("99999999").error().code(), PUNYCODE_OVERFLOW);
  // 0x110000 is one past the last code point.
  EXPECT_EQ(xnprep::punycode_encode(std::u32string(1, char32_t{0x110000})).error().code(),
            PUNYCODE_BAD_INPUT);

  // Code points far apart need long deltas: more than the first room, which then grows.
  std::u32string spread;
  // The step 0x3001 from U+10000 gives 86 code points, each far from the last.
  for (char32_t c = 0x10000; c < 0x10FFFF; c += 0x3001) spread += c;
  const auto encoded = xnprep::punycode_encode(spread);
  ASSERT_TRUE(encoded);
  // Keeps the case one that outgrows the first room: for 86 code points the output must exceed 188
  // characters.
  EXPECT_GT(encoded->size(), 2 * spread.size() + 16);
  EXPECT_EQ(xnprep::punycode_decode(*encoded).value(), spread);
}

// tld_get returns the last label in lower case, and U+3002 separates labels too. A name without a
// dot gives TLD_NO_TLD, and an empty one gives TLD_NODATA.
TEST(CppTld, GetsAndChecks) {
  EXPECT_EQ(xnprep::tld_get("www.Example.COM").value(), "com");
  EXPECT_EQ(xnprep::tld_get(U"example\u3002fr").value(), "fr");
  EXPECT_EQ(xnprep::tld_get("localhost").error().code(), TLD_NO_TLD);
  EXPECT_EQ(xnprep::tld_get("").error().code(), TLD_NODATA);
  EXPECT_EQ(xnprep::tld_get("\xFF.fr").error().code(), TLD_ICONV_ERROR);

  EXPECT_TRUE(xnprep::tld_check("\u00e9l\u00e8ve.fr"));
  // U+4711 passes under .com, which shows that tld_check refuses nothing for this TLD.
  EXPECT_TRUE(xnprep::tld_check(U"anything\u4711.com"));
  const auto refused = xnprep::tld_check(U"\u00e0\u00e2\u00e6\u4711B.fr");
  ASSERT_FALSE(refused);
  // The position counts code points from the start: à, â and æ sit at 0 to 2, so the U+4711
  // refused under .fr is at 3.
  EXPECT_EQ(refused.error(), xnprep::error(family::tld, TLD_INVALID, 3));
  EXPECT_EQ(xnprep::tld_check("").error().code(), TLD_NODATA);
}

// A jamo, a jamo, then a mark passes; a mark between the two jamo is the PR29 problem. UTF-8 and
// UCS-4 input agree, empty input passes, and bad UTF-8 gives PR29_STRINGPREP_ERROR.
TEST(CppPr29, Checks) {
  EXPECT_TRUE(xnprep::pr29_check(U"\u1100\u1161\u0300"));
  EXPECT_EQ(xnprep::pr29_check(U"\u1100\u0300\u1161").error().code(), PR29_PROBLEM);
  EXPECT_EQ(xnprep::pr29_check("\u1100\u0300\u1161").error().code(), PR29_PROBLEM);
  EXPECT_TRUE(xnprep::pr29_check(""));
  EXPECT_EQ(xnprep::pr29_check("\xFF").error().code(), PR29_STRINGPREP_ERROR);
}

// Every status code of the C list, by its enumerator, has the library's name and its own
// bit; a set holds, iterates and prints the codes in bit order.
TEST(CppUts46, ErrorSetsNameTestIterateAndPrintTheirCodes) {
  using xnprep::uts46::code;
  using xnprep::uts46::errors;
  // One row per entry of the C status list: the enumerator, its spelling and its bit index.
  struct Listed {
    code c;
    const char *name;
    unsigned bit;
  };
#define LISTED(name, bit) {code::name, #name, bit},
  const Listed listed[] = {XNPREP_UTS46_STATUS_CODES(LISTED)};
#undef LISTED
  // The union of every listed bit; the set built from all 64 bits must keep exactly these.
  std::uint64_t every = 0;
  for (const Listed &l : listed) {
    EXPECT_STREQ(xnprep::uts46::name(l.c), l.name);
    // The C name function takes a one-bit mask, so both names must agree for each bit.
    EXPECT_STREQ(xnprep::uts46::name(l.c), xnprep_uts46_error_name(std::uint64_t{1} << l.bit));
    const errors one(std::uint64_t{1} << l.bit);
    EXPECT_TRUE(one.contains(l.c)) << l.name;
    EXPECT_EQ(one.size(), 1u) << l.name;
    EXPECT_EQ(*one.begin(), l.c) << l.name;
    EXPECT_EQ(one.to_string(), std::string("[") + l.name + "]");
    every |= std::uint64_t{1} << l.bit;
  }
  const errors all(~std::uint64_t{0});
  EXPECT_EQ(all.bits(), every);  // bits no code has are dropped
  // Iterating yields the listed codes in list order, so the list must run in ascending bit order.
  EXPECT_EQ(all.size(), std::size(listed));
  std::size_t i = 0;
  for (const code c : all) EXPECT_EQ(c, listed[i++].c);

  // The bits are joined out of order, but iteration and printing follow bit order: V3, B5, B6.
  const errors bidi(XNPREP_UTS46_ERROR_B6 | XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_V3);
  EXPECT_TRUE(bidi.contains(code::B5));
  EXPECT_FALSE(bidi.contains(code::B1));
  EXPECT_EQ(std::vector<code>(bidi.begin(), bidi.end()),
            (std::vector<code>{code::V3, code::B5, code::B6}));
  // operator<< writes the same text as to_string, the codes joined by ", " inside brackets.
  std::ostringstream printed;
  printed << bidi;
  EXPECT_EQ(printed.str(), "[V3, B5, B6]");
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(errors().to_string(), "[]");
  // Equality compares the bit sets.
  EXPECT_EQ(errors(XNPREP_UTS46_ERROR_A4_1), errors(XNPREP_UTS46_ERROR_A4_1));
  EXPECT_NE(errors(XNPREP_UTS46_ERROR_A4_1), errors(XNPREP_UTS46_ERROR_A4_2));
}

// The options are the flags of the C interface, one for one; their defaults are the
// conformance file's settings.
TEST(CppUts46, OptionsAreTheFlags) {
  using xnprep::uts46::options;
  // flags() is constexpr: the default options are STRICT and whatwg() is WHATWG, checked at
  // compile time.
  static_assert(options{}.flags() == XNPREP_UTS46_STRICT);
  static_assert(options::whatwg().flags() == XNPREP_UTS46_WHATWG);
  // All 128 combinations of the seven low bits survive from_flags followed by flags().
  for (int flags = 0; flags < 0x80; ++flags) EXPECT_EQ(options::from_flags(flags).flags(), flags);
  // Setting one field on the defaults adds just its flag to STRICT.
  options transitional;
  transitional.transitional = true;
  EXPECT_EQ(transitional.flags(), XNPREP_UTS46_STRICT | XNPREP_UTS46_TRANSITIONAL);
}

// Lines of IdnaTestV2.txt 17.0.0 (toAsciiN, toAsciiT and toUnicode columns).
TEST(CppUts46, ConvertsAndReportsTheRecordedCodes) {
  namespace uts46 = xnprep::uts46;
  using uts46::code;
  // Nontransitional by default, ß stays and is encoded; transitional options map it to "ss". Under
  // whatwg options, U+2477 maps to "(4)".
  EXPECT_EQ(uts46::to_ascii("Fa\u00df.de").value(), "xn--fa-hia.de");
  uts46::options transitional;
  transitional.transitional = true;
  EXPECT_EQ(uts46::to_ascii("Fa\u00df.de", transitional).value(), "fass.de");
  EXPECT_EQ(uts46::to_ascii("\u2477.four", uts46::options::whatwg()).value(), "(4).four");

  // An LTR letter beside a Hebrew letter breaks Bidi conditions 5 and 6. ToASCII reports one
  // XNPREP_UTS46_ERRORS_RECORDED error whose uts46_errors() holds both codes.
  const auto refused = uts46::to_ascii("\u00e0\u05d0");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().family(), family::uts46);
  EXPECT_EQ(refused.error().code(), XNPREP_UTS46_ERRORS_RECORDED);
  EXPECT_STREQ(refused.error().name(), "XNPREP_UTS46_ERRORS_RECORDED");
  EXPECT_EQ(refused.error().uts46_errors(),
            uts46::errors(XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6));
  // "xn--" decodes to nothing and is refused under three codes, printed in bit order.
  EXPECT_EQ(uts46::to_ascii("xn--").error().uts46_errors().to_string(), "[P4, A4_1, A4_2]");

  // ToUnicode's result holds the string in value and the recorded codes in errors; passed() is
  // true only when none were recorded.
  const auto decoded = uts46::to_unicode("xn--fa-hia.de");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->value, "fa\u00df.de");
  EXPECT_TRUE(decoded->passed());

  // ToUnicode gives its string also when it records codes.
  const auto not_nfc = uts46::to_unicode("xn--u-ccb");
  ASSERT_TRUE(not_nfc);
  // The label decodes to "u" and a combining diaeresis, which is not in NFC. V1 is recorded, yet
  // the string is still returned.
  EXPECT_EQ(not_nfc->value, "u\u0308");
  EXPECT_FALSE(not_nfc->passed());
  EXPECT_EQ(not_nfc->errors, uts46::errors(XNPREP_UTS46_ERROR_V1));
  // Under whatwg options, the empty label is recorded as X4_2 while the text is given back as it
  // was.
  const auto empty_label = uts46::to_unicode("a..c", uts46::options::whatwg());
  ASSERT_TRUE(empty_label);
  EXPECT_EQ(empty_label->value, "a..c");
  EXPECT_TRUE(empty_label->errors.contains(code::X4_2));

  // Bad UTF-8 is an outright error in both directions, not a recorded code.
  const auto not_utf8 = uts46::to_unicode("b\xFF");
  ASSERT_FALSE(not_utf8);
  EXPECT_EQ(not_utf8.error(), xnprep::error(family::uts46, XNPREP_UTS46_INVALID_UTF8));
  EXPECT_EQ(uts46::to_ascii("b\xFF").error(),
            xnprep::error(family::uts46, XNPREP_UTS46_INVALID_UTF8));
  // The wrapper reports the same Unicode version string as the C function.
  EXPECT_STREQ(uts46::unicode_version(), xnprep_uts46_unicode_version());
}

// The rule broken first, with the offending code point's offset (RFC 5891 section 4,
// RFC 5892 Appendix A, RFC 5893 section 2).
TEST(CppIdna2008, ChecksNamesAndLabels) {
  namespace idna2008 = xnprep::idna2008;
  // check takes a whole name and check_label one label. A-labels are checked through their decoded
  // form, and a trailing root dot is accepted.
  EXPECT_TRUE(idna2008::check("fa\u00df.de"));
  EXPECT_TRUE(idna2008::check("xn--fa-hia.de."));
  EXPECT_TRUE(idna2008::check_label("xn--fa-hia"));
  EXPECT_TRUE(idna2008::check_label("l\u00b7l"));
  const struct {
    const char *text;
    bool whole_name;
    xnprep::error expected;
  } failures[] = {
      {"Fa\u00df.de", true, {family::idna2008, XNPREP_IDNA2008_DISALLOWED, 0}},
      {"b\u00fccher.exa_mple", true, {family::idna2008, XNPREP_IDNA2008_DISALLOWED, 10}},
      {"a.b", false, {family::idna2008, XNPREP_IDNA2008_DISALLOWED, 1}},
      {"x.a\u00b7b", true, {family::idna2008, XNPREP_IDNA2008_CONTEXTO_MIDDLE_DOT, 3}},
      {"a\u200cb", false, {family::idna2008, XNPREP_IDNA2008_CONTEXTJ_ZERO_WIDTH_NON_JOINER, 1}},
      {"\u0300a", false, {family::idna2008, XNPREP_IDNA2008_LEADING_COMBINING_MARK, 0}},
      {"\u05d0a", false, {family::idna2008, XNPREP_IDNA2008_BIDI_RULE_2, 1}},
      {"a\u05f3", false, {family::idna2008, XNPREP_IDNA2008_CONTEXTO_HEBREW_GERESH, 1}},
      {"\u0661\u06f1", false, {family::idna2008, XNPREP_IDNA2008_CONTEXTO_ARABIC_INDIC_DIGITS, 0}},
      {"b\xFF", true, {family::idna2008, XNPREP_IDNA2008_INVALID_UTF8}},
  };
  // whole_name picks the function. On mismatch, the message prints the name of the code actually
  // returned.
  for (const auto &f : failures) {
    const auto checked = f.whole_name ? idna2008::check(f.text) : idna2008::check_label(f.text);
    ASSERT_FALSE(checked) << f.text;
    EXPECT_EQ(checked.error(), f.expected) << f.text << ": " << checked.error().name();
  }
}

TEST(CppVersion, ReportsTheLibraryVersion) {
  // version() returns the library's version string, and version_at_least compares against a
  // requested version.
  EXPECT_STREQ(xnprep::version(), "1.38");
  EXPECT_TRUE(xnprep::version_at_least("1.0"));
  EXPECT_FALSE(xnprep::version_at_least("99"));
}

}  // namespace
