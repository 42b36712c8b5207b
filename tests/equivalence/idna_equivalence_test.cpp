// SPDX-License-Identifier: MIT
// The fast paths of IDNA against the general ones and against a reference built from the
// public pieces step by step (the engine on private copies of the Nameprep tables, the
// whole-string conversions, the Punycode loop of RFC 3492 as written), on random names:
// ASCII and non-ASCII labels, ACE labels good and bad, the four separators, empty labels,
// labels of 63 and 64 characters, U+0000 inside labels, every flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <xnprep/idna.h>
#include <xnprep/punycode.h>
#include <xnprep/stringprep.h>

#include "copied_profile.hpp"
#include "punycode/punycode_methods.hpp"
#include "random_text.hpp"
#include "text.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::describe;
using xnprep_test::is_label_separator;
using xnprep_test::labels_of;
using xnprep_test::RandomText;
using xnprep_test::up_to_zero;
using xnprep_test::utf8_of;

// Nameprep on copies of its tables, so that the engine runs it step by step.
const xnprep_test::CopiedProfile &nameprep() {
  static const xnprep_test::CopiedProfile profile(stringprep_nameprep);
  return profile;
}

int nameprep_flags(int flags) {
  return (flags & IDNA_ALLOW_UNASSIGNED) ? 0 : STRINGPREP_NO_UNASSIGNED;
}

// ToASCII of one label (RFC 3490 section 4.1) in the order of its steps.
// A zero code point ends the label.
int reference_to_ascii(const CodePoints &whole_input, std::string &out, int flags) {
  const CodePoints input = up_to_zero(whole_input);
  CodePoints label;
  bool ascii = true;
  for (const std::uint32_t c : input) ascii = ascii && c <= 0x7F;
  if (ascii) {
    label = input;
  } else {
    char *utf8 =
        stringprep_ucs4_to_utf8(input.data(), static_cast<ssize_t>(input.size()), nullptr, nullptr);
    if (utf8 == nullptr) return IDNA_MALLOC_ERROR;
    std::string buffer(utf8);
    std::free(utf8);
    buffer.resize(buffer.size() * 80 + 16);
    if (stringprep(buffer.data(), buffer.size(), nameprep_flags(flags), nameprep().steps()) !=
        STRINGPREP_OK)
      return IDNA_STRINGPREP_ERROR;
    std::size_t count = 0;
    std::uint32_t *prepared = stringprep_utf8_to_ucs4(buffer.c_str(), -1, &count);
    label.assign(prepared, prepared + count);
    std::free(prepared);
  }
  if (flags & IDNA_USE_STD3_ASCII_RULES) {
    for (const std::uint32_t c : label)
      if (c <= 0x2C || c == 0x2E || c == 0x2F || (c >= 0x3A && c <= 0x40) ||
          (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7F))
        return IDNA_CONTAINS_NON_LDH;
    if (!label.empty() && (label.front() == '-' || label.back() == '-')) return IDNA_CONTAINS_MINUS;
  }
  if (label.size() > 63) return IDNA_INVALID_LENGTH;
  out.clear();
  bool all_ascii = true;
  for (const std::uint32_t c : label) {
    out += static_cast<char>(c & 0xFF);
    all_ascii = all_ascii && c <= 0x7F;
  }
  if (!all_ascii) {
    if (label.size() >= 4 && label[0] == 'x' && label[1] == 'n' && label[2] == '-' &&
        label[3] == '-')
      return IDNA_CONTAINS_ACE_PREFIX;
    char encoded[59];
    std::size_t length = sizeof encoded;
    if (xnprep::punycode_encode_by(xnprep::PunycodeMethod::step_by_step, label.size(), label.data(),
                                   nullptr, &length, encoded) != PUNYCODE_SUCCESS)
      return IDNA_PUNYCODE_ERROR;
    out = "xn--" + std::string(encoded, length);
  }
  return out.empty() ? IDNA_INVALID_LENGTH : IDNA_SUCCESS;
}

