// The C++ interface: results and errors, and each wrapper against the C function it wraps.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <xnprep/xnprep.hpp>

namespace {

using xnprep::family;

TEST(CppResult, HoldsValueOrError) {
  xnprep::result<std::string> good = std::string("value");
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, "value");
  EXPECT_EQ(good->size(), 5u);
  EXPECT_EQ(good.value(), "value");
  EXPECT_EQ(good.value_or("other"), "value");

  const xnprep::result<std::string> bad = xnprep::error(family::idna, IDNA_INVALID_LENGTH);
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().family(), family::idna);
  EXPECT_EQ(bad.error().code(), IDNA_INVALID_LENGTH);
  EXPECT_STREQ(bad.error().name(), "IDNA_INVALID_LENGTH");
  EXPECT_STREQ(bad.error().message(), "Output would be too large or too small");
  EXPECT_EQ(bad.error().position(), xnprep::error::no_position);
  EXPECT_EQ(bad.value_or("other"), "other");
  try {
    (void)bad.value();
    ADD_FAILURE() << "value() of an error did not throw";
  } catch (const xnprep::bad_result_access &e) {
    EXPECT_STREQ(e.what(), "Output would be too large or too small");
    EXPECT_EQ(e.error(), bad.error());
  }

  xnprep::result<void> done;
  EXPECT_TRUE(done);
  const xnprep::result<void> refused = xnprep::error(family::pr29, PR29_PROBLEM);
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), PR29_PROBLEM);
  EXPECT_THROW(refused.value(), xnprep::bad_result_access);
}

// The code list beside each family's enum, from which the strerror functions and
// code_name are built, holds every value of the enum and nothing else: a switch over the
// enum with a case for each listed code and no default, where a missing value or one
// outside the enum stops the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
#define LISTED(code, text) case code:
#define EXPECT_LISTS_EVERY_VALUE(Enum, LIST) \
  static_assert([](Enum rc) {                \
    switch (rc) {                            \
      LIST(LISTED)                           \
      return true;                           \
    }                                        \
    return false;                            \
  }(Enum{}))
EXPECT_LISTS_EVERY_VALUE(idna_rc, XNPREP_IDNA_CODES);
EXPECT_LISTS_EVERY_VALUE(stringprep_rc, XNPREP_STRINGPREP_CODES);
EXPECT_LISTS_EVERY_VALUE(punycode_status, XNPREP_PUNYCODE_CODES);
EXPECT_LISTS_EVERY_VALUE(tld_rc, XNPREP_TLD_CODES);
EXPECT_LISTS_EVERY_VALUE(pr29_rc, XNPREP_PR29_CODES);
#undef EXPECT_LISTS_EVERY_VALUE
#undef LISTED
#pragma GCC diagnostic pop

// Every code of every family has its own symbolic name and the library's message for it;
// values outside a family have neither.  The messages themselves are pinned by each
// family's tests.
TEST(CppResult, NamesEveryCode) {
  struct Code {
    int code;
    const char *name;
    const char *text;
  };
  struct Family {
    family f;
    std::vector<Code> codes;
  };
#define ROW(code, text) {code, #code, text},
  const Family families[] = {
      {family::idna, {XNPREP_IDNA_CODES(ROW)}},
      {family::stringprep, {XNPREP_STRINGPREP_CODES(ROW)}},
      {family::punycode, {XNPREP_PUNYCODE_CODES(ROW)}},
      {family::tld, {XNPREP_TLD_CODES(ROW)}},
      {family::pr29, {XNPREP_PR29_CODES(ROW)}},
  };
#undef ROW
  std::set<std::string> names;
  for (const Family &each : families) {
    for (const Code &c : each.codes) {
      EXPECT_STREQ(xnprep::code_name(each.f, c.code), c.name);
      EXPECT_STREQ(xnprep::code_message(each.f, c.code), c.text) << c.name;
      EXPECT_STRNE(c.text, "Unknown error") << c.name;
      EXPECT_TRUE(names.insert(c.name).second) << c.name;
    }
    EXPECT_EQ(xnprep::code_name(each.f, -1), nullptr);
    EXPECT_EQ(xnprep::code_name(each.f, 12345), nullptr);
    EXPECT_STREQ(xnprep::code_message(each.f, 12345), "Unknown error");
  }
  EXPECT_STREQ(xnprep::code_name(family::tld, TLD_OK), "TLD_SUCCESS");
}

