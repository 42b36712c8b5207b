// SPDX-License-Identifier: MIT
// Generates the domain names of the UTS #46 peer comparisons and reads the sources of
// IdnaTestV2.txt.
#include "uts46_names.hpp"

#include <xnprep/punycode.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

namespace xnprep_test {

namespace {

// True for U+D800 to U+DFFF inclusive, the code points that are not scalar values; the generator
// and the IdnaTestV2 reader use it to keep every name encodable as UTF-8.
bool is_surrogate(std::uint32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

std::string punycode_of(const CodePoints &text) {
  // The buffer is sized from the input with some slack, and `length` goes in as its capacity and
  // comes back as the count of characters written; if the encoder reports anything but success the
  // result is an empty string, so ace_of then yields "xn--" alone.
  std::string out(4 * text.size() + 64, '\0');
  std::size_t length = out.size();
  if (punycode_encode(text.size(), text.data(), nullptr, &length, out.data()) != PUNYCODE_SUCCESS)
    return {};
  out.resize(length);
  return out;
}

CodePoints ascii(const std::string &text) {
  return CodePoints(text.begin(), text.end());
}

// Prefixes the Punycode of the whole label with "xn--", for instance a label of U+00E9 alone
// becomes "xn--" followed by its encoding, as code points.
CodePoints ace_of(const CodePoints &label) {
  return ascii("xn--" + punycode_of(label));
}

class NameGenerator {
 public:
  // The engine has a fixed seed, so every run draws the same sequence; the two lists of code
  // points assigned in Unicode 16.0 and 17.0 come from `ages` and feed newer().
  explicit NameGenerator(const CodePointAges &ages)
      : engine_(46),
        new_in_16_(ages.assigned_in(unicode_age(16, 0))),
        new_in_17_(ages.assigned_in(unicode_age(17, 0))) {}

  // In 8 of 100 draws a name at the DNS length limits is returned instead. Otherwise the name has
  // 1 to 4 labels, each preceded by a separator after the first, with an extra leading separator
  // in 3%, an extra separator before a label (an empty label) in 4%, a trailing separator in 12%,
  // and random upper-casing in 10%.
  CodePoints name() {
    if (chance(8)) return long_name();
    CodePoints name;
    if (chance(3)) name.push_back(separator());
    const std::size_t labels = 1 + below(4);
    for (std::size_t i = 0; i < labels; ++i) {
      if (i > 0) name.push_back(separator());
      if (chance(4)) name.push_back(separator());  // an empty label
      append(name, label());
    }
    if (chance(12)) name.push_back(separator());
    if (chance(10)) upper_case_some(name);
    return name;
  }

 private:
  // Uniform over 0 to n - 1, so n must be at least 1; chance and in build on it.
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_);
  }
  // below(100) is 0 to 99, so chance(80) is true for 80 of the 100 values.
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
  // Both ends are included: in('a', 'z') gives one of 26 letters.
  std::uint32_t in(std::uint32_t first, std::uint32_t last) {
    return first + static_cast<std::uint32_t>(below(last - first + 1));
  }
  template <typename T>
  T pick(const std::vector<T> &items) {
    return items[below(items.size())];
  }
  static void append(CodePoints &to, const CodePoints &text) {
    to.insert(to.end(), text.begin(), text.end());
  }
  std::uint32_t lower_ascii() { return in('a', 'z'); }

  // "." mostly, and the three other full stops UTS #46 maps to it.
  std::uint32_t separator() {
    if (chance(80)) return '.';
    return pick<std::uint32_t>({0x3002, 0xFF0E, 0xFF61});
  }

  void upper_case_some(CodePoints &name) {
    // Each ASCII lower-case letter is flipped with even odds by subtracting 0x20, turning 'a'
    // (0x61) into 'A' (0x41); other code points are left alone.
    for (auto &c : name)
      if (c >= 'a' && c <= 'z' && chance(50)) c -= 0x20;
  }

  using Kind = CodePoints (NameGenerator::*)();

