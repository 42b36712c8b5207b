// SPDX-License-Identifier: MIT
// The one-pass decoder and encoder of the small buffers against the library's whole-string
// conversions, on random bytes biased towards the edges of every UTF-8 form.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <xnprep/stringprep.h>

#include "unicode/utf8.hpp"
#include "unicode/utf8_buffer.hpp"

namespace {

// Each round builds up to four pieces of random bytes, edge bytes or whole and truncated
// sequences. The buffer decoder must report success exactly when utf8_find_invalid finds nothing.
// Well-formed text must decode to the code points of stringprep_utf8_to_ucs4 and re-encode to the
// original bytes.
TEST(Utf8Buffer, DecodesExactlyTheWellFormedText) {
  std::mt19937 random(3629);
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0,
                                 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0,
                                 0xF1, 0xF3, 0xF4, 0xF5, 0xF8, 0xFC, 0xFE, 0xFF};
  // The first and last sequence of each form and range, and their neighbours outside it.
  const std::string sequences[] = {"\x7F",
                                   "\xC2\x80",
                                   "\xDF\xBF",
                                   "\xC1\xBF",
                                   "\xE0\xA0\x80",
                                   "\xE0\x9F\xBF",
                                   "\xED\x9F\xBF",
                                   "\xED\xA0\x80",
                                   "\xEE\x80\x80",
                                   "\xEF\xBF\xBF",
                                   "\xF0\x90\x80\x80",
                                   "\xF0\x8F\xBF\xBF",
                                   "\xF4\x8F\xBF\xBF",
                                   "\xF4\x90\x80\x80",
                                   "\xF3\xBF\xBF\xBF",
                                   "\xF5\x80\x80\x80",
                                   "\xF8\x88\x80\x80\x80"};
  for (int round = 0; round < 200000; ++round) {
    std::string text;
    // Zero pieces give an empty text, which must decode and re-encode to nothing.
    for (std::size_t n = std::uniform_int_distribution<std::size_t>(0, 4)(random); n > 0; --n) {
      switch (std::uniform_int_distribution<unsigned>(0, 3)(random)) {
        case 0:
          // Bytes start at 1, so the text never holds a zero byte. The whole-string conversion
          // below is given -1 rather than the size.
          text += static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
          break;
        case 1:
          // Index 0 is skipped for the same reason: edges[0] is the zero byte.
          text += static_cast<char>(edges[1 + random() % (std::size(edges) - 1)]);
          break;
        default: {
          // A whole sequence, or one cut short.
          const std::string &sequence = sequences[random() % std::size(sequences)];
          // A quarter of the time the last byte is dropped. The truncated sequence may then be
          // followed by the next piece and must still be judged as the validator judges it.
          text += random() % 4 == 0 ? sequence.substr(0, sequence.size() - 1) : sequence;
        }
      }
    }
    xnprep::CodePointBuffer decoded;
    const bool well_formed = xnprep::utf8_find_invalid(text.data(), text.size()) == nullptr;
    ASSERT_EQ(xnprep::append_decoded(text, decoded) == xnprep::Utf8Result::ok, well_formed)
        << round;
    if (!well_formed) continue;
    std::size_t count = 0;
    // On return, count holds the number of code points the library produced.
    std::uint32_t *expected = stringprep_utf8_to_ucs4(text.data(), -1, &count);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(std::vector<std::uint32_t>(decoded.begin(), decoded.end()),
              std::vector<std::uint32_t>(expected, expected + count));
    std::free(expected);
    xnprep::ByteBuffer encoded;
    // Encoding the decoded code points must rebuild the input byte for byte.
    ASSERT_TRUE(xnprep::append_encoded({decoded.data(), decoded.size()}, encoded));
    ASSERT_EQ(std::string(encoded.data(), encoded.size()), text);
  }
}

}  // namespace