TEST(CppIdna, ConvertsDomainNames) {
  EXPECT_EQ(xnprep::to_ascii("b\u00fccher.example").value(), "xn--bcher-kva.example");
  EXPECT_EQ(xnprep::to_ascii(U"b\u00fccher\u3002example").value(), "xn--bcher-kva.example");
  EXPECT_EQ(xnprep::to_unicode("xn--bcher-kva.example").value(), "b\u00fccher.example");
  EXPECT_EQ(xnprep::to_unicode(U"xn--bcher-kva.example").value(), U"b\u00fccher.example");

  const auto failed = xnprep::to_ascii("a..b");
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), xnprep::error(family::idna, IDNA_INVALID_LENGTH));
  EXPECT_EQ(xnprep::to_ascii("a_b", IDNA_USE_STD3_ASCII_RULES).error().code(),
            IDNA_CONTAINS_NON_LDH);
  EXPECT_EQ(xnprep::to_ascii("\u0221").error().code(), IDNA_STRINGPREP_ERROR);
  EXPECT_EQ(xnprep::to_ascii("\u0221", IDNA_ALLOW_UNASSIGNED).value(), "xn--6la");
  EXPECT_EQ(xnprep::to_ascii("b\xFF").error().code(), IDNA_ICONV_ERROR);
}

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
  const xnprep::error idna(family::idna, IDNA_ICONV_ERROR);
  const xnprep::error stringprep(family::stringprep, STRINGPREP_ICONV_ERROR);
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
  for (const auto &c : cases) {
    const std::optional<xnprep::error> e = c.call();
    ASSERT_TRUE(e.has_value()) << c.wrapper;
    EXPECT_EQ(*e, c.expected) << c.wrapper;
  }

  // Functions given a length take a zero for a code point like any other.
  const std::u32string with_zero = U"a\0\u00e9"s;
  EXPECT_EQ(xnprep::punycode_decode(xnprep::punycode_encode(with_zero).value()).value(), with_zero);
}

TEST(CppIdna, ConvertsLabels) {
  EXPECT_EQ(xnprep::label_to_ascii(U"\u00c9").value(), "xn--9ca");
  const std::u32string arabic =
      U"\u0644\u064a\u0647\u0645\u0627\u0628\u062a\u0643\u0644\u0645\u0648\u0634\u0639\u0631"
      U"\u0628\u064a\u061f";
  EXPECT_EQ(xnprep::label_to_unicode(U"xn--egbpdaj6bu4bxfgehfvwxn").value(), arabic);
  EXPECT_EQ(xnprep::label_to_unicode(U"XN--EGBPDAJ6BU4BXFGEHFVWXN").value(), arabic);
  EXPECT_EQ(xnprep::label_to_unicode(U"abc").error().code(), IDNA_NO_ACE_PREFIX);
  EXPECT_EQ(xnprep::label_to_ascii(std::u32string(64, U'a')).error().code(), IDNA_INVALID_LENGTH);
  EXPECT_EQ(xnprep::label_to_ascii(U"").error().code(), IDNA_INVALID_LENGTH);
}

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
  EXPECT_EQ(xnprep::to_unicode_locale("xn--hxargifdar").error().code(), IDNA_ICONV_ERROR);
  EXPECT_EQ(xnprep::locale_to_utf8("\xE9").value(), "\u00e9");
  EXPECT_EQ(xnprep::utf8_to_locale("\u00e9").value(), "\xE9");
  EXPECT_EQ(xnprep::utf8_to_locale("\u4e01").error(),
            xnprep::error(family::stringprep, STRINGPREP_ICONV_ERROR));
  ASSERT_EQ(unsetenv("CHARSET"), 0);
  EXPECT_EQ(xnprep::locale_charset(), "ASCII");
  EXPECT_EQ(xnprep::convert_charset("\xE9", "UTF-8", "ISO-8859-1").value(), "\u00e9");
}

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
  EXPECT_EQ(xnprep::prepare(U"", stringprep_nameprep).value(), U"");
  EXPECT_EQ(xnprep::prepare(U"\u1680", stringprep_nameprep).error().code(),
            STRINGPREP_CONTAINS_PROHIBITED);
}

