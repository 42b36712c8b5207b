// SPDX-License-Identifier: MIT
// ToASCII and ToUnicode of labels, whole domain names in every encoding, and the messages.
#include <gtest/gtest.h>

#include <strings.h>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <xnprep/idna.h>
#include <xnprep/punycode.h>
#include <xnprep/stringprep.h>

namespace {

using Ucs4 = std::vector<std::uint32_t>;

Ucs4 ucs4(const std::string &utf8) {
  std::size_t count = 0;
  std::uint32_t *p = stringprep_utf8_to_ucs4(utf8.c_str(), -1, &count);
  Ucs4 result(p, p + count);
  std::free(p);
  return result;
}

std::string utf8(const Ucs4 &points) {
  char *p =
      stringprep_ucs4_to_utf8(points.data(), static_cast<ssize_t>(points.size()), nullptr, nullptr);
  std::string result(p);
  std::free(p);
  return result;
}

struct AsciiCase {
  std::string input;  // UTF-8
  int flags;
  int expected_rc;
  std::string expected;  // when the code is IDNA_SUCCESS
};

TEST(ToAsciiLabel, Cases) {
  const std::string e_acute = "\xC3\xA9";
  const AsciiCase cases[] = {
      {"", 0, IDNA_INVALID_LENGTH, ""},
      {"\xC2\xAD", 0, IDNA_INVALID_LENGTH, ""},  // mapped to nothing
      {"ABC", 0, IDNA_SUCCESS, "ABC"},           // ASCII is not prepared
      {"xn--abc", 0, IDNA_SUCCESS, "xn--abc"},   // nor tested for the prefix
      {std::string(63, 'a'), 0, IDNA_SUCCESS, std::string(63, 'a')},
      {std::string(64, 'a'), 0, IDNA_INVALID_LENGTH, ""},
      {"\xC3\x89", 0, IDNA_SUCCESS, "xn--9ca"},  // É is lowered to é first
      {e_acute, 0, IDNA_SUCCESS, "xn--9ca"},
      {"\xC8\xA1", 0, IDNA_STRINGPREP_ERROR, ""},  // U+0221, unassigned in 3.2
      {"\xC8\xA1", IDNA_ALLOW_UNASSIGNED, IDNA_SUCCESS, "xn--6la"},
      {"-abc", IDNA_USE_STD3_ASCII_RULES, IDNA_CONTAINS_MINUS, ""},
      {"abc-", IDNA_USE_STD3_ASCII_RULES, IDNA_CONTAINS_MINUS, ""},
      {"a_b", IDNA_USE_STD3_ASCII_RULES, IDNA_CONTAINS_NON_LDH, ""},
      {"-a_b", IDNA_USE_STD3_ASCII_RULES, IDNA_CONTAINS_NON_LDH, ""},  // LDH test first
      {"a b", IDNA_USE_STD3_ASCII_RULES, IDNA_CONTAINS_NON_LDH, ""},
      {e_acute + "-", IDNA_USE_STD3_ASCII_RULES, IDNA_CONTAINS_MINUS, ""},
      {e_acute, IDNA_USE_STD3_ASCII_RULES, IDNA_SUCCESS, "xn--9ca"},
      {"-abc", 0, IDNA_SUCCESS, "-abc"},
      {"a_b", 0, IDNA_SUCCESS, "a_b"},
      {"xn--fo\xE3\x81\xA7", 0, IDNA_CONTAINS_ACE_PREFIX, ""},
      {"XN--fo\xE3\x81\xA7", 0, IDNA_CONTAINS_ACE_PREFIX, ""},  // lowered by Nameprep first
      {"\xE2\x80\x8E", 0, IDNA_STRINGPREP_ERROR, ""},           // U+200E prohibited
      {"\xD7\x90"
       "1",
       0, IDNA_STRINGPREP_ERROR, ""},  // bidi
  };
  for (const auto &c : cases) {
    const Ucs4 in = ucs4(c.input);
    char out[64];
    const int rc = idna_to_ascii_4i(in.data(), in.size(), out, c.flags);
    EXPECT_EQ(rc, c.expected_rc) << c.input;
    if (rc == IDNA_SUCCESS && c.expected_rc == IDNA_SUCCESS) {
      EXPECT_STREQ(out, c.expected.c_str());
    }
  }
}

TEST(ToAsciiLabel, ZeroCodePointEndsTheLabel) {
  const std::uint32_t in[] = {'a', 0, 'b'};
  char out[64];
  EXPECT_EQ(idna_to_ascii_4i(in, 3, out, 0), IDNA_SUCCESS);
  EXPECT_STREQ(out, "a");
  const std::uint32_t mixed[] = {0xE9, 0, 'b'};
  EXPECT_EQ(idna_to_ascii_4i(mixed, 3, out, 0), IDNA_SUCCESS);
  EXPECT_STREQ(out, "xn--9ca");
  // What follows the zero does not make the label non-ASCII: an ASCII label is not
  // prepared (RFC 3490 section 4.1 step 1), so its capitals stay (found by the ICU
  // differential fuzz target).
  const std::uint32_t ascii_then_more[] = {'A', 3, 0, 0xC0};
  EXPECT_EQ(idna_to_ascii_4i(ascii_then_more, 4, out, IDNA_ALLOW_UNASSIGNED), IDNA_SUCCESS);
  EXPECT_STREQ(out, "A\x03");
  const std::uint32_t ascii_then_prohibited[] = {'A', 0, 0x81};
  EXPECT_EQ(idna_to_ascii_4i(ascii_then_prohibited, 3, out, 0), IDNA_SUCCESS);
  EXPECT_STREQ(out, "A");
}

TEST(ToAsciiLabel, PunycodeLongerThanTheLabelLimit) {
  // 63 code points fit the length limit, but their ACE form does not.
  const Ucs4 in(63, 0xE9);
  char out[64];
  EXPECT_EQ(idna_to_ascii_4i(in.data(), in.size(), out, 0), IDNA_PUNYCODE_ERROR);
}

struct UnicodeCase {
  std::string input;  // UTF-8
  int expected_rc;
  std::string expected;  // UTF-8, when the code is IDNA_SUCCESS
};

TEST(ToUnicodeLabel, Cases) {
  const std::string arabic =
      "\xD9\x84\xD9\x8A\xD9\x87\xD9\x85\xD8\xA7\xD8\xA8\xD8\xAA\xD9\x83\xD9\x84\xD9\x85\xD9\x88"
      "\xD8\xB4\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\x9F";
  const UnicodeCase cases[] = {
      {"xn--egbpdaj6bu4bxfgehfvwxn", IDNA_SUCCESS, arabic},
      {"XN--EGBPDAJ6BU4BXFGEHFVWXN", IDNA_SUCCESS, arabic},
      {"xn--9ca", IDNA_SUCCESS, "\xC3\xA9"},
      {"example", IDNA_NO_ACE_PREFIX, ""},
      {"", IDNA_NO_ACE_PREFIX, ""},
      {"xn--abc-", IDNA_ROUNDTRIP_VERIFY_ERROR, ""},  // decodes to ASCII
      {"xn--9CA", IDNA_SUCCESS, "\xC3\xA9"},
      {"xn--:", IDNA_PUNYCODE_ERROR, ""},
      {"xn--\xC3\xA9", IDNA_PUNYCODE_ERROR, ""},         // prepared é stays non-ASCII
      {"\xEF\xBD\x98n--9ca", IDNA_SUCCESS, "\xC3\xA9"},  // fullwidth x is prepared to x
      {"xn--6la", IDNA_STRINGPREP_ERROR, ""},            // U+0221 without the flag
  };
  for (const auto &c : cases) {
    const Ucs4 in = ucs4(c.input);
    std::uint32_t out[100];
    std::size_t outlen = 100;
    const int rc = idna_to_unicode_44i(in.data(), in.size(), out, &outlen, 0);
    EXPECT_EQ(rc, c.expected_rc) << c.input;
    if (rc == IDNA_SUCCESS) {
      EXPECT_EQ(utf8(Ucs4(out, out + outlen)), c.expected) << c.input;
      EXPECT_EQ(out[outlen], 0u);
    } else {
      // The input comes back on every failure.
      EXPECT_EQ(Ucs4(out, out + outlen), in) << c.input;
    }
  }
}

// ToUnicode of an ACE label by RFC 3490 section 4.2 to the letter: decoded, then ToASCII
// of the result must give the label back, but for ASCII case; else the label stays.
std::string to_unicode_by_round_trip(const std::string &label) {
  std::uint32_t decoded[64];
  std::size_t length = 63;
  char ascii[64];
  if (strncasecmp(label.c_str(), "xn--", 4) != 0 ||
      punycode_decode(label.size() - 4, label.data() + 4, &length, decoded, nullptr) !=
          PUNYCODE_SUCCESS ||
      idna_to_ascii_4i(decoded, length, ascii, 0) != IDNA_SUCCESS ||
      strcasecmp(ascii, label.c_str()) != 0)
    return label;
  return utf8(Ucs4(decoded, decoded + length));
}

// ToUnicode knows most round trips to pass without encoding again, when the Punycode is in
// the encoder's form: labels in it and out of it by case, by bytes that decode as digits
// but are none, and by delimiters, each at every place, must come out as the round trip
// gives them.
TEST(ToUnicodeLabel, RoundTripKnownAheadAgreesWithTheRoundTrip) {
  const std::string encoded[] = {"bcher-kva",
                                 "tda",
                                 "maana-pta",
                                 "wgv71a119e",
                                 "ab-cd--3ya",
                                 "-5ca",
                                 "a-b-c-d-e-f-g-h-i-52d",
                                 "ihqwcrb4cv8a8dqg056pqjye"};
  std::vector<std::string> labels;
  for (const std::string &punycode : encoded) {
    labels.push_back("xn--" + punycode);
    for (std::size_t place = 0; place < punycode.size(); ++place) {
      for (const char replacement : {'A', '!', '-', '9'}) {
        std::string changed = punycode;
        changed[place] = place % 2 == 0 && replacement == 'A'
                             ? static_cast<char>(std::toupper(changed[place]))
                             : replacement;
        labels.push_back("xn--" + changed);
      }
    }
  }
  for (const std::string &label : labels) {
    char *out = nullptr;
    ASSERT_EQ(idna_to_unicode_8z8z(label.c_str(), &out, 0), IDNA_SUCCESS) << label;
    EXPECT_EQ(out, to_unicode_by_round_trip(label)) << label;
    idna_free(out);
  }
}

// An empty label may be passed as a null pointer and a length of 0.
TEST(ToUnicodeLabel, EmptyLabelWithoutStorage) {
  std::uint32_t out[4] = {7, 7, 7, 7};
  std::size_t outlen = 4;
  EXPECT_EQ(idna_to_unicode_44i(nullptr, 0, out, &outlen, 0), IDNA_NO_ACE_PREFIX);
  EXPECT_EQ(outlen, 0u);
  EXPECT_EQ(out[0], 7u);
  char ascii[64];
  EXPECT_EQ(idna_to_ascii_4i(nullptr, 0, ascii, 0), IDNA_INVALID_LENGTH);
}

TEST(ToUnicodeLabel, SmallCapacityHandsBackWhatFits) {
  const Ucs4 in = ucs4("xn--egbpdaj6bu4bxfgehfvwxn");  // 17 code points decoded
  for (const std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{17}}) {
    std::vector<std::uint32_t> out(capacity + 1, 0xDEAD);
    std::size_t outlen = capacity;
    EXPECT_EQ(idna_to_unicode_44i(in.data(), in.size(), out.data(), &outlen, 0),
              IDNA_PUNYCODE_ERROR)
        << capacity;
    EXPECT_EQ(outlen, in.size());
    EXPECT_EQ(Ucs4(out.begin(), out.begin() + capacity), Ucs4(in.begin(), in.begin() + capacity));
    EXPECT_EQ(out[capacity], 0xDEADu);  // nothing past the capacity
  }
  std::vector<std::uint32_t> out(18);
  std::size_t outlen = 18;
  EXPECT_EQ(idna_to_unicode_44i(in.data(), in.size(), out.data(), &outlen, 0), IDNA_SUCCESS);
  EXPECT_EQ(outlen, 17u);
}

