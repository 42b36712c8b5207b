// UTS #46 processing (section 4): map, normalize, break into labels, convert and validate
// each label, then the checks that need the whole name.  ToASCII and ToUnicode both start
// from its result.
#ifndef XNPREP_LIB_UTS46_PROCESSING_HPP
#define XNPREP_LIB_UTS46_PROCESSING_HPP

#include <cstddef>
#include <cstdint>
#include <span>

#include <xnprep/uts46.h>

#include "support/small_buffer.hpp"
#include "uts46/label_criteria.hpp"

namespace xnprep::uts46 {

struct ConvertedLabel {
  std::size_t begin, end;  // within ProcessedName::text
};

struct ProcessedName {
  // The converted labels joined by U+002E: decoded text for "xn--" labels that decoded,
  // the label as it came for those that did not.
  CodePointBuffer text;
  SmallBuffer<ConvertedLabel, 16> labels;
  ErrorSet errors = 0;
};

// Processes the code points of a name (none above U+10FFFF) with the options `flags`
// (XNPREP_UTS46_*); false when memory runs out.
bool process(std::span<const std::uint32_t> name, int flags, ProcessedName &out) noexcept;

}  // namespace xnprep::uts46

#endif  // XNPREP_LIB_UTS46_PROCESSING_HPP
