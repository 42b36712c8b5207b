// SPDX-License-Identifier: MIT
// Surprises of the IDNA2003 algorithms, found by fuzzing and kept as they are: the
// library computes what Unicode 3.2 normalization and RFC 3490 prescribe, and ToUnicode
// of a name gives each label the room of its own code points.  The fuzz targets leave
// these classes out of their properties or expect them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xnprep/xnprep.h>

#include "text.hpp"

namespace {

using xnprep_test::CodePoints;

CodePoints nfkc(const CodePoints &input) {
  return xnprep_test::take_code_points(
      stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size())));
}

// A composing character that arrives inside a decomposition: U+3161 decomposes to the
// vowel U+1173, which composes with U+1100 across U+0300 (the Unicode 3.2 rule).  The
// marks on both sides of the vanished vowel are then adjacent and out of canonical order,
// so normalizing again reorders them.  The PR#29 check sees the sequence only in the
// decomposed text.
TEST(Instability, NfkcOfACompositionAcrossMarksFromADecomposition) {
  const CodePoints input = {0x1100, 0x0300, 0x3161, 0x0321};
  const CodePoints once = nfkc(input);
  EXPECT_EQ(once, (CodePoints{0xADF8, 0x0300, 0x0321}));
  EXPECT_EQ(nfkc(once), (CodePoints{0xADF8, 0x0321, 0x0300}));
  EXPECT_EQ(pr29_4(input.data(), input.size()), PR29_SUCCESS);
  EXPECT_EQ(pr29_4(once.data(), once.size()), PR29_SUCCESS);
  const CodePoints decomposed = {0x1100, 0x0300, 0x1173, 0x0321};
  EXPECT_EQ(pr29_4(decomposed.data(), decomposed.size()), PR29_PROBLEM);
}

// A starter that arrives by composition: U+1112 U+1175 compose to the syllable U+D788,
// which takes the trailing consonant U+11C2 across U+05AE, leaving U+05AE and U+0316 out
// of canonical order.  The PR#29 check sees no syllable and trailing consonant in the
// input, and none in the result.
TEST(Instability, NfkcOfACompositionAcrossMarksWithAComposedStarter) {
  const CodePoints input = {0x1112, 0x1175, 0x05AE, 0x11C2, 0x0316};
  const CodePoints once = nfkc(input);
  EXPECT_EQ(once, (CodePoints{0xD7A3, 0x05AE, 0x0316}));
  EXPECT_EQ(nfkc(once), (CodePoints{0xD7A3, 0x0316, 0x05AE}));
  EXPECT_EQ(pr29_4(input.data(), input.size()), PR29_SUCCESS);
  EXPECT_EQ(pr29_4(once.data(), once.size()), PR29_SUCCESS);
}

// Nameprep maps U+33C7 SQUARE CO to "co.", whose full stop then separates labels: the
// ASCII form of the name has an empty label and is not its own ASCII form.
TEST(Instability, ToAsciiOfALabelThatMapsToAFullStop) {
  char *once = nullptr;
  ASSERT_EQ(idna_to_ascii_8z("\xE3\x8F\x87.example", &once, 0), IDNA_SUCCESS);
  EXPECT_STREQ(once, "co..example");
  char *twice = nullptr;
  EXPECT_EQ(idna_to_ascii_8z(once, &twice, 0), IDNA_INVALID_LENGTH);
  std::free(once);
}

// The same mapping inside an ACE label: Nameprep turns "xn--H" U+33C7 "--ff0b" into
// "xn--hco.--ff0b", whose Punycode part decodes to U+1D54 "hco.-" and encodes back to the
// same label, so ToUnicode succeeds with a label that holds a full stop, and ToUnicode of
// the name has more full stops than the name had separators.
TEST(Instability, ToUnicodeOfAnAceLabelThatMapsToAFullStop) {
  char *out = nullptr;
  ASSERT_EQ(idna_to_unicode_8z8z("a.xn--H\xE3\x8F\x87--ff0b.b", &out, IDNA_ALLOW_UNASSIGNED),
            IDNA_SUCCESS);
  EXPECT_STREQ(out, "a.\xE1\xB5\x94hco.-.b");
  std::free(out);
}

// ToUnicode of a name gives each label only the room of its own code points.  U+3392
// SQUARE MHZ maps to three letters, so this ACE label decodes to more code points than
// it has, and the name keeps the label as it stands; the label alone, given room,
// decodes.
TEST(Instability, ToUnicodeOfANameKeepsALabelThatDecodesLonger) {
  const char *name = "xn--\xE3\x8E\x92\xE3\x8E\x92\xE3\x8E\x92\xE3\x8E\x92\xE3\x8E\x92-ewb";
  char *out = nullptr;
  ASSERT_EQ(idna_to_unicode_8z8z(name, &out, 0), IDNA_SUCCESS);
  EXPECT_STREQ(out, name);
  std::free(out);

  std::uint32_t *label = stringprep_utf8_to_ucs4(name, -1, nullptr);
  std::uint32_t decoded[64];
  std::size_t length = 64;
  const std::size_t label_length = 13;  // "xn--", five U+3392, "-ewb"
  ASSERT_EQ(idna_to_unicode_44i(label, label_length, decoded, &length, 0), IDNA_SUCCESS);
  std::free(label);
  CodePoints expected;
  for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {'m', 'h', 'z'});
  expected.push_back(0xFC);
  EXPECT_EQ(CodePoints(decoded, decoded + length), expected);
}

}  // namespace