  CodePoints label() {
    // Repeated entries weight the draw: of the 25 entries ace has 3, latin, arabic, devanagari,
    // punctuation, broken_ace and hyphens 2 each, so an ace label comes up in about 12 of 100
    // labels. The vector is static, built once.
    static const std::vector<Kind> kinds = {
        &NameGenerator::latin,       &NameGenerator::latin,      &NameGenerator::greek,
        &NameGenerator::cyrillic,    &NameGenerator::arabic,     &NameGenerator::arabic,
        &NameGenerator::hebrew,      &NameGenerator::devanagari, &NameGenerator::devanagari,
        &NameGenerator::cjk,         &NameGenerator::hangul,     &NameGenerator::emoji,
        &NameGenerator::fullwidth,   &NameGenerator::sharp_s,    &NameGenerator::punctuation,
        &NameGenerator::punctuation, &NameGenerator::newer,      &NameGenerator::any,
        &NameGenerator::ace,         &NameGenerator::ace,        &NameGenerator::ace,
        &NameGenerator::broken_ace,  &NameGenerator::broken_ace, &NameGenerator::hyphens,
        &NameGenerator::hyphens};
    CodePoints label = (this->*pick(kinds))();
    // The second label's code points are appended to the first, giving one label that mixes two
    // kinds.
    if (chance(15)) append(label, (this->*pick(kinds))());  // scripts mixed in one label
    return label;
  }

  // Repeats `draw` for a length of 1 to `longest`.
  CodePoints some(std::size_t longest, const std::function<void(CodePoints &)> &draw) {
    CodePoints text;
    // The loop stops once the text reaches `length`, but one call of `draw` may add several code
    // points, so the result can be longer: a latin label of length 1 whose draw adds a letter and
    // a combining mark has 2.
    const std::size_t length = 1 + below(longest);
    while (text.size() < length) draw(text);
    return text;
  }

  CodePoints latin() {
    return some(12, [this](CodePoints &t) {
      // The bands give 45% lower-case ASCII, 10% upper-case, 20% Latin-1 and Latin Extended
      // letters, 10% a letter with a combining mark, 7% Latin Extended Additional and 8% digits.
      const auto roll = below(100);
      if (roll < 45) {
        t.push_back(lower_ascii());
      } else if (roll < 55) {
        t.push_back(in('A', 'Z'));
      } else if (roll < 75) {
        t.push_back(in(0x00C0, 0x024F));
      } else if (roll < 85) {
        t.push_back(lower_ascii());
        t.push_back(in(0x0300, 0x036F));
      } else if (roll < 92) {
        t.push_back(in(0x1E00, 0x1EFF));
      } else {
        t.push_back(in('0', '9'));
      }
    });
  }

  CodePoints greek() {
    CodePoints text = some(10, [this](CodePoints &t) {
      const auto roll = below(100);
      t.push_back(roll < 60   ? in(0x03B1, 0x03C9)
                  : roll < 80 ? in(0x0391, 0x03A9)
                  : roll < 90 ? in(0x0386, 0x03CE)
                              : in(0x1F00, 0x1FFE));
    });
    if (chance(30)) text.push_back(0x03C2);  // final sigma
    if (chance(5)) text.insert(text.begin(), 0x0375);
    return text;
  }

  CodePoints cyrillic() {
    return some(10, [this](CodePoints &t) {
      t.push_back(chance(75) ? in(0x0430, 0x045F) : in(0x0400, 0x042F));
    });
  }

