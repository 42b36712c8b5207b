// SPDX-License-Identifier: MIT
#include "idna_corpus.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>

#include <xnprep/idna.h>
#include <xnprep/stringprep.h>

#include "rfc3492_samples.hpp"

namespace {

// Bounds are inclusive; draw picks uniformly within one range.
struct Range {
  std::uint32_t first, last;
};
using Alphabet = std::vector<Range>;

// std::mt19937 is specified bit for bit; the distributions of <random> are not, so the
// draws are done here.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Plain modulo of the engine output, so the results are the same with every standard library; n
  // must not be zero.
  std::uint32_t below(std::uint32_t n) { return engine_() % n; }
  bool one_in(std::uint32_t n) { return below(n) == 0; }
  // items must not be empty, because below(0) would divide by zero.
  template <typename T>
  const T &pick(const std::vector<T> &items) {
    return items[below(static_cast<std::uint32_t>(items.size()))];
  }

 private:
  std::mt19937 engine_;
};

// Turns the rows of a Stringprep table into ranges, dropping rows that start above U+10FFFF and
// cutting the remaining rows off there.
Alphabet from_table(const stringprep_table_row *rows, std::size_t count) {
  Alphabet alphabet;
  for (std::size_t i = 0; i < count; ++i)
    if (rows[i].start <= 0x10FFFF)
      alphabet.push_back({rows[i].start, std::min(rows[i].end, 0x10FFFFu)});
  return alphabet;
}

// Concatenates alphabets so that several tables count as a single choice in random_label.
Alphabet join(std::initializer_list<Alphabet> parts) {
  Alphabet alphabet;
  for (const auto &part : parts) alphabet.insert(alphabet.end(), part.begin(), part.end());
  return alphabet;
}

// Letters weigh more than digits and hyphen-minus, as in real host names.
const Alphabet ascii_ldh = {{'a', 'z'}, {'a', 'z'}, {'a', 'z'}, {'A', 'Z'}, {'0', '9'}, {'-', '-'}};