TEST(ToUnicodeLabel, AllowUnassignedReachesTheRoundTrip) {
  const Ucs4 in = ucs4("xn--6la");
  std::uint32_t out[16];
  std::size_t outlen = 16;
  EXPECT_EQ(idna_to_unicode_44i(in.data(), in.size(), out, &outlen, IDNA_ALLOW_UNASSIGNED),
            IDNA_SUCCESS);
  EXPECT_EQ(Ucs4(out, out + outlen), Ucs4{0x221});
}

struct DomainCase {
  std::string input;  // UTF-8
  int expected_rc;
  std::string expected;
};

TEST(ToAsciiDomain, Cases) {
  const DomainCase cases[] = {
      {"", IDNA_SUCCESS, ""},
      {".", IDNA_SUCCESS, "."},
      {"\xE3\x80\x82", IDNA_SUCCESS, "."},  // U+3002 alone
      {"\xEF\xBC\x8E", IDNA_SUCCESS, "."},  // U+FF0E alone
      {"\xEF\xBD\xA1", IDNA_SUCCESS, "."},  // U+FF61 alone
      {"example.com", IDNA_SUCCESS, "example.com"},
      {"example.com.", IDNA_SUCCESS, "example.com."},
      {"\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.gr", IDNA_SUCCESS,
       "xn--hxargifdar.gr"},
      {"a\xE3\x80\x82"
       "b\xEF\xBC\x8E"
       "c\xEF\xBD\xA1"
       "d",
       IDNA_SUCCESS, "a.b.c.d"},
      {".example", IDNA_INVALID_LENGTH, ""},
      {"a..b", IDNA_INVALID_LENGTH, ""},
      {"..", IDNA_INVALID_LENGTH, ""},
      {"ok." + std::string(64, 'x'), IDNA_INVALID_LENGTH, ""},
      {std::string(64, '0'), IDNA_INVALID_LENGTH, ""},
      {"b\xC3\xBC"
       "cher.de",
       IDNA_SUCCESS, "xn--bcher-kva.de"},
  };
  for (const auto &c : cases) {
    char *out = reinterpret_cast<char *>(1);
    const int rc = idna_to_ascii_8z(c.input.c_str(), &out, 0);
    EXPECT_EQ(rc, c.expected_rc) << c.input;
    if (rc == IDNA_SUCCESS) {
      EXPECT_STREQ(out, c.expected.c_str());
      idna_free(out);
    } else {
      EXPECT_EQ(out, nullptr);
    }
  }
}