bool equal_ignoring_case(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// ToUnicode of one label (RFC 3490 section 4.2) with an output capacity: the decoded
// label, or nothing when the label stays as it is.
std::optional<CodePoints> reference_to_unicode(const CodePoints &input, std::size_t capacity,
                                               int flags, int &rc) {
  char *utf8 =
      stringprep_ucs4_to_utf8(input.data(), static_cast<ssize_t>(input.size()), nullptr, nullptr);
  if (utf8 == nullptr) {
    rc = IDNA_MALLOC_ERROR;
    return std::nullopt;
  }
  std::string label(utf8);
  std::free(utf8);
  bool ascii = true;
  for (const char c : label) ascii = ascii && (c & 0x80) == 0;
  if (!ascii) {
    label.resize(label.size() * 80 + 16);
    if (stringprep(label.data(), label.size(), nameprep_flags(flags), nameprep().steps()) !=
        STRINGPREP_OK) {
      rc = IDNA_STRINGPREP_ERROR;
      return std::nullopt;
    }
    label.resize(std::strlen(label.c_str()));
  }
  if (!equal_ignoring_case(label.substr(0, 4), "xn--")) {
    rc = IDNA_NO_ACE_PREFIX;
    return std::nullopt;
  }
  CodePoints decoded(capacity == 0 ? 1 : capacity);
  std::size_t length = capacity == 0 ? 0 : capacity - 1;
  if (capacity == 0 || punycode_decode(label.size() - 4, label.data() + 4, &length, decoded.data(),
                                       nullptr) != PUNYCODE_SUCCESS) {
    rc = IDNA_PUNYCODE_ERROR;
    return std::nullopt;
  }
  decoded.resize(length);
  std::string round_trip;
  if ((rc = reference_to_ascii(decoded, round_trip, flags)) != IDNA_SUCCESS) return std::nullopt;
  if (!equal_ignoring_case(round_trip, label)) {
    rc = IDNA_ROUNDTRIP_VERIFY_ERROR;
    return std::nullopt;
  }
  rc = IDNA_SUCCESS;
  return decoded;
}

// ToASCII of a whole name by the reference: the result, or the code of the first label
// that fails.
int reference_name_to_ascii(const CodePoints &name, std::string &out, int flags) {
  if (name.empty()) return out = "", IDNA_SUCCESS;
  if (name.size() == 1 && is_label_separator(name[0])) return out = ".", IDNA_SUCCESS;
  const std::vector<CodePoints> labels = labels_of(name);
  out.clear();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::string ace;
    if (!(i + 1 == labels.size() && labels[i].empty())) {
      if (const int rc = reference_to_ascii(labels[i], ace, flags); rc != IDNA_SUCCESS) return rc;
    }
    out += (i > 0 ? "." : "") + ace;
  }
  return IDNA_SUCCESS;
}

CodePoints reference_name_to_unicode(const CodePoints &name, int flags) {
  CodePoints out;
  const std::vector<CodePoints> labels = labels_of(name);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) out.push_back('.');
    int rc;
    const std::optional<CodePoints> decoded =
        reference_to_unicode(labels[i], labels[i].size(), flags, rc);
    const CodePoints &label = decoded ? *decoded : labels[i];
    out.insert(out.end(), label.begin(), label.end());
  }
  return out;
}

// Random names: host-name words, labels of every kind of code point, ACE labels (proper,
// in capitals, damaged), labels at the length limit, and the four separators.
class RandomNames {
 public:
  explicit RandomNames(std::uint32_t seed) : random_(seed) {}

  CodePoints label() {
    switch (random_.below(8)) {
      case 0:
        return {};
      case 1: {
        // A word, at the limit of 63 characters or just beyond it, sometimes.
        const std::size_t lengths[] = {1, 3, 7, 62, 63, 64};
        CodePoints word(lengths[random_.below(std::size(lengths))]);
        for (std::uint32_t &c : word) c = "abcXYZ019-_"[random_.below(11)];
        return word;
      }
      case 2:
      case 3: {
        CodePoints word(1 + random_.below(10));
        for (std::uint32_t &c : word) c = 'a' + static_cast<std::uint32_t>(random_.below(26));
        return word;
      }
      case 4:
      case 5: {
        // The ACE form of a random label, perhaps in capitals or damaged.
        const CodePoints source = random_.code_points(8);
        std::string ace;
        if (reference_to_ascii(source, ace, 0) != IDNA_SUCCESS) return source;
        CodePoints label(ace.begin(), ace.end());
        if (random_.below(4) == 0)
          for (std::uint32_t &c : label) c = c >= 'a' && c <= 'z' ? c - 32 : c;
        if (random_.below(4) == 0 && label.size() > 4)
          label[4 + random_.below(label.size() - 4)] = "a9-.Z"[random_.below(5)];
        return label;
      }
      default: {
        CodePoints label = random_.code_points(10);
        for (std::uint32_t &c : label)
          if (is_label_separator(c)) c = 'a';
        if (random_.below(8) == 0 && !label.empty()) label[random_.below(label.size())] = 0;
        return label;
      }
    }
  }

