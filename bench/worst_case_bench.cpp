// SPDX-License-Identifier: MIT
// Every entry point on a megabyte of the input that is worst for it: long runs of
// combining marks, characters that map to many or to nothing, labels of a megabyte,
// Punycode whose every insertion goes to the front, PR#29 candidates, names of a
// hundred thousand labels, and for UTS #46 joiners and right-to-left text to check.  Each result is
// checked against the one the algorithms give (built directly from the repeated unit) before it is
// timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <xnprep/xnprep.h>

#include "scoped_charset.hpp"
#include "text.hpp"

namespace {

using xnprep_test::code_points_of;
using xnprep_test::CodePoints;
using xnprep_test::ScopedCharset;
using xnprep_test::take_code_points;
using xnprep_test::take_string;
using xnprep_test::up_to_zero;
using xnprep_test::utf8_of;
constexpr std::size_t megabyte = 1 << 20;

std::string repeat(const std::string &unit, std::size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

CodePoints repeat(const CodePoints &unit, std::size_t times) {
  CodePoints out;
  out.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

// How many units of `bytes` bytes fill a megabyte.
std::size_t units(std::size_t bytes) {
  return megabyte / bytes;
}

// A result and the code that came with it.
template <typename T>
struct Coded {
  int code;
  T value;
  bool operator==(const Coded &) const = default;
};

// Registers a benchmark of run(), whose result must first equal `expected`.
template <typename Run, typename Result>
void add(const std::string &name, Run run, Result expected) {
  benchmark::RegisterBenchmark(name.c_str(), [run, expected](benchmark::State &state) {
    if (!(run() == expected)) {
      state.SkipWithError("the result differs from the expected one");
      return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(run());
  })->Unit(benchmark::kMillisecond);
}

// The compatibility decomposition of U+FDFA, the longest of Unicode 3.2 (18 characters).
const std::string fdfa_expansion =
    utf8_of({0x0635, 0x0644, 0x0649, 0x0020, 0x0627, 0x0644, 0x0644, 0x0647, 0x0020, 0x0639, 0x0644,
             0x064A, 0x0647, 0x0020, 0x0648, 0x0633, 0x0644, 0x0645});

void register_unicode_core() {
  const std::size_t n4 = units(4);
  const std::string four_byte = repeat(utf8_of({0x10FFFF}), n4);
  add(
      "Utf8ToUcs4/four-byte characters",
      [=] { return take_code_points(stringprep_utf8_to_ucs4(four_byte.c_str(), -1, nullptr)); },
      CodePoints(n4, 0x10FFFF));
  const CodePoints six_byte(n4, 0x7FFFFFFF);
  add(
      "Ucs4ToUtf8/six-byte forms",
      [=] {
        return take_string(
            stringprep_ucs4_to_utf8(six_byte.data(), static_cast<ssize_t>(n4), nullptr, nullptr));
      },
      repeat(std::string("\xFD\xBF\xBF\xBF\xBF\xBF"), n4));

  // NFKC, in both encodings.
  struct Case {
    const char *name;
    std::string input, expected;
  };
  const std::size_t marks = units(4);
  const std::vector<Case> cases = {
      // Marks of classes 220 and 230 alternating after a starter they do not compose with:
      // one run of half a million marks to put in order.
      {"combining marks", "b" + repeat(utf8_of({0x0316, 0x0301}), marks),
       "b" + repeat(utf8_of({0x0316}), marks) + repeat(utf8_of({0x0301}), marks)},
      // The character with the longest decomposition.
      {"U+FDFA", repeat(utf8_of({0xFDFA}), units(3)), repeat(fdfa_expansion, units(3))},
      // Jamo triples that compose to syllables.
      {"Hangul jamo", repeat(utf8_of({0x1100, 0x1161, 0x11A8}), units(9)),
       repeat(utf8_of({0xAC01}), units(9))},
      // A vowel that composes with the leading consonant across half a million marks.
      {"composition across marks",
       utf8_of({0x1100}) + repeat(utf8_of({0x0301}), units(2)) + utf8_of({0x1161}),
       utf8_of({0xAC00}) + repeat(utf8_of({0x0301}), units(2))},
  };
  for (const Case &c : cases) {
    add(
        std::string("Utf8NfkcNormalize/") + c.name,
        [input = c.input] {
          return take_string(stringprep_utf8_nfkc_normalize(input.c_str(), -1));
        },
        c.expected);
    const CodePoints input = code_points_of(c.input);
    add(
        std::string("Ucs4NfkcNormalize/") + c.name,
        [=] {
          return take_code_points(
              stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size())));
        },
        code_points_of(c.expected));
  }
}

void register_stringprep() {
  struct Case {
    const char *name;
    const char *profile;
    std::string input, expected;
  };
  const std::vector<Case> cases = {
      {"maps to nothing", "Nameprep", repeat(utf8_of({0x00AD}), units(2)) + "a", "a"},
      {"U+FDFA", "Nameprep", repeat(utf8_of({0xFDFA}), units(3)), repeat(fdfa_expansion, units(3))},
      {"U+33C6 maps to four", "Nameprep", repeat(utf8_of({0x33C6}), units(3)),
       repeat(utf8_of({'c', 0x2215, 'k', 'g'}), units(3))},
      {"spaces mapped to SPACE", "SASLprep", repeat(utf8_of({0x3000}), units(3)),
       std::string(units(3), ' ')},
      {"combining marks", "KRBprep", "b" + repeat(utf8_of({0x0316, 0x0301}), units(4)),
       "b" + repeat(utf8_of({0x0316}), units(4)) + repeat(utf8_of({0x0301}), units(4))},
  };
  for (const Case &c : cases) {
    add(
        std::string("StringprepProfile/") + c.profile + "/" + c.name,
        [=] {
          char *out = nullptr;
          const int rc = stringprep_profile(c.input.c_str(), &out, c.profile, 0);
          return Coded<std::string>{rc, take_string(out)};
        },
        Coded<std::string>{STRINGPREP_OK, c.expected});
    const stringprep_profile_step *steps = nullptr;
    for (const stringprep_profile_entry *e = stringprep_profiles; e->name; ++e)
      if (std::strcmp(e->name, c.profile) == 0) steps = e->steps;
    add(
        std::string("Stringprep/") + c.profile + "/" + c.name,
        [=] {
          std::string buffer = c.input;
          buffer.resize(std::max(c.input.size(), c.expected.size()) + 1);
          const int rc = stringprep(buffer.data(), buffer.size(), 0, steps);
          return Coded<std::string>{rc, buffer.c_str()};
        },
        Coded<std::string>{STRINGPREP_OK, c.expected});
    const CodePoints input = code_points_of(c.input), expected = code_points_of(c.expected);
    add(
        std::string("Stringprep4i/") + c.profile + "/" + c.name,
        [=] {
          CodePoints buffer = input;
          buffer.resize(std::max(input.size(), expected.size()) + 1);
          std::size_t length = input.size();
          const int rc = stringprep_4i(buffer.data(), &length, buffer.size(), 0, steps);
          buffer.resize(length);
          return Coded<CodePoints>{rc, buffer};
        },
        Coded<CodePoints>{STRINGPREP_OK, expected});
    add(
        std::string("Stringprep4zi/") + c.profile + "/" + c.name,
        [=] {
          CodePoints buffer = input;
          buffer.resize(std::max(input.size(), expected.size()) + 1);
          const int rc = stringprep_4zi(buffer.data(), buffer.size(), 0, steps);
          return Coded<CodePoints>{rc, up_to_zero(buffer)};
        },
        Coded<CodePoints>{STRINGPREP_OK, expected});
  }
}

// A quarter million distinct code points in descending order: the encoder handles each
// value in a pass of its own, and the decoder inserts every one at the front.
CodePoints descending() {
  CodePoints cps;
  for (std::uint32_t c = 0x10FFFF; cps.size() < units(4); --c) cps.push_back(c);
  return cps;
}

std::string punycode_of(const CodePoints &cps) {
  std::string out(8 * cps.size(), '\0');
  std::size_t length = out.size();
  punycode_encode(cps.size(), cps.data(), nullptr, &length, out.data());
  out.resize(length);
  return out;
}

void register_punycode() {
  const CodePoints cps = descending();
  const std::string encoded = punycode_of(cps);
  add(
      "PunycodeEncode/descending",
      [=] {
        std::string out(8 * cps.size(), '\0');
        std::size_t length = out.size();
        const int rc = punycode_encode(cps.size(), cps.data(), nullptr, &length, out.data());
        out.resize(length);
        return Coded<std::string>{rc, out};
      },
      Coded<std::string>{PUNYCODE_SUCCESS, encoded});
  add(
      "PunycodeDecode/descending",
      [=] {
        CodePoints out(encoded.size());
        std::size_t length = out.size();
        const int rc =
            punycode_decode(encoded.size(), encoded.data(), &length, out.data(), nullptr);
        out.resize(length);
        return Coded<CodePoints>{rc, out};
      },
      Coded<CodePoints>{PUNYCODE_SUCCESS, cps});
}

void register_idna() {
  // ToASCII of a megabyte label: one that maps to "a", and one that is too long.
  const CodePoints vanishing = [] {
    CodePoints cps(units(4), 0x00AD);
    cps.push_back('a');
    return cps;
  }();
  const CodePoints long_label(units(4), 0x00E4);
  for (const auto &[name, label, expected] :
       {std::tuple{"maps to nothing", vanishing, Coded<std::string>{IDNA_SUCCESS, "a"}},
        std::tuple{"too long", long_label, Coded<std::string>{IDNA_INVALID_LENGTH, ""}}}) {
    add(
        std::string("IdnaToAscii4i/") + name,
        [label = label] {
          char out[64] = "";
          const int rc = idna_to_ascii_4i(label.data(), label.size(), out, 0);
          return Coded<std::string>{rc, rc == IDNA_SUCCESS ? out : ""};
        },
        expected);
  }

  // ToUnicode of "xn--" and a megabyte of Punycode: the decoded label is far too long for
  // ToASCII (or, from the descending code points, private use), so the input comes back.
  for (const auto &[name, digits, rc] :
       {std::tuple{"digits a", std::string(megabyte - 4, 'a'), IDNA_STRINGPREP_ERROR},
        std::tuple{"descending", punycode_of(descending()), IDNA_STRINGPREP_ERROR}}) {
    const std::string ace = "xn--" + digits;
    const CodePoints input(ace.begin(), ace.end());
    add(
        std::string("IdnaToUnicode44i/") + name,
        [input] {
          CodePoints out(input.size());
          std::size_t length = out.size();
          const int code = idna_to_unicode_44i(input.data(), input.size(), out.data(), &length, 0);
          out.resize(std::min(length, out.size()));
          return Coded<CodePoints>{code, out};
        },
        Coded<CodePoints>{rc, input});
  }

  // Names of a hundred thousand labels or more.
  const std::string ascii_labels = repeat(std::string("a."), units(2));
  const std::string umlaut_labels = repeat(utf8_of({0xE4, '.'}), units(3));
  const std::string ace_labels = repeat(std::string("xn--4ca."), units(8));
  const std::string converted_umlauts = repeat(std::string("xn--4ca."), units(3));
  // Each result goes to a string; the input is captured by value.
  const auto named = [](auto convert, std::string input) {
    return [=] {
      char *out = nullptr;
      const int rc = convert(input.c_str(), &out, 0);
      return Coded<std::string>{rc, take_string(out)};
    };
  };
  add("IdnaToAscii8z/ASCII labels", named(idna_to_ascii_8z, ascii_labels),
      Coded<std::string>{IDNA_SUCCESS, ascii_labels});
  add("IdnaToAscii8z/non-ASCII labels", named(idna_to_ascii_8z, umlaut_labels),
      Coded<std::string>{IDNA_SUCCESS, converted_umlauts});
  const CodePoints umlauts4 = [&] {
    CodePoints cps = code_points_of(umlaut_labels);
    cps.push_back(0);
    return cps;
  }();
  add(
      "IdnaToAscii4z/non-ASCII labels",
      [=] {
        char *out = nullptr;
        const int rc = idna_to_ascii_4z(umlauts4.data(), &out, 0);
        return Coded<std::string>{rc, take_string(out)};
      },
      Coded<std::string>{IDNA_SUCCESS, converted_umlauts});
  add("IdnaToUnicode8z8z/ACE labels", named(idna_to_unicode_8z8z, ace_labels),
      Coded<std::string>{IDNA_SUCCESS, repeat(utf8_of({0xE4, '.'}), units(8))});
  const CodePoints ace4 = [&] {
    CodePoints cps(ace_labels.begin(), ace_labels.end());
    cps.push_back(0);
    return cps;
  }();
  add(
      "IdnaToUnicode4z4z/ACE labels",
      [=] {
        std::uint32_t *out = nullptr;
        const int rc = idna_to_unicode_4z4z(ace4.data(), &out, 0);
        return Coded<CodePoints>{rc, take_code_points(out)};
      },
      Coded<CodePoints>{IDNA_SUCCESS, repeat(CodePoints{0xE4, '.'}, units(8))});
  add(
      "IdnaToUnicode8z4z/ACE labels",
      [=] {
        std::uint32_t *out = nullptr;
        const int rc = idna_to_unicode_8z4z(ace_labels.c_str(), &out, 0);
        return Coded<CodePoints>{rc, take_code_points(out)};
      },
      Coded<CodePoints>{IDNA_SUCCESS, repeat(CodePoints{0xE4, '.'}, units(8))});
  // The locale variants in ISO-8859-1, whose conversions go through iconv.
  const std::string latin1_labels = repeat(std::string("\xE4."), units(2));
  const auto in_latin1 = [](auto run) {
    return [run] {
      const ScopedCharset charset("ISO-8859-1");
      return run();
    };
  };
  add("IdnaToAsciiLz/non-ASCII labels", in_latin1(named(idna_to_ascii_lz, latin1_labels)),
      Coded<std::string>{IDNA_SUCCESS, repeat(std::string("xn--4ca."), units(2))});
  add("IdnaToUnicodeLzlz/ACE labels", in_latin1(named(idna_to_unicode_lzlz, ace_labels)),
      Coded<std::string>{IDNA_SUCCESS, repeat(std::string("\xE4."), units(8))});
  add("IdnaToUnicode8zlz/ACE labels", in_latin1(named(idna_to_unicode_8zlz, ace_labels)),
      Coded<std::string>{IDNA_SUCCESS, repeat(std::string("\xE4."), units(8))});
}

void register_tld() {
  // A megabyte name under "fr" that is permitted to its end, and one of letters alone.
  const std::string name = repeat(utf8_of({0xE9}), units(2) - 2) + ".fr";
  const CodePoints name4 = code_points_of(name);
  const CodePoints name4z = [&] {
    CodePoints cps = name4;
    cps.push_back(0);
    return cps;
  }();
  const auto check = [](auto run) {
    return [run] {
      std::size_t errpos = 77;
      const int rc = run(&errpos);
      return Coded<std::size_t>{rc, errpos};
    };
  };
  const Coded<std::size_t> passes{TLD_SUCCESS, 0};
  add("TldCheck8z/permitted",
      check([=](std::size_t *e) { return tld_check_8z(name.c_str(), e, nullptr); }), passes);
  add("TldCheckLz/permitted", check([=](std::size_t *e) {
        const ScopedCharset charset("UTF-8");
        return tld_check_lz(name.c_str(), e, nullptr);
      }),
      passes);
  add("TldCheck4/permitted",
      check([=](std::size_t *e) { return tld_check_4(name4.data(), name4.size(), e, nullptr); }),
      passes);
  add("TldCheck4z/permitted",
      check([=](std::size_t *e) { return tld_check_4z(name4z.data(), e, nullptr); }), passes);
  const tld_table *fr = tld_default_table("fr", nullptr);
  add("TldCheck4t/permitted",
      check([=](std::size_t *e) { return tld_check_4t(name4.data(), name4.size(), e, fr); }),
      Coded<std::size_t>{TLD_SUCCESS, 77});
  add("TldCheck4tz/permitted",
      check([=](std::size_t *e) { return tld_check_4tz(name4z.data(), e, fr); }),
      Coded<std::size_t>{TLD_SUCCESS, 77});

  const std::string letters(megabyte, 'a');
  const CodePoints letters4(letters.begin(), letters.end());
  const CodePoints letters4z = [&] {
    CodePoints cps = letters4;
    cps.push_back(0);
    return cps;
  }();
  const auto get = [](auto run) {
    return [run] {
      char *out = nullptr;
      const int rc = run(&out);
      return Coded<std::string>{rc, take_string(out)};
    };
  };
  const Coded<std::string> no_tld{TLD_NO_TLD, "(null)"};
  add("TldGetZ/letters only", get([=](char **out) { return tld_get_z(letters.c_str(), out); }),
      no_tld);
  add("TldGet4/letters only",
      get([=](char **out) { return tld_get_4(letters4.data(), letters4.size(), out); }), no_tld);
  add("TldGet4z/letters only", get([=](char **out) { return tld_get_4z(letters4z.data(), out); }),
      no_tld);
}

void register_pr29() {
  // Starters and marks without the character that would complete a sequence, then with it
  // at the very end.
  const std::string candidates = repeat(utf8_of({0x1100, 0x0300}), units(5));
  const std::string problem = candidates + utf8_of({0x1161});
  for (const auto &[name, text, rc] : {std::tuple{"candidates", candidates, PR29_SUCCESS},
                                       std::tuple{"problem at the end", problem, PR29_PROBLEM}}) {
    add(
        std::string("Pr29_8z/") + name, [text = text] { return int{pr29_8z(text.c_str())}; },
        int{rc});
    const CodePoints cps = code_points_of(text);
    const CodePoints cpsz = [&] {
      CodePoints z = cps;
      z.push_back(0);
      return z;
    }();
    add(
        std::string("Pr29_4/") + name, [cps] { return int{pr29_4(cps.data(), cps.size())}; },
        int{rc});
    add(
        std::string("Pr29_4z/") + name, [cpsz] { return int{pr29_4z(cpsz.data())}; }, int{rc});
  }
}

void register_charset() {
  // A target with a byte-order mark outgrows the first guess of four bytes a byte.
  const std::string letters(megabyte, 'a');
  add(
      "Convert/UTF-8 to UTF-32",
      [=] {
        char *out = stringprep_convert(letters.c_str(), "UTF-32", "UTF-8");
        const bool right = out != nullptr && std::memcmp(out, "\xFF\xFE\0\0a\0\0\0", 8) == 0 &&
                           out[4 * megabyte + 4] == 0;
        std::free(out);
        return right;
      },
      true);
  const std::string latin1(megabyte, '\xE4');
  const std::string umlauts = repeat(utf8_of({0xE4}), megabyte);
  add(
      "LocaleToUtf8/ISO-8859-1",
      [=] {
        const ScopedCharset charset("ISO-8859-1");
        return take_string(stringprep_locale_to_utf8(latin1.c_str()));
      },
      umlauts);
  add(
      "Utf8ToLocale/ISO-8859-1",
      [=] {
        const ScopedCharset charset("ISO-8859-1");
        return take_string(stringprep_utf8_to_locale(umlauts.c_str()));
      },
      latin1);
  // A version text of a megabyte of digits.
  const std::string version = "1." + std::string(megabyte, '9');
  add(
      "CheckVersion/long digit run",
      [=] { return stringprep_check_version(version.c_str()) == nullptr; }, true);
}

// A UTS #46 result: the code, the error set and the output ("(null)" when there is none).
struct Uts46Result {
  int code;
  std::uint64_t errors;
  std::string output;
  bool operator==(const Uts46Result &) const = default;
};

Uts46Result success(const std::string &output) {
  return {XNPREP_UTS46_SUCCESS, 0, output};
}

// ToUnicode's output with errors, and ToASCII's lack of one.
Uts46Result recorded(std::uint64_t errors, const std::string &output = "(null)") {
  return {XNPREP_UTS46_ERRORS_RECORDED, errors, output};
}

template <typename Convert>
auto uts46_call(Convert convert, std::string input, int flags) {
  return [=] {
    char *out = nullptr;
    std::uint64_t errors = 0;
    const int rc = convert(input.data(), input.size(), &out, flags, &errors);
    return Uts46Result{rc, errors, take_string(out)};
  };
}

// "xn--" and the Punycode of one label's UTF-8.
std::string ace_of(const std::string &label) {
  return "xn--" + punycode_of(code_points_of(label));
}

void register_uts46() {
  struct Case {
    const char *name;
    std::string input;
    int flags;
    Uts46Result to_unicode, to_ascii;
  };
  // Every check but the DNS lengths, which a megabyte exceeds.
  constexpr int strict = XNPREP_UTS46_STRICT & ~XNPREP_UTS46_VERIFY_DNS_LENGTH;
  const std::string marks = "b" + repeat(utf8_of({0x0316, 0x0301}), units(4));
  const std::string ordered_marks =
      "b" + repeat(utf8_of({0x0316}), units(4)) + repeat(utf8_of({0x0301}), units(4));
  const std::string fdfa = repeat(fdfa_expansion, units(3));
  // Arabic letters joined by ZWNJ across a transparent mark on each side (RFC 5892 A.1),
  // one right-to-left label.
  const std::string joined =
      repeat(utf8_of({0x0628, 0x0308, 0x200C, 0x0308}), units(9)) + utf8_of({0x0628});
  const std::string digits_a = "xn--" + std::string(megabyte - 4, 'a');
  const std::string descending_ace = "xn--" + punycode_of(descending());
  const std::string late_rtl = std::string(megabyte - 2, 'a') + utf8_of({0x05D0});
  const std::vector<Case> cases = {
      // Half a million marks to put in canonical order.
      {"combining marks", marks, strict, success(ordered_marks), success(ace_of(ordered_marks))},
      // The longest mapping, a label of six million code points.
      {"U+FDFA", repeat(utf8_of({0xFDFA}), units(3)), 0, success(fdfa), success(ace_of(fdfa))},
      // A ZWNJ context and the Bidi rule at every fourth code point.
      {"joiners in right-to-left text", joined, XNPREP_UTS46_WHATWG, success(joined),
       success(ace_of(joined))},
      // A name that becomes a Bidi domain name with its last code point.
      {"right-to-left at the end", late_rtl, XNPREP_UTS46_WHATWG,
       recorded(XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6, late_rtl),
       recorded(XNPREP_UTS46_ERROR_B5 | XNPREP_UTS46_ERROR_B6)},
      // Punycode of a megabyte: each "a" is a delta of 0, so every code point is U+0080, a
      // control; and descending code points, each inserted at the front.
      {"xn-- and digits a", digits_a, strict,
       recorded(XNPREP_UTS46_ERROR_V7, repeat(utf8_of({0x0080}), megabyte - 4)),
       recorded(XNPREP_UTS46_ERROR_V7)},
      {"xn-- and descending code points", descending_ace, strict,
       recorded(XNPREP_UTS46_ERROR_V7, utf8_of(descending())), recorded(XNPREP_UTS46_ERROR_V7)},
      // Names of a hundred thousand labels or more.
      {"ASCII labels", repeat(std::string("a."), units(2)), strict,
       success(repeat(std::string("a."), units(2))), success(repeat(std::string("a."), units(2)))},
      {"non-ASCII labels", repeat(utf8_of({0xC4, '.'}), units(3)), strict,
       success(repeat(utf8_of({0xE4, '.'}), units(3))),
       success(repeat(std::string("xn--4ca."), units(3)))},
      {"ACE labels", repeat(std::string("xn--4ca."), units(8)), strict,
       success(repeat(utf8_of({0xE4, '.'}), units(8))),
       success(repeat(std::string("xn--4ca."), units(8)))},
  };
  for (const Case &c : cases) {
    add(std::string("Uts46ToUnicode/") + c.name,
        uts46_call(xnprep_uts46_to_unicode, c.input, c.flags), c.to_unicode);
    add(std::string("Uts46ToAscii/") + c.name, uts46_call(xnprep_uts46_to_ascii, c.input, c.flags),
        c.to_ascii);
  }
}

const bool registered = [] {
  register_unicode_core();
  register_stringprep();
  register_punycode();
  register_idna();
  register_tld();
  register_pr29();
  register_charset();
  register_uts46();
  return true;
}();

}  // namespace