// Labels are found eight bytes at a time: a separator of each kind at every place in
// and across those words must part the name as "." does, and a character that shares a
// separator's first byte must not.
TEST(ToAsciiDomain, SeparatorsAtEveryPlace) {
  const std::string wide[] = {"\xE3\x80\x82", "\xEF\xBC\x8E", "\xEF\xBD\xA1"};
  const std::string look_alikes = "\xE3\x81\x82\xEF\xBC\xA1";  // U+3042, U+FF21
  const auto to_ascii = [](const std::string &name) {
    char *out = nullptr;
    const int rc = idna_to_ascii_8z(name.c_str(), &out, 0);
    const std::string text = out != nullptr ? out : "(null)";
    idna_free(out);
    return std::to_string(rc) + " " + text;
  };
  for (std::size_t before = 0; before <= 17; ++before) {
    for (std::size_t after = 0; after <= 9; after += 3) {
      const std::string head(before, 'a'), tail(after, 'b');
      const std::string expected = to_ascii(head + "." + tail + "." + look_alikes);
      for (const std::string &separator : wide)
        EXPECT_EQ(to_ascii(head + separator + tail + separator + look_alikes), expected)
            << before << " " << after;
    }
  }
}

// ASCII names are checked four words at a time, the words past the end read over those
// before them: a dot, or two side by side, at every place of names of every length up to
// past two labels' limit must fail or pass as the general way (which STD3 rules, a no-op
// on these names, take) decides.
TEST(ToAsciiDomain, AsciiNamesWithDotsAtEveryPlace) {
  const auto to_ascii = [](const std::string &name, int flags) {
    char *out = nullptr;
    const int rc = idna_to_ascii_8z(name.c_str(), &out, flags);
    const std::string text = out != nullptr ? out : "(null)";
    idna_free(out);
    return std::to_string(rc) + " " + text;
  };
  for (std::size_t length = 1; length <= 140; ++length) {
    for (std::size_t place = 0; place < length; ++place) {
      for (const std::size_t dots : {1, 2}) {
        std::string name(length, 'a');
        name.replace(place, std::min(dots, length - place), dots, '.');
        name.resize(length);
        EXPECT_EQ(to_ascii(name, 0), to_ascii(name, IDNA_USE_STD3_ASCII_RULES)) << name;
      }
    }
  }
}