  // A name; zero code points stay inside labels only when `zeros` (UCS-4 input).
  CodePoints name(bool zeros) {
    const std::uint32_t separators[] = {0x2E, 0x2E, 0x2E, 0x3002, 0xFF0E, 0xFF61};
    CodePoints name;
    const std::size_t count = random_.below(4);
    for (std::size_t i = 0; i <= count; ++i) {
      if (i > 0) name.push_back(separators[random_.below(std::size(separators))]);
      for (const std::uint32_t c : label())
        if (zeros || c != 0) name.push_back(c);
    }
    return name;
  }

  RandomText &text() { return random_; }

 private:
  RandomText random_;
};

const int flag_sets[] = {0, IDNA_ALLOW_UNASSIGNED, IDNA_USE_STD3_ASCII_RULES,
                         IDNA_ALLOW_UNASSIGNED | IDNA_USE_STD3_ASCII_RULES};

struct Converted {
  int rc;
  std::optional<std::string> text;  // the result, or null
  bool operator==(const Converted &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Converted &c) {
  return os << "rc " << c.rc << " " << (c.text ? "\"" + *c.text + "\"" : "null");
}

TEST(IdnaEquivalence, ToAsciiOfNames) {
  RandomNames names(3490);
  for (int i = 0; i < 6000; ++i) {
    const CodePoints name = names.name(false);
    CodePoints terminated = name;
    terminated.push_back(0);
    for (const int flags : flag_sets) {
      char *out = reinterpret_cast<char *>(1);
      const int rc_8z = idna_to_ascii_8z(utf8_of(name).c_str(), &out, flags);
      const Converted fast{rc_8z, out ? std::optional<std::string>(out) : std::nullopt};
      std::free(out);
      out = reinterpret_cast<char *>(1);
      const int rc_4z = idna_to_ascii_4z(terminated.data(), &out, flags);
      const Converted general{rc_4z, out ? std::optional<std::string>(out) : std::nullopt};
      std::free(out);
      std::string expected;
      const int rc = reference_name_to_ascii(name, expected, flags);
      const Converted reference{rc, rc == IDNA_SUCCESS ? std::optional(expected) : std::nullopt};
      ASSERT_EQ(fast, reference) << "name " << describe(name) << " flags " << flags;
      ASSERT_EQ(general, reference) << "name " << describe(name) << " flags " << flags;
    }
  }
}

TEST(IdnaEquivalence, ToAsciiOfAsciiNames) {
  // Dots, lengths and bytes around the eight-byte steps of the scan of ASCII names.
  RandomText random(1034);
  for (int i = 0; i < 40000; ++i) {
    std::string name(random.below(140), 'a');
    for (char &c : name) c = ".ab-_Z9"[random.below(random.below(2) == 0 ? 2 : 7)];
    // A byte beyond ASCII, alone (ill-formed) or in a character.
    if (random.below(16) == 0)
      name.insert(random.below(name.size() + 1), random.below(2) ? "\x80" : "\xC3\xA9");
    for (const int flags : {0, int{IDNA_USE_STD3_ASCII_RULES}}) {
      char *out = reinterpret_cast<char *>(1);
      const int rc = idna_to_ascii_8z(name.c_str(), &out, flags);
      std::size_t count = 0;
      std::uint32_t *ucs4 = stringprep_utf8_to_ucs4(name.c_str(), -1, &count);
      if (ucs4 == nullptr) {
        ASSERT_EQ(rc, IDNA_ICONV_ERROR) << name;
        ASSERT_EQ(out, nullptr) << name;
        continue;
      }
      const Converted fast{rc, out ? std::optional<std::string>(out) : std::nullopt};
      std::free(out);
      std::string expected;
      const int expected_rc =
          reference_name_to_ascii(CodePoints(ucs4, ucs4 + count), expected, flags);
      std::free(ucs4);
      ASSERT_EQ(fast, (Converted{expected_rc, expected_rc == IDNA_SUCCESS ? std::optional(expected)
                                                                          : std::nullopt}))
          << "\"" << name << "\" flags " << flags;
    }
  }
}

TEST(IdnaEquivalence, ToUnicodeOfNames) {
  RandomNames names(3491);
  for (int i = 0; i < 6000; ++i) {
    const CodePoints name = names.name(false);
    for (const int flags : flag_sets) {
      char *out = nullptr;
      ASSERT_EQ(idna_to_unicode_8z8z(utf8_of(name).c_str(), &out, flags), IDNA_SUCCESS);
      const std::string fast(out);
      std::free(out);
      ASSERT_EQ(fast, utf8_of(reference_name_to_unicode(name, flags)))
          << "name " << describe(name) << " flags " << flags;
    }
  }
}

TEST(IdnaEquivalence, ToUnicodeOfRandomAceLabels) {
  // Random Punycode behind the prefix: letters in either case, digits, a delimiter or
  // not, now and then a byte the decoder also reads as a digit.  Some decode to labels
  // that come back through ToASCII, in the encoder's form or not.
  RandomText random(3493);
  const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  int successes = 0;
  for (int i = 0; i < 40000; ++i) {
    std::string ace = random.below(2) ? "xn--" : "XN--";
    if (random.below(3) == 0) ace += std::string(random.below(4), 'a') + "-";
    const std::size_t length = 1 + random.below(random.below(2) ? 6 : 60);
    for (std::size_t k = 0; k < length; ++k)
      ace += random.below(30) == 0 ? "-.!/"[random.below(4)] : digits[random.below(62)];
    const CodePoints label(ace.begin(), ace.end());
    for (const int flags : flag_sets) {
      CodePoints out(label.size() + 1);
      std::size_t out_length = label.size();
      const int rc =
          idna_to_unicode_44i(label.data(), label.size(), out.data(), &out_length, flags);
      int expected_rc;
      const std::optional<CodePoints> decoded =
          reference_to_unicode(label, label.size(), flags, expected_rc);
      ASSERT_EQ(rc, expected_rc) << ace << " flags " << flags;
      if (decoded) {
        ASSERT_EQ(CodePoints(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(out_length)),
                  *decoded);
        ++successes;
      }
    }
  }
  EXPECT_GT(successes, 1000);
}

TEST(IdnaEquivalence, LabelsOfCodePoints) {
  // Labels with U+0000, surrogates and values beyond Unicode, as only UCS-4 can carry.
  RandomNames names(3492);
  for (int i = 0; i < 6000; ++i) {
    CodePoints label = names.label();
    if (names.text().below(6) == 0 && !label.empty()) {
      const std::uint32_t odd[] = {0, 0xD800, 0xDFFF, 0x110000, 0x7FFFFFFF, 0x80000000};
      label[names.text().below(label.size())] = odd[names.text().below(std::size(odd))];
    }
    for (const int flags : flag_sets) {
      char ace[64];
      std::string expected;
      const int rc = idna_to_ascii_4i(label.data(), label.size(), ace, flags);
      ASSERT_EQ(rc, reference_to_ascii(label, expected, flags)) << "label " << describe(label);
      if (rc == IDNA_SUCCESS) {
        ASSERT_EQ(std::string(ace), expected) << "label " << describe(label);
      }

      for (const std::size_t capacity : {label.size(), label.size() + 40}) {
        CodePoints out(capacity + 1, 0xFFFFFFFF);
        std::size_t length = capacity;
        const int unicode_rc =
            idna_to_unicode_44i(label.data(), label.size(), out.data(), &length, flags);
        int expected_rc;
        const std::optional<CodePoints> decoded =
            reference_to_unicode(label, capacity, flags, expected_rc);
        ASSERT_EQ(unicode_rc, expected_rc) << "label " << describe(label);
        if (decoded) {
          ASSERT_EQ(CodePoints(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length)),
                    *decoded);
        } else {
          ASSERT_EQ(length, label.size());
        }
      }
    }
  }
}

}  // namespace