  CodePoints arabic() {
    // Drawn once per label, so the digits of the 55 to 70 band all come from one set, while the 70
    // to 75 band mixes both sets within the label.
    const bool extended_digits = chance(50);
    CodePoints text = some(10, [&](CodePoints &t) {
      const auto roll = below(100);
      if (roll < 55) {
        t.push_back(in(0x0628, 0x064A));
        if (chance(20)) t.push_back(in(0x064B, 0x0652));  // a mark (NSM)
      } else if (roll < 70) {
        t.push_back(extended_digits ? in(0x06F0, 0x06F9) : in(0x0660, 0x0669));
      } else if (roll < 75) {
        t.push_back(chance(50) ? in(0x06F0, 0x06F9) : in(0x0660, 0x0669));  // both kinds
      } else if (roll < 82) {
        t.push_back(in('0', '9'));
      } else if (roll < 92) {
        t.push_back(0x200C);  // ZWNJ between joining letters, or not
        t.push_back(in(0x0628, 0x064A));
      } else if (roll < 96) {
        t.push_back(lower_ascii());
      } else {
        t.push_back(pick<std::uint32_t>({0x0640, 0x06D4, 0x066B, 0x066C, 0x0621, 0xFEB0}));
      }
    });
    // A leading mark in 5% of labels puts a nonspacing mark first.
    if (chance(5)) text.insert(text.begin(), in(0x064B, 0x0652));
    return text;
  }

  CodePoints hebrew() {
    return some(10, [this](CodePoints &t) {
      const auto roll = below(100);
      if (roll < 65) {
        t.push_back(in(0x05D0, 0x05EA));
        if (chance(15)) t.push_back(in(0x05B0, 0x05BC));
      } else if (roll < 80) {
        t.push_back(in('0', '9'));
      } else if (roll < 85) {
        t.push_back(in(0x0660, 0x0669));
      } else if (roll < 90) {
        t.push_back(pick<std::uint32_t>({0x05F3, 0x05F4, 0x05BE, 0xFB1D, 0xFB2A}));
      } else if (roll < 95) {
        t.push_back('-');
      } else {
        t.push_back(lower_ascii());
      }
    });
  }

  CodePoints devanagari() {
    return some(8, [this](CodePoints &t) {
      const auto roll = below(100);
      // Every draw starts with a consonant; rolls of 65 and above add nothing more.
      t.push_back(in(0x0915, 0x0939));
      if (roll < 25) {
        // A virama, in 70% a joiner, then a second consonant: the context in which a joiner may
        // follow a virama.
        t.push_back(0x094D);  // virama, then a joiner and a consonant
        if (chance(70)) t.push_back(chance(50) ? 0x200D : 0x200C);
        t.push_back(in(0x0915, 0x0939));
      } else if (roll < 35) {
        t.push_back(chance(50) ? 0x200D : 0x200C);  // a joiner without virama
      } else if (roll < 60) {
        t.push_back(in(0x093E, 0x094C));
      } else if (roll < 65) {
        t.push_back(in(0x0966, 0x096F));
      }
    });
  }

  CodePoints cjk() {
    return some(6, [this](CodePoints &t) {
      const auto roll = below(100);
      t.push_back(roll < 40   ? in(0x4E00, 0x9FFF)
                  : roll < 55 ? in(0x3041, 0x3096)
                  : roll < 70 ? in(0x30A1, 0x30FA)
                  : roll < 75 ? 0x30FB
                  : roll < 85 ? in(0xFF66, 0xFF9F)
                  : roll < 92 ? in(0x20000, 0x2A6DF)
                              : in(0x3400, 0x4DBF));
    });
  }

  CodePoints hangul() {
    return some(6, [this](CodePoints &t) {
      const auto roll = below(100);
      if (roll < 50) {
        t.push_back(in(0xAC00, 0xD7A3));
      } else if (roll < 75) {  // conjoining jamo, composed by NFC
        t.push_back(in(0x1100, 0x1112));
        t.push_back(in(0x1161, 0x1175));
        if (chance(50)) t.push_back(in(0x11A8, 0x11C2));
      } else if (roll < 85) {
        t.push_back(in(0x1100, 0x11FF));
      } else if (roll < 95) {
        t.push_back(in(0x3131, 0x318E));
      } else {
        t.push_back(in(0xFFA0, 0xFFDC));
      }
    });
  }