TEST(ToAsciiDomain, InvalidUtf8LeavesTheResultNull) {
  char *out = reinterpret_cast<char *>(1);
  EXPECT_EQ(idna_to_ascii_8z("a\xC0\x80", &out, 0), IDNA_ICONV_ERROR);
  EXPECT_EQ(out, nullptr);
}

TEST(ToUnicodeDomain, Cases) {
  const std::string arabic =
      "\xD9\x84\xD9\x8A\xD9\x87\xD9\x85\xD8\xA7\xD8\xA8\xD8\xAA\xD9\x83\xD9\x84\xD9\x85\xD9\x88"
      "\xD8\xB4\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\x9F";
  const DomainCase cases[] = {
      {"", IDNA_SUCCESS, ""},
      {"..", IDNA_SUCCESS, ".."},
      {".a.", IDNA_SUCCESS, ".a."},
      {"xn--egbpdaj6bu4bxfgehfvwxn.example", IDNA_SUCCESS, arabic + ".example"},
      {"xn--bcher-kva\xE3\x80\x82"
       "de",
       IDNA_SUCCESS,
       "b\xC3\xBC"
       "cher.de"},
      {"xn--:.xn--abc-.Plain", IDNA_SUCCESS, "xn--:.xn--abc-.Plain"},  // handed back
  };
  for (const auto &c : cases) {
    char *out = nullptr;
    ASSERT_EQ(idna_to_unicode_8z8z(c.input.c_str(), &out, 0), c.expected_rc) << c.input;
    EXPECT_STREQ(out, c.expected.c_str());
    idna_free(out);
  }

  const std::uint32_t in[] = {'x', 'n', '-', '-', '9', 'c', 'a', 0x3002, 'a', 0};
  std::uint32_t *out = nullptr;
  ASSERT_EQ(idna_to_unicode_4z4z(in, &out, 0), IDNA_SUCCESS);
  const std::uint32_t expected[] = {0xE9, '.', 'a', 0};
  EXPECT_EQ(std::memcmp(out, expected, sizeof expected), 0);
  idna_free(out);
}