// Each entry is one alphabet. random_label chooses among whole alphabets uniformly, and draw picks
// a range uniformly before picking a code point inside it, so a one-character range is drawn as
// often as a wide one. Listing a range twice, as ascii_ldh does, doubles its weight.
std::vector<Alphabet> make_alphabets() {
  return {
      ascii_ldh,
      // ASCII outside letters, digits and hyphen-minus (U+0000 is added separately).
      {{0x01, 0x2C}, {0x2E, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7F}},
      {{0xA0, 0xFF}, {0x100, 0x17F}, {0x180, 0x24F}, {0x1E00, 0x1EFF}},  // Latin
      {{0x250, 0x2FF}},                                                  // IPA, modifiers
      {{0x300, 0x36F},
       {0x483, 0x489},
       {0x591, 0x5C4},
       {0x64B, 0x655},
       {0x93C, 0x94D},
       {0x20D0, 0x20EA},
       {0xFE20, 0xFE23},
       {0x1D165, 0x1D169}},                                  // combining marks
      {{0x370, 0x3FF}, {0x1F00, 0x1FFF}},                    // Greek
      {{0x400, 0x52F}},                                      // Cyrillic
      {{0x5D0, 0x5F4}, {0xFB1D, 0xFB4F}},                    // Hebrew
      {{0x600, 0x6FF}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF}},  // Arabic
      {{0x900, 0x97F},
       {0x980, 0x9FF},
       {0xB00, 0xB7F},
       {0xB80, 0xBFF},
       {0xC80, 0xCFF},
       {0xD00, 0xD7F},
       {0xD80, 0xDFF}},                                                    // Indic
      {{0xE00, 0xE7F}, {0xE80, 0xEFF}, {0xF00, 0xFFF}, {0x1000, 0x109F}},  // Thai to Myanmar
      {{0xAC00, 0xD7A3}},                                                  // Hangul syllables
      {{0x1100, 0x11FF}, {0x3130, 0x318F}},                                // jamo
      {{0x4E00, 0x9FA5},
       {0x3400, 0x4DB5},
       {0x20000, 0x2A6D6},
       {0xF900, 0xFAFF},
       {0x2F800, 0x2FA1D}},                                    // CJK
      {{0x3040, 0x30FF}, {0x31F0, 0x31FF}, {0xFF65, 0xFF9F}},  // kana
      {{0xFF01, 0xFF60}, {0xFFE0, 0xFFEE}},                    // fullwidth forms
      {{0x2100, 0x218F},
       {0x2460, 0x24FF},
       {0x3200, 0x33FF},
       {0xFB00, 0xFB06},
       {0x1D400, 0x1D7FF}},  // compatibility characters
      from_table(stringprep_rfc3454_B_1, STRINGPREP_RFC3454_B_1_ROWS),
      // Case folding with special cases: sharp s, dotted I, final sigma, ligatures...
      {{0xDF, 0xDF},     {0x130, 0x130},    {0x149, 0x149},   {0x1F0, 0x1F0},   {0x345, 0x345},
       {0x37A, 0x37A},   {0x390, 0x390},    {0x3A3, 0x3A3},   {0x3B0, 0x3B0},   {0x3C2, 0x3C2},
       {0x3D0, 0x3D5},   {0x3F0, 0x3F2},    {0x587, 0x587},   {0x10A0, 0x10C5}, {0x1E96, 0x1E9B},
       {0x1F50, 0x1F56}, {0x1F80, 0x1FAF},  {0x1FB2, 0x1FB7}, {0x20A8, 0x20A8}, {0x2103, 0x2103},
       {0x2109, 0x2109}, {0x2116, 0x2116},  {0x2120, 0x2122}, {0x212A, 0x212B}, {0x3371, 0x33DD},
       {0xFB13, 0xFB17}, {0x10400, 0x10425}},
      join({from_table(stringprep_rfc3454_C_1_2, STRINGPREP_RFC3454_C_1_2_ROWS),
            from_table(stringprep_rfc3454_C_2_2, STRINGPREP_RFC3454_C_2_2_ROWS),
            from_table(stringprep_rfc3454_C_3, STRINGPREP_RFC3454_C_3_ROWS),
            from_table(stringprep_rfc3454_C_4, STRINGPREP_RFC3454_C_4_ROWS),
            from_table(stringprep_rfc3454_C_5, STRINGPREP_RFC3454_C_5_ROWS),
            from_table(stringprep_rfc3454_C_6, STRINGPREP_RFC3454_C_6_ROWS),
            from_table(stringprep_rfc3454_C_7, STRINGPREP_RFC3454_C_7_ROWS),
            from_table(stringprep_rfc3454_C_8, STRINGPREP_RFC3454_C_8_ROWS),
            from_table(stringprep_rfc3454_C_9, STRINGPREP_RFC3454_C_9_ROWS)}),
      from_table(stringprep_rfc3454_A_1, STRINGPREP_RFC3454_A_1_ROWS),
      // Right-to-left letters with the digits and neutrals that the bidi rule looks at.
      {{0x5D0, 0x5EA},
       {0x627, 0x64A},
       {0x660, 0x669},
       {0x6F0, 0x6F9},
       {'0', '9'},
       {'a', 'z'},
       {0x20, 0x20},
       {0x2D, 0x2D}},
      {{0x2E, 0x2E}, {0x3002, 0x3002}, {0xFF0E, 0xFF0E}, {0xFF61, 0xFF61}},  // dots
  };
}

// Example: the range {'-', '-'} gives below(1), which is always 0, so '-' comes back.
std::uint32_t draw(Random &rng, const Alphabet &alphabet) {
  const Range &r = rng.pick(alphabet);
  return r.first + rng.below(r.last - r.first + 1);
}