  CodePoints emoji() {
    return some(4, [this](CodePoints &t) {
      const auto roll = below(100);
      t.push_back(roll < 30   ? in(0x1F300, 0x1F5FF)
                  : roll < 50 ? in(0x1F600, 0x1F64F)
                  : roll < 65 ? in(0x1F900, 0x1F9FF)
                  : roll < 80 ? in(0x2600, 0x27BF)
                              : in(0x1F1E6, 0x1F1FF));
      // Variation selector, skin-tone modifier and zero width joiner are each added independently
      // after the base.
      if (chance(20)) t.push_back(0xFE0F);
      if (chance(10)) t.push_back(in(0x1F3FB, 0x1F3FF));
      if (chance(15)) t.push_back(0x200D);
    });
  }

  CodePoints fullwidth() {
    return some(
        8, [this](CodePoints &t) { t.push_back(chance(70) ? in(0xFF01, 0xFF5E) : lower_ascii()); });
  }

  CodePoints sharp_s() {
    return some(8, [this](CodePoints &t) {
      t.push_back(chance(50) ? lower_ascii()
                             : pick<std::uint32_t>({0x00DF, 0x1E9E, 0x03C2, 0x03C3, 0x03A3}));
    });
  }

  // ASCII punctuation, space and controls, and what UTS #46 maps to them or refuses for
  // holding them: parenthesized and full-stop forms, fullwidth and small forms, the
  // negated relations built on "=", "<" and ">".
  CodePoints punctuation() {
    static const std::vector<std::uint32_t> symbols = {
        0x2474, 0x249C, 0x2488, 0x00A0, 0xFE63, 0xFE58, 0xFF0F, 0xFF03, 0xFF05, 0xFF1A, 0xFF1C,
        0xFF1E, 0xFF1F, 0xFF20, 0xFF3B, 0xFF3C, 0xFF3D, 0xFF3E, 0xFF5C, 0xFE5F, 0xFE6A, 0x2100,
        0x2101, 0x2105, 0x3250, 0x33C2, 0x2260, 0x226E, 0x226F, 0x2024, 0xFE52, 0x2049, 0x00AD,
        0x200B, 0x2060, 0xFEFF, 0x3000, 0x2002, 0x1FBF, 0x2FF0, 0x0338};
    return some(6, [this](CodePoints &t) {
      const auto roll = below(100);
      if (roll < 30) {
        t.push_back(lower_ascii());
      } else if (roll < 50) {
        t.push_back(pick(symbols));
      } else if (roll < 60) {
        // One of the three ASCII relation signs or a fullwidth one, followed by the combining long
        // solidus overlay.
        t.push_back(pick<std::uint32_t>({'=', '<', '>', 0xFF1D}));
        t.push_back(0x0338);  // composes to U+2260, U+226E, U+226F
      } else if (roll < 90) {
        t.push_back(pick<std::uint32_t>({' ',  '!', '"', '#', '$', '%', '&', '\'', '(', ')', '*',
                                         '+',  ',', '/', ':', ';', '<', '=', '>',  '?', '@', '[',
                                         '\\', ']', '^', '_', '`', '{', '|', '}',  '~', '%'}));
        // A "%" is followed in 60% by two characters from small sets that include non-hexadecimal
        // letters, so some escapes can be percent-decoded and some cannot.
        if (t.back() == '%' && chance(60)) {  // a percent escape
          t.push_back(pick<std::uint32_t>({'4', '2', 'C', 'c', '0', 'E', 'G'}));
          t.push_back(pick<std::uint32_t>({'1', 'E', 'e', '0', 'A', '9', 'g'}));
        }
      } else {
        // C0 controls in 80%, DEL otherwise.
        t.push_back(chance(80) ? in(0x00, 0x1F) : 0x7F);
      }
    });
  }

  CodePoints newer() {
    return some(4, [this](CodePoints &t) {
      if (chance(40)) t.push_back(lower_ascii());
      // Half from each list; with a 40% ASCII letter before, so some labels start with ASCII.
      t.push_back(chance(50) ? pick(new_in_16_) : pick(new_in_17_));
    });
  }

