// SPDX-License-Identifier: MIT
// The bits of a code point's UTS #46 entry that processing reads from a text's entries
// or'ed instead of testing each code point: each must say what the status and the rules
// say, for every code point, whatever the data version.
#include <gtest/gtest.h>

#include <cstdint>

#include "uts46/idna_mapping.hpp"
#include "uts46/label_criteria.hpp"
#include "uts46/label_rules.hpp"

namespace {

using namespace xnprep::uts46;

TEST(IdnaEntry, TheSummaryBitsAgreeWithTheStatusesAndRules) {
  for (std::uint32_t c = 0; c <= 0x10FFFF; ++c) {
    const IdnaEntry entry = idna_entry(c);
    const std::uint32_t value = entry.value();
    const IdnaStatus status = entry.status();
    // Criterion 7, and U+0000, which no zero-terminated result can carry.
    const bool refused = c == 0 || (status != IdnaStatus::valid && status != IdnaStatus::deviation);
    const bool refused_transitional = c == 0 || status != IdnaStatus::valid;
    ASSERT_EQ((value & refused_bit) != 0, refused) << "U+" << std::hex << c;
    ASSERT_EQ((value & refused_transitional_bit) != 0, refused_transitional)
        << "U+" << std::hex << c;
    // The joiners, whose rules the library knows, are the CONTEXTJ code points.
    const bool joiner = c == zero_width_non_joiner || c == zero_width_joiner;
    ASSERT_EQ((value & joiner_bit) != 0, joiner) << "U+" << std::hex << c;
    ASSERT_EQ(entry.idna2008() == Idna2008Property::contextj, joiner) << "U+" << std::hex << c;
    // ASCII that the STD3 rules refuse within a label; a full stop ends one.
    const bool not_std3 = c < 0x80 && !is_std3_character(c) && c != '.';
    ASSERT_EQ((value & not_std3_bit) != 0, not_std3) << "U+" << std::hex << c;
  }
}

}  // namespace