// A starter, a character of class 0 that composes with it, and the marks that may stand
// between them: the sequences where composition across marks matters.
struct CompositionPair {
  Range first, second;
};
// Each pair supplies the first and the last code point of the sequence that
// composition_across_marks builds.
const std::vector<CompositionPair> composition_pairs = {
    {{0x1100, 0x1112}, {0x1161, 0x1175}}, {{0x0B47, 0x0B47}, {0x0B3E, 0x0B3E}},
    {{0x0B47, 0x0B47}, {0x0B56, 0x0B57}}, {{0x09C7, 0x09C7}, {0x09BE, 0x09BE}},
    {{0x09C7, 0x09C7}, {0x09D7, 0x09D7}}, {{0x0DD9, 0x0DD9}, {0x0DCF, 0x0DCF}},
    {{0x0DD9, 0x0DD9}, {0x0DDF, 0x0DDF}}, {{0x0CC6, 0x0CC6}, {0x0CD5, 0x0CD6}},
    {{0x0D46, 0x0D46}, {0x0D3E, 0x0D3E}}, {{0x0D46, 0x0D46}, {0x0D57, 0x0D57}},
    {{0x0BC6, 0x0BC7}, {0x0BBE, 0x0BBE}}, {{0x0B92, 0x0B92}, {0x0BD7, 0x0BD7}},
    {{0x1025, 0x1025}, {0x102E, 0x102E}}, {{0x0CBF, 0x0CBF}, {0x0CD5, 0x0CD5}},
    {{'a', 'z'}, {0x0300, 0x0301}},
};
const Alphabet intervening_marks = {{0x0300, 0x0314}, {0x0316, 0x0319}, {0x0323, 0x0323},
                                    {0x0327, 0x0327}, {0x093C, 0x093C}, {0x094D, 0x094D},
                                    {0x0BCD, 0x0BCD}, {0x0E38, 0x0E38}, {0x05B0, 0x05B0}};

// Builds a starter, then one or two marks from intervening_marks, then the second character of the
// same pair.
CodePoints composition_across_marks(Random &rng) {
  const auto &pair = rng.pick(composition_pairs);
  CodePoints sequence = {draw(rng, {pair.first})};
  for (std::uint32_t marks = 1 + rng.below(2); marks > 0; --marks)
    sequence.push_back(draw(rng, intervening_marks));
  sequence.push_back(draw(rng, {pair.second}));
  return sequence;
}

CodePoints ascii(const char *text) {
  return CodePoints(text, text + std::strlen(text));
}