  // Any scalar value: unassigned, private use, noncharacters and the rest.
  CodePoints any() {
    return some(4, [this](CodePoints &t) {
      std::uint32_t c;
      // Draws again until the value is not a surrogate; half the draws are in U+0080 to U+FFFF,
      // half in the supplementary planes.
      do c = chance(50) ? in(0x80, 0xFFFF) : in(0x10000, 0x10FFFF);
      while (is_surrogate(c));
      t.push_back(c);
    });
  }

  // A label of another kind (not an ACE one) in "xn--" form, before or after mapping.
  CodePoints ace() {
    // Excludes ace, broken_ace and hyphens, so the decoded text is never itself drawn from an ace
    // kind; the "xn--xn--" case below is made explicitly.
    static const std::vector<Kind> sources = {
        &NameGenerator::latin,  &NameGenerator::greek,      &NameGenerator::cyrillic,
        &NameGenerator::arabic, &NameGenerator::hebrew,     &NameGenerator::devanagari,
        &NameGenerator::cjk,    &NameGenerator::hangul,     &NameGenerator::emoji,
        &NameGenerator::newer,  &NameGenerator::punctuation};
    // The overrides below run in order, so a later one replaces an earlier one: the non-NFC pair
    // wins when several apply.
    CodePoints decoded = (this->*pick(sources))();
    if (chance(10)) decoded = ace_of(latin());  // "xn--xn--..."
    if (chance(10)) decoded = ascii("ascii");
    if (chance(5)) decoded = {lower_ascii(), in(0x0300, 0x036F)};  // not NFC
    CodePoints label = ace_of(decoded);
    if (chance(10)) upper_case_some(label);
    return label;
  }

  CodePoints broken_ace() {
    CodePoints label = ace();
    // Cases 5 to 7 all fall to default, so a Unicode label after "xn--" is built in 3 of 8 draws.
    switch (below(8)) {
      case 0:
        // Drops the last character unless only the four-character prefix is left.
        if (label.size() > 4) label.pop_back();
        break;
      case 1:
        // ace_of always gives at least "xn--", so size - 3 is at least 1 and the index runs from 4
        // to size: after the prefix, anywhere up to the end.
        label.insert(label.begin() + static_cast<std::ptrdiff_t>(4 + below(label.size() - 3)),
                     pick<std::uint32_t>({'_', '!', 0x00E9, '-', '=', ' '}));
        break;
      case 2:
        label.push_back(pick<std::uint32_t>({'-', 'z', '9', 0x00E4}));
        break;
      case 3:
        return ascii(pick<std::string>({"xn--", "xn---", "xn--ASCII-", "xn--a", "xn--a-",
                                        "xn--99999999999a", "xn--zzzzzzzzz", "xn--0", "xn--ab--"}));
      case 4:
        // "xn--", an optional "-", then one letter repeated 1 to 6 times, for instance "xn---qqq".
        return ascii("xn--" + pick<std::string>({"", "-"}) +
                     std::string(1 + below(6), static_cast<char>(lower_ascii())));
      default: {
        CodePoints unicode = {'x', 'n', '-', '-'};  // non-ASCII after the prefix
        append(unicode, latin());
        return unicode;
      }
    }
    return label;
  }

  CodePoints hyphens() {
    CodePoints text = chance(50) ? latin() : (chance(50) ? arabic() : cjk());
    switch (below(5)) {
      case 0:
        while (text.size() < 2) text.push_back(lower_ascii());
        text.insert(text.begin() + 2, {'-', '-'});
        break;
      case 1:
        text.insert(text.begin(), '-');
        break;
      case 2:
        text.push_back('-');
        break;
      case 3:
        // A label made only of 1 to 4 hyphens.
        text = CodePoints(1 + below(4), '-');
        break;
      default:
        // The index runs from 0 to size, so the hyphen may land first, last or between.
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(below(text.size() + 1)),
                    chance(50) ? 0xFE63 : 0xFF0D);  // small and fullwidth hyphen-minus
    }
    return text;
  }

