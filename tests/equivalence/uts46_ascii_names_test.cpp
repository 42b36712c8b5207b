// SPDX-License-Identifier: MIT
// UTS #46 ToUnicode of names in ASCII, which the public function processes in their bytes,
// against the general processing of any name, on random names of ACE labels (of every
// script, right-to-left, with joiners and marks, in mixed case, broken, empty) beside
// plain labels, under every option.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <xnprep/punycode.h>
#include <xnprep/uts46.h>

#include "random_text.hpp"
#include "text.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/uts46_processing.hpp"

namespace {

using xnprep_test::CodePoints;
using xnprep_test::RandomText;

std::string ace_label(RandomText &random) {
  CodePoints text;
  const std::size_t length = 1 + random.below(6);
  for (std::size_t i = 0; i < length; ++i) {
    switch (random.below(6)) {
      case 0:  // Hebrew, Arabic, Arabic-Indic digits
        text.push_back(random.below(2) ? 0x5D0 + static_cast<std::uint32_t>(random.below(27))
                                       : 0x620 + static_cast<std::uint32_t>(random.below(80)));
        break;
      case 1:
        text.push_back(random.below(2) ? 0x200C + static_cast<std::uint32_t>(random.below(2))
                                       : 0x94D);  // joiners, a virama
        break;
      case 2:
        text.push_back("ab0-"[random.below(4)]);
        break;
      default:
        text.push_back(random.code_point());
    }
  }
  std::string ace(64 + 8 * text.size(), '\0');
  std::size_t length_out = ace.size();
  if (punycode_encode(text.size(), text.data(), nullptr, &length_out, ace.data()) !=
      PUNYCODE_SUCCESS)
    return "xn--";
  ace.resize(length_out);
  std::string label = "xn--" + ace;
  for (char &c : label)
    if (random.below(8) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (random.below(10) == 0)
    label.insert(4 + random.below(label.size() - 3), 1, "_!-Z9"[random.below(5)]);
  return label;
}

std::string plain_label(RandomText &random) {
  static const char characters[] = "abcxnXN019-_=!";
  std::string label;
  const std::size_t length = random.below(7);
  for (std::size_t i = 0; i < length; ++i) label += characters[random.below(sizeof characters - 1)];
  return label;
}

std::string random_name(RandomText &random) {
  std::string name;
  const std::size_t labels = 1 + random.below(4);
  for (std::size_t i = 0; i < labels; ++i) {
    if (i > 0) name += '.';
    name += random.below(3) == 0 ? plain_label(random) : ace_label(random);
  }
  if (random.below(5) == 0) name += '.';
  return name;
}

void expect_as_the_general_processing(const std::string &name, int flags) {
  char *output = nullptr;
  std::uint64_t errors = 0;
  const int rc = xnprep_uts46_to_unicode(name.data(), name.size(), &output, flags, &errors);
  ASSERT_NE(output, nullptr) << name;
  const std::string fast(output);
  std::free(output);

  xnprep::uts46::ProcessedName general;
  ASSERT_EQ(xnprep::uts46::process(name, flags & ~XNPREP_UTS46_VERIFY_DNS_LENGTH, general),
            xnprep::Utf8Result::ok);
  char *text = xnprep::new_utf8_string({general.text.data(), general.text.size()});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(fast, std::string(text)) << name << " flags " << flags;
  std::free(text);
  EXPECT_EQ(errors, general.errors) << name << " flags " << flags;
  EXPECT_EQ(rc, general.errors != 0 ? XNPREP_UTS46_ERRORS_RECORDED : XNPREP_UTS46_SUCCESS);
}

TEST(Uts46AsciiNames, ToUnicodeAsTheGeneralProcessing) {
  RandomText random(46);
  for (int n = 0; n < 3000; ++n) {
    const std::string name = random_name(random);
    for (int flags = 0; flags < 0x80; flags += 1 + static_cast<int>(random.below(8)))
      expect_as_the_general_processing(name, flags);
  }
}

// The names in ASCII are told apart from the others by tests on eight bytes at a time that
// are exact only for bytes below 0x80.  Every byte above, at every place of names up to
// three words long, beside letters of either case, digits, hyphens and dots, alone and
// so not UTF-8: the name must be refused, as the general processing refuses it.
TEST(Uts46AsciiNames, AByteBeyondAsciiAtEveryPlaceIsSeen) {
  const std::string pattern = "aZ9-.xQ_-m.0Y";
  for (std::size_t length = 1; length <= 24; ++length) {
    for (std::size_t place = 0; place < length; ++place) {
      for (int byte = 0x80; byte <= 0xFF; ++byte) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) name += pattern[(i + length) % pattern.size()];
        name[place] = static_cast<char>(byte);
        for (const auto convert : {xnprep_uts46_to_ascii, xnprep_uts46_to_unicode}) {
          char *output = nullptr;
          EXPECT_EQ(convert(name.data(), name.size(), &output, XNPREP_UTS46_STRICT, nullptr),
                    XNPREP_UTS46_INVALID_UTF8)
              << length << " " << place << " " << byte;
          std::free(output);
        }
      }
    }
  }
}

TEST(Uts46AsciiNames, NamesFoundByFuzzing) {
  const struct {
    const char *name;
    int flags;
  } cases[] = {
      // The decoded label is not NFC (V1) and holds no right-to-left code point: the name is
      // no Bidi domain name, and the Bidi rule does not apply to its first code point
      // U+2063.
      {"xn--h7e3ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZwlZZZZZZRZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZwlbv45b"
       ".xn92j9664aic1g",
       0x7E},
  };
  for (const auto &c : cases) expect_as_the_general_processing(c.name, c.flags);
}

}  // namespace