CodePoints concat(CodePoints a, const CodePoints &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool is_surrogate(std::uint32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// A high surrogate directly before a low one would read as one character in UTF-16.
void separate_surrogate_pairs(CodePoints &label) {
  // Turns the low half of each adjacent high-low pair into 'a'. That 'a' then becomes the left
  // neighbour, so checking resumes afresh after it.
  for (std::size_t i = 1; i < label.size(); ++i)
    if (label[i - 1] >= 0xD800 && label[i - 1] <= 0xDBFF && label[i] >= 0xDC00 &&
        label[i] <= 0xDFFF)
      label[i] = 'a';
}

// Half of the labels include ascii_ldh; alphabets are then added until there are 1 to 3 in all, so
// when ascii_ldh is already in and n is 1 nothing else is added. Each character picks one of the
// chosen alphabets anew.
CodePoints random_label(Random &rng, const std::vector<Alphabet> &alphabets) {
  std::vector<const Alphabet *> chosen;
  if (rng.one_in(2)) chosen.push_back(&ascii_ldh);
  for (std::uint32_t n = 1 + rng.below(3); chosen.size() < n;)
    chosen.push_back(&rng.pick(alphabets));
  // Usually 1 to 20 characters; one label in 16 gets 40 to 69, which can exceed 63, the DNS label
  // limit.
  const std::uint32_t length = rng.one_in(16) ? 40 + rng.below(30) : 1 + rng.below(20);
  CodePoints label;
  for (std::uint32_t i = 0; i < length; ++i) label.push_back(draw(rng, *rng.pick(chosen)));

  // The sequence can be inserted at any index from 0 to the end.
  if (rng.one_in(6)) {
    const auto sequence = composition_across_marks(rng);
    label.insert(label.begin() + rng.below(static_cast<std::uint32_t>(label.size()) + 1),
                 sequence.begin(), sequence.end());
  }
  // The prefixes are added after the characters, and separate_surrogate_pairs runs last so that no
  // step can bring a pair back together.
  if (rng.one_in(24)) label = concat(ascii("xn--"), label);
  if (rng.one_in(48)) label = concat(ascii("XN--"), label);
  if (rng.one_in(48)) label = concat({0xFF58, 0xFF4E, 0xFF0D, 0xFF0D}, label);  // fullwidth
  if (rng.one_in(24)) label.insert(label.begin(), '-');
  if (rng.one_in(24)) label.push_back('-');
  separate_surrogate_pairs(label);
  return label;
}

// Names are passed as UTF-8, which has neither U+0000 inside a string nor surrogates.
CodePoints without_nul_and_surrogates(CodePoints label) {
  for (auto &c : label)
    if (c == 0 || is_surrogate(c)) c = 'x';
  return label;
}

// Only the lower-case prefix counts, so labels starting with "XN--" are neither damaged nor chosen
// as replacements.
bool has_ace_prefix(const CodePoints &label) {
  return label.size() >= 4 && label[0] == 'x' && label[1] == 'n' && label[2] == '-' &&
         label[3] == '-';
}

// Upper-cases the ASCII letters in [from, to); to is clipped to the size.
CodePoints upper(CodePoints text, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  for (std::size_t i = from; i < std::min(to, text.size()); ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] -= 'a' - 'A';
  return text;
}

// ASCII written with the fullwidth forms, which NFKC maps back.
CodePoints fullwidth(CodePoints text, std::size_t to = SIZE_MAX) {
  // Adds 0xFEE0 to printable ASCII, so 'a' (0x61) becomes 0xFF41.
  for (std::size_t i = 0; i < std::min(to, text.size()); ++i)
    if (text[i] >= 0x21 && text[i] <= 0x7E) text[i] += 0xFF01 - 0x21;
  return text;
}

// Characters that damage a Punycode string: digits of every kind, and bytes that RFC 3492
// gives no digit value (some of which this decoder reads as digits).
const Alphabet damage = {{'a', 'z'},   {'0', '9'},   {'A', 'Z'},   {0x16, 0x2F},
                         {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7E}, {0xE9, 0xE9}};

// Damaged copies of an ACE label: a character changed, dropped or added after the
// prefix, the string cut short, letters in upper case.
void add_damaged(Random &rng, const CodePoints &ace, std::vector<CodePoints> &out) {
  const auto size = static_cast<std::uint32_t>(ace.size());
  // Callers pass labels with the ACE prefix, so size is at least 4 and size - 3 is at least 1. For
  // "xn--9ca" (size 7), at runs from 4 to 7; at 7 only the insertion happens, at the end.
  const std::uint32_t at = 4 + rng.below(size - 3);  // a position after the prefix, or the end
  if (at < size) {
    CodePoints changed = ace;
    changed[at] = draw(rng, damage);
    out.push_back(changed);
  }
  if (rng.one_in(3) && at < size) {
    CodePoints dropped = ace;
    dropped.erase(dropped.begin() + at);
    out.push_back(dropped);
  }
  if (rng.one_in(3)) {
    CodePoints added = ace;
    added.insert(added.begin() + at, draw(rng, damage));
    out.push_back(added);
  }
  // Keeps the prefix and less than all of the rest: below(size - 4) yields at most size - 5 extra
  // characters, so the copy is always shorter.
  if (rng.one_in(6)) out.emplace_back(ace.begin(), ace.begin() + 4 + rng.below(size - 4));
  if (rng.one_in(4)) out.push_back(upper(ace));
  if (rng.one_in(8)) out.push_back(upper(ace, 0, 2));        // "XN--"
  if (rng.one_in(8)) out.push_back(upper(ace, 0, 1));        // "Xn--"
  if (rng.one_in(12)) out.push_back(fullwidth(ace, 4));      // the prefix in fullwidth
  if (rng.one_in(12)) out.push_back(fullwidth(ace));         // all of it
  if (rng.one_in(40)) out.push_back(concat(ace, {0, 'x'}));  // U+0000 inside
}

// Keeps the first copy of each item and leaves the order of the rest unchanged; T needs operator<.
template <typename T>
void remove_repeats(std::vector<T> &items) {
  std::set<T> seen;
  std::erase_if(items, [&](const T &item) { return !seen.insert(item).second; });
}

// A failed conversion gives an empty label and sets ok to false; idna_to_ascii_4i writes into the
// 64-byte buffer.
CodePoints to_ascii(const CodePoints &label, int flags, bool &ok) {
  char out[64];
  ok = idna_to_ascii_4i(label.data(), label.size(), out, flags) == IDNA_SUCCESS;
  return ok ? ascii(out) : CodePoints{};
}

// The zero is appended because idna_to_ascii_4z reads up to it; the result is copied out before
// `out` is freed.
CodePoints name_to_ascii(const CodePoints &name, bool &ok) {
  const CodePoints terminated = concat(name, {0});
  char *out = nullptr;
  ok = idna_to_ascii_4z(terminated.data(), &out, IDNA_ALLOW_UNASSIGNED) == IDNA_SUCCESS;
  CodePoints result = ok ? ascii(out) : CodePoints{};
  std::free(out);
  return result;
}

// Full stop is listed three times, so it is drawn three times as often as each other separator.
const CodePoints separators = {0x2E, 0x2E, 0x2E, 0x3002, 0xFF0E, 0xFF61};

// Names of 1 to 4 labels. A rare leading separator, a doubled one between labels or a trailing one
// produces empty labels. One label in three is plain letters, digits and hyphen; the rest come
// from random_label with U+0000 and surrogates removed.
CodePoints random_name(Random &rng, const std::vector<Alphabet> &alphabets) {
  CodePoints name;
  if (rng.one_in(30)) name.push_back(rng.pick(separators));
  for (std::uint32_t labels = 1 + rng.below(4), i = 0; i < labels; ++i) {
    if (i > 0) name.push_back(rng.pick(separators));
    if (i > 0 && rng.one_in(30)) name.push_back(rng.pick(separators));
    CodePoints label;
    if (rng.one_in(3)) {
      for (std::uint32_t n = 1 + rng.below(12); n > 0; --n) label.push_back(draw(rng, ascii_ldh));
    } else {
      label = without_nul_and_surrogates(random_label(rng, alphabets));
    }
    name.insert(name.end(), label.begin(), label.end());
  }
  if (rng.one_in(10)) name.push_back(rng.pick(separators));
  return name;
}

CodePoints join_with_dots(const std::vector<CodePoints> &labels) {
  CodePoints name;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) name.push_back('.');
    name.insert(name.end(), labels[i].begin(), labels[i].end());
  }
  return name;
}

