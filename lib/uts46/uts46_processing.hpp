// SPDX-License-Identifier: MIT
// UTS #46 processing (section 4): map, normalize, break into labels, convert and validate
// each label, then the checks that need the whole name.  ToASCII and ToUnicode both start
// from its result.
#ifndef XNPREP_LIB_UTS46_PROCESSING_HPP
#define XNPREP_LIB_UTS46_PROCESSING_HPP

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <xnprep/uts46.h>

#include "support/small_buffer.hpp"
#include "unicode/utf8_buffer.hpp"
#include "uts46/label_criteria.hpp"

namespace xnprep::uts46 {

struct ConvertedLabel {
  std::size_t begin, end;  // within ProcessedName::text
  bool ascii;              // whether the text is all ASCII
};

struct ProcessedName {
  // The converted labels joined by U+002E: decoded text for "xn--" labels that decoded,
  // the label as it came for those that did not.
  CodePointBuffer text;
  SmallBuffer<ConvertedLabel, 16> labels;
  ErrorSet errors = 0;
};

// Processes a name in UTF-8 with the options `flags` (XNPREP_UTS46_*): ok, ill_formed when
// the name is not UTF-8, or no_memory.
Utf8Result process(std::string_view name, int flags, ProcessedName &out) noexcept;

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_UTS46_PROCESSING_HPP