TEST(CppUnicode, NormalizesAndConverts) {
  EXPECT_EQ(xnprep::nfkc("\ufb01\u00bd").value(), "fi1\u20442");
  EXPECT_EQ(xnprep::nfkc(U"A\u030a").value(), U"\u00c5");
  EXPECT_EQ(xnprep::nfkc("").value(), "");
  EXPECT_EQ(xnprep::nfkc("\xC3").error().code(), STRINGPREP_NFKC_FAILED);
  EXPECT_EQ(xnprep::utf8_to_ucs4("a\u00e9\U0001F600").value(), U"a\u00e9\U0001F600");
  EXPECT_EQ(xnprep::utf8_to_ucs4("").value(), U"");
  EXPECT_EQ(xnprep::utf8_to_ucs4("\xC0\x80").error().code(), STRINGPREP_ICONV_ERROR);
  EXPECT_EQ(xnprep::ucs4_to_utf8(U"a\u00e9\U0001F600").value(), "a\u00e9\U0001F600");
  EXPECT_EQ(xnprep::ucs4_to_utf8(std::u32string(1, char32_t{0x80000000})).error().code(),
            STRINGPREP_ICONV_ERROR);
}

TEST(CppPunycode, EncodesAndDecodes) {
  EXPECT_EQ(xnprep::punycode_encode(U"b\u00fccher").value(), "bcher-kva");
  EXPECT_EQ(xnprep::punycode_encode(U"").value(), "");
  const std::uint32_t held_by_c[] = {'b', 0xFC, 'c', 'h', 'e', 'r'};
  EXPECT_EQ(xnprep::punycode_encode(held_by_c, 6).value(), "bcher-kva");
  EXPECT_EQ(xnprep::punycode_decode("bcher-kva").value(), U"b\u00fccher");
  EXPECT_EQ(xnprep::punycode_decode("").value(), U"");
  EXPECT_EQ(xnprep::punycode_decode("b").error(),
            xnprep::error(family::punycode, PUNYCODE_BAD_INPUT));
  EXPECT_EQ(xnprep::punycode_decode("99999999").error().code(), PUNYCODE_OVERFLOW);
  EXPECT_EQ(xnprep::punycode_encode(std::u32string(1, char32_t{0x110000})).error().code(),
            PUNYCODE_BAD_INPUT);

  // Code points far apart need long deltas: more than the first room, which then grows.
  std::u32string spread;
  for (char32_t c = 0x10000; c < 0x10FFFF; c += 0x3001) spread += c;
  const auto encoded = xnprep::punycode_encode(spread);
  ASSERT_TRUE(encoded);
  EXPECT_GT(encoded->size(), 2 * spread.size() + 16);
  EXPECT_EQ(xnprep::punycode_decode(*encoded).value(), spread);
}

TEST(CppTld, GetsAndChecks) {
  EXPECT_EQ(xnprep::tld_get("www.Example.COM").value(), "com");
  EXPECT_EQ(xnprep::tld_get(U"example\u3002fr").value(), "fr");
  EXPECT_EQ(xnprep::tld_get("localhost").error().code(), TLD_NO_TLD);
  EXPECT_EQ(xnprep::tld_get("").error().code(), TLD_NODATA);
  EXPECT_EQ(xnprep::tld_get("\xFF.fr").error().code(), TLD_ICONV_ERROR);

  EXPECT_TRUE(xnprep::tld_check("\u00e9l\u00e8ve.fr"));
  EXPECT_TRUE(xnprep::tld_check(U"anything\u4711.com"));
  const auto refused = xnprep::tld_check(U"\u00e0\u00e2\u00e6\u4711B.fr");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), xnprep::error(family::tld, TLD_INVALID, 3));
  EXPECT_EQ(xnprep::tld_check("").error().code(), TLD_NODATA);
}

TEST(CppPr29, Checks) {
  EXPECT_TRUE(xnprep::pr29_check(U"\u1100\u1161\u0300"));
  EXPECT_EQ(xnprep::pr29_check(U"\u1100\u0300\u1161").error().code(), PR29_PROBLEM);
  EXPECT_EQ(xnprep::pr29_check("\u1100\u0300\u1161").error().code(), PR29_PROBLEM);
  EXPECT_TRUE(xnprep::pr29_check(""));
  EXPECT_EQ(xnprep::pr29_check("\xFF").error().code(), PR29_STRINGPREP_ERROR);
}

TEST(CppVersion, ReportsTheLibraryVersion) {
  EXPECT_STREQ(xnprep::version(), "1.38");
  EXPECT_TRUE(xnprep::version_at_least("1.0"));
  EXPECT_FALSE(xnprep::version_at_least("99"));
}

}  // namespace
