// Two instabilities of the IDNA2003 algorithms themselves, found by fuzzing and kept as
// they are: the library computes exactly what Unicode 3.2 normalization and RFC 3490
// prescribe.  The fuzz targets leave these classes out of their idempotence properties.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <xnprep/xnprep.h>

namespace {

using CodePoints = std::vector<std::uint32_t>;

CodePoints nfkc(const CodePoints &input) {
  std::uint32_t *out =
      stringprep_ucs4_nfkc_normalize(input.data(), static_cast<ssize_t>(input.size()));
  CodePoints result;
  for (const std::uint32_t *p = out; *p != 0; ++p) result.push_back(*p);
  std::free(out);
  return result;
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

}  // namespace
