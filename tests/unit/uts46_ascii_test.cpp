// SPDX-License-Identifier: MIT
// The ASCII fast path of UTS #46 processing rests on what the data says of ASCII: A-Z
// map to a-z, every other ASCII code point is valid, none is a mark, right-to-left, a
// joiner or changed by NFC.  A new data version that broke this fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/small_buffer.hpp"
#include "unicode/current_unicode.hpp"
#include "uts46/ascii_names.hpp"
#include "uts46/idna_mapping.hpp"
#include "uts46/label_rules.hpp"

namespace {

using namespace xnprep;
using namespace xnprep::uts46;

TEST(Uts46Ascii, TheDataAgreesWithTheAsciiMapping) {
  for (std::uint32_t c = 0; c < 0x80; ++c) {
    const IdnaEntry entry = idna_entry(c);
    const char mapped = map_ascii(static_cast<char>(c));
    if (mapped == static_cast<char>(c)) {
      EXPECT_EQ(entry.status(), IdnaStatus::valid) << "U+" << std::hex << c;
    } else {
      ASSERT_EQ(entry.status(), IdnaStatus::mapped) << "U+" << std::hex << c;
      ASSERT_EQ(entry.mapping().size(), 1u);
      EXPECT_EQ(entry.mapping()[0], static_cast<std::uint32_t>(mapped));
    }
    const current_unicode::CharacterRecord &record = current_unicode::properties(c);
    EXPECT_FALSE(current_unicode::is_mark(record)) << "U+" << std::hex << c;
    EXPECT_EQ(record.flags & (current_unicode::nfc_no_bit | current_unicode::nfc_maybe_bit), 0);
    EXPECT_EQ(record.combining_class, 0);
    const std::uint32_t one[] = {c};
    EXPECT_FALSE(has_right_to_left(one)) << "U+" << std::hex << c;
  }
}

// The fast path maps bytes eight at a time: each ASCII byte, alone and at every place of
// a word, comes out as the table maps it.
TEST(Uts46Ascii, TheFastPathMapsAsTheTable) {
  for (int b = 1; b < 0x80; ++b) {
    if (b == '.') continue;
    for (std::size_t place = 0; place < 9; ++place) {
      std::string name(9, 'q');
      name[place] = static_cast<char>(b);
      std::string out(ascii_room(name.size()), '\0');
      ByteBuffer unicode;
      ErrorSet errors = 0;
      ASSERT_EQ(process_ascii_name(name, 0, Operation::to_unicode, out.data(), unicode, errors),
                AsciiName::processed);
      EXPECT_EQ(out[place], map_ascii(static_cast<char>(b))) << "byte " << b << " at " << place;
      EXPECT_EQ(errors, 0u);
    }
  }
}

}  // namespace