  // A label whose ASCII form has exactly `length` characters: ASCII, or Unicode whose
  // "xn--" form has that length.
  CodePoints label_of_length(std::size_t length) {
    // The ASCII case: `length` lower-case letters, whose ASCII form is themselves.
    if (chance(50)) {
      CodePoints label;
      for (std::size_t i = 0; i < length; ++i) label.push_back(lower_ascii());
      return label;
    }
    // One Latin-1 letter followed by ASCII letters until the "xn--" form reaches `length`; an
    // added letter can lengthen that form by more than one, so on overshooting the attempt is
    // dropped and another first letter is tried.
    for (;;) {
      CodePoints label = {in(0x00E0, 0x00FF)};
      while (ace_of(label).size() < length) label.push_back(lower_ascii());
      if (ace_of(label).size() == length) return label;
    }
  }

  // Labels of 63 or 64, names of 253 or 254 (without a final dot) with or without a final
  // dot.
  CodePoints long_name() {
    CodePoints name;
    if (chance(40)) {
      append(name, label_of_length(63 + below(2)));
      if (chance(50)) append(name, ascii(".com"));
    } else {
      // A total of 253 or 254 before any final dot. Three labels of 63 with their dots give 192
      // code points when those labels are ASCII, leaving 61 or 62 for the last label.
      const std::size_t total = 253 + below(2);
      for (std::size_t i = 0; i < 3; ++i) {
        append(name, label_of_length(63));
        name.push_back('.');
      }
      append(name, label_of_length(total - name.size()));
    }
    // A final dot in 30%, taking a name of 253 or 254 to 254 or 255.
    if (chance(30)) name.push_back('.');
    if (chance(20)) upper_case_some(name);
    return name;
  }

  std::mt19937 engine_;
  std::vector<std::uint32_t> new_in_16_;
  std::vector<std::uint32_t> new_in_17_;
};

CodePoints unescaped(const std::string &field) {
  CodePoints out;
  const CodePoints text = code_points_of(field);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'x')) {
      const bool braced = text[i + 1] == 'x';
      const std::size_t start = i + (braced ? 3 : 2);
      const std::size_t end = braced ? text.size() : start + 4;
      std::string hex;
      std::size_t k = start;
      for (; k < std::min(end, text.size()) && std::isxdigit(static_cast<int>(text[k])); ++k)
        hex += static_cast<char>(text[k]);
      out.push_back(static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)));
      i = (braced ? k : k - 1);  // past the closing brace, or the last digit
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string trimmed(const std::string &text) {
  // Only spaces and tabs are trimmed; a field of nothing else gives an empty string.
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::vector<CodePoints> generated_uts46_names(const CodePointAges &ages, std::size_t count) {
  // A fresh generator per call restarts the fixed seed, so with the same `ages` a smaller count
  // yields a prefix of a larger count's names.
  NameGenerator generator(ages);
  std::vector<CodePoints> names;
  names.reserve(count);
  while (names.size() < count) names.push_back(generator.name());
  return names;
}

std::vector<CodePoints> idna_test_v2_sources(const std::string &path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::vector<CodePoints> sources;
  std::string line;
  while (std::getline(file, line)) {
    // Drops the comment part first, so lines holding only a comment or nothing lack ";" and are
    // skipped below.
    line = line.substr(0, line.find('#'));
    const auto semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    CodePoints source = unescaped(trimmed(line.substr(0, semicolon)));
    // The file writes an empty source as two quotes; it is compared after trimming and unescaping
    // and becomes an empty name.
    if (source == ascii("\"\"")) source.clear();
    // Escapes may produce surrogate code points, which cannot be passed as UTF-8, so those sources
    // are left out.
    if (std::none_of(source.begin(), source.end(), is_surrogate)) sources.push_back(source);
  }
  return sources;
}

}  // namespace xnprep_test