// False for U+0000 or a surrogate, neither of which a name passed as UTF-8 can carry.
bool valid_in_utf8(const CodePoints &text) {
  for (const auto c : text)
    if (c == 0 || is_surrogate(c)) return false;
  return true;
}

}  // namespace

// The fixed seed makes the corpus identical on every run. Some draws happen inside branches that
// depend on the library's ToASCII results, so a change in the library, or any added draw, changes
// every random item that follows.
IdnaCorpus make_idna_corpus(const std::string &rfc3492_path) {
  Random rng(3490);
  const auto alphabets = make_alphabets();
  const auto samples = read_rfc3492_samples(rfc3492_path);
  IdnaCorpus corpus;

  // ToASCII of labels.
  corpus.labels = {{},
                   {0xAD},
                   ascii("ABC"),
                   ascii("xn--abc"),
                   ascii("-"),
                   CodePoints(63, 'a'),
                   CodePoints(64, 'a'),
                   {'a', 0, 'b'},
                   {0xE9, 0, 0x100},
                   {0xC9},
                   {0x221},
                   {'x', 'n', '-', '-', 'f', 'o', 0x3067},
                   {0x1100, 0x0301, 0x1161},
                   {0x0B47, 0x0300, 0x0B3E}};
  for (const auto &sample : samples) corpus.labels.push_back(sample.code_points);
  for (int i = 0; i < 2400; ++i) {
    auto label = random_label(rng, alphabets);
    // One label in forty gets U+0000 inserted at any position.
    if (rng.one_in(40)) label.insert(label.begin() + rng.below(label.size() + 1), 0);
    corpus.labels.push_back(label);
  }
  // The fixed labels come first, so removing repeats keeps them in place.
  remove_repeats(corpus.labels);

  // ToUnicode of labels.
  for (const char *fixed :
       {"xn--", "XN--", "xn--a", "xn---", "xn---a", "xn--abc-", "xn--9ca", "xn--9CA", "XN--9ca",
        "xn--a_b", "xn--ab!c", "xn--egbpdaj6bu4bxfgehfvwxn", "xn--EGBPDAJ6BU4BXFGEHFVWXN", "abc",
        "ABC", "a_b", "-ab"})
    corpus.ace_labels.push_back(ascii(fixed));
  // Each RFC 3492 sample becomes an ACE label, added in both lower and upper case.
  for (const auto &sample : samples) {
    const auto ace = concat(ascii("xn--"), ascii(sample.punycode.c_str()));
    corpus.ace_labels.push_back(ace);
    corpus.ace_labels.push_back(upper(ace));
  }
  // ToASCII output becomes ToUnicode input: prefixed results also get damaged copies, other
  // successful results are kept one time in four, and every fourth input label is added unchanged.
  for (std::size_t i = 0; i < corpus.labels.size(); ++i) {
    const auto &label = corpus.labels[i];
    bool ok = false;
    const auto converted = to_ascii(label, IDNA_ALLOW_UNASSIGNED, ok);
    if (ok && has_ace_prefix(converted)) {
      corpus.ace_labels.push_back(converted);
      add_damaged(rng, converted, corpus.ace_labels);
    } else if (ok && rng.one_in(4)) {
      corpus.ace_labels.push_back(converted);
    }
    if (i % 4 == 0) corpus.ace_labels.push_back(label);
  }
  remove_repeats(corpus.ace_labels);

  // ToASCII of names.
  for (const auto &fixed : std::vector<CodePoints>{{},
                                                   {0x2E},
                                                   {0x3002},
                                                   {0xFF0E},
                                                   {0xFF61},
                                                   {0x2E, 0x2E},
                                                   ascii("a."),
                                                   ascii("a..b"),
                                                   ascii(".a"),
                                                   ascii("example.com"),
                                                   {0xE9, 0x3002, 'a', 0xFF61}})
    corpus.names.push_back(fixed);
  for (const auto &sample : samples)
    corpus.names.push_back(concat(sample.code_points, ascii(".com")));
  for (int i = 0; i < 800; ++i) corpus.names.push_back(random_name(rng, alphabets));
  remove_repeats(corpus.names);

  // ToUnicode of names: ToASCII results, with labels replaced by damaged ACE labels.
  std::vector<CodePoints> ascii_ace_labels;
  // Pool of replacement labels for names. It is never empty, because fixed labels such as "xn--a"
  // qualify.
  for (const auto &label : corpus.ace_labels)
    if (valid_in_utf8(label) && has_ace_prefix(label)) ascii_ace_labels.push_back(label);
  for (const auto &fixed :
       std::vector<CodePoints>{{},
                               {0x2E},
                               {0x2E, 0x2E},
                               {0x3002, 0xFF0E},
                               ascii("xn--9ca."),
                               {'x', 'n', '-', '-', '9', 'c', 'a', 0x3002, 'X', 'N', '-', '-', '9',
                                'C', 'A', 0xFF0E, 'a', 0xFF61},
                               ascii("xn--egbpdaj6bu4bxfgehfvwxn.example")})
    corpus.ace_names.push_back(fixed);
  // Every third name is also used as ToUnicode input as it stands; a name that ToASCII rejects
  // contributes nothing further.
  for (std::size_t i = 0; i < corpus.names.size(); ++i) {
    const auto &name = corpus.names[i];
    if (i % 3 == 0) corpus.ace_names.push_back(name);
    bool ok = false;
    const auto converted = name_to_ascii(name, ok);
    if (!ok) continue;
    corpus.ace_names.push_back(converted);
    auto labels = xnprep_test::labels_of(converted);  // ToASCII leaves full stops only
    if (rng.one_in(2)) {
      // Swaps one label of the converted name for a prefixed label from the ACE label corpus,
      // which may be a damaged one.
      labels[rng.below(labels.size())] = rng.pick(ascii_ace_labels);
      corpus.ace_names.push_back(join_with_dots(labels));
    }
    if (rng.one_in(4)) corpus.ace_names.push_back(upper(converted));
  }
  remove_repeats(corpus.ace_names);
  return corpus;
}