TEST(LocaleDomain, ConvertsThroughTheCharset) {
  ASSERT_EQ(setenv("CHARSET", "ISO-8859-1", 1), 0);
  char *out = nullptr;
  EXPECT_EQ(idna_to_ascii_lz("b\xFC"
                             "cher.de",
                             &out, 0),
            IDNA_SUCCESS);  // Latin-1 ü
  EXPECT_STREQ(out, "xn--bcher-kva.de");
  idna_free(out);
  out = nullptr;
  EXPECT_EQ(idna_to_unicode_lzlz("xn--bcher-kva.de", &out, 0), IDNA_SUCCESS);
  EXPECT_STREQ(out,
               "b\xFC"
               "cher.de");
  idna_free(out);
  out = nullptr;
  EXPECT_EQ(idna_to_unicode_8zlz("xn--bcher-kva.de", &out, 0), IDNA_SUCCESS);
  EXPECT_STREQ(out,
               "b\xFC"
               "cher.de");
  idna_free(out);

  // The result cannot be written in ASCII: the final conversion fails.
  ASSERT_EQ(unsetenv("CHARSET"), 0);
  out = reinterpret_cast<char *>(1);
  EXPECT_EQ(idna_to_unicode_8zlz("xn--bcher-kva.de", &out, 0), IDNA_ICONV_ERROR);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<char *>(1);
  EXPECT_EQ(idna_to_ascii_lz("b\xFC"
                             "cher.de",
                             &out, 0),
            IDNA_ICONV_ERROR);
  EXPECT_EQ(out, nullptr);
}

TEST(IdnaStrerror, EveryCode) {
  const struct {
    int rc;
    const char *text;
  } cases[] = {
      {IDNA_SUCCESS, "Success"},
      {IDNA_STRINGPREP_ERROR, "String preparation failed"},
      {IDNA_PUNYCODE_ERROR, "Punycode failed"},
      {IDNA_CONTAINS_NON_LDH, "Non-digit/letter/hyphen in input"},
      {IDNA_CONTAINS_MINUS, "Forbidden leading or trailing minus sign ('-')"},
      {IDNA_INVALID_LENGTH, "Output would be too large or too small"},
      {IDNA_NO_ACE_PREFIX, "Input does not start with ACE prefix ('xn--')"},
      {IDNA_ROUNDTRIP_VERIFY_ERROR, "String not idempotent under ToASCII"},
      {IDNA_CONTAINS_ACE_PREFIX, "Input already contain ACE prefix ('xn--')"},
      {IDNA_ICONV_ERROR, "Character encoding conversion error"},
      {IDNA_MALLOC_ERROR, "Cannot allocate memory"},
      {IDNA_DLOPEN_ERROR, "System dlopen failed"},
      {10, "Unknown error"},
      {-1, "Unknown error"},
      {200, "Unknown error"},
  };
  for (const auto &c : cases) EXPECT_STREQ(idna_strerror(c.rc), c.text) << c.rc;
}

}  // namespace
