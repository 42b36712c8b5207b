// SPDX-License-Identifier: MIT
// Normalization with the Unicode 3.2.0 data: decomposition, canonical reordering and, for
// the composed forms, composition, producing UCS-4.
#ifndef XNPREP_LIB_NFKC_HPP
#define XNPREP_LIB_NFKC_HPP

#include <sys/types.h>

#include <cstdint>
#include <span>

#include "support/small_buffer.hpp"
#include "unicode/code_point_properties.hpp"

namespace xnprep {

// Bit 1 selects compatibility decomposition, bit 0 composition afterwards.
enum class NormalizationMode {
  nfd = 0,
  nfc = 1,
  nfkd = 2,
  nfkc = 3,
};

// Normalizes RFC 3629 UTF-8 (len < 0: up to the zero byte; a zero byte within len ends it
// as well) into a new zero-terminated UTF-8 string; null when memory runs out.
char *normalize_utf8(const char *str, ssize_t len, NormalizationMode mode) noexcept;

// Normalizes count code points, none of them zero or 0x80000000 and above, into a new
// zero-terminated UCS-4 array; null when memory runs out.
std::uint32_t *normalize_ucs4(std::span<const std::uint32_t> code_points,
                              NormalizationMode mode) noexcept;

// NFKC of code points, none of them zero or 0x80000000 and above, into `out`; false when
// memory runs out.
bool normalize_nfkc(std::span<const std::uint32_t> code_points, CodePointBuffer &out) noexcept;

// Tells, code point by code point, whether NFKC certainly leaves a string as it is: when
// each code point is quiet or self-composed (code_point_properties.hpp), and the marks
// (quiet code points of non-zero class) follow a quiet code point in ascending class
// order, so that canonical reordering moves nothing.  A mark after a self-composed code
// point, whose decomposition may end in marks, is left to NFKC.
class NfkcStability {
 public:
  // Without a branch on the code point: text mixing quiet and self-composed code points
  // (Latin letters with and without diacritics) would make such branches mispredict, and
  // each waits for the lookup.
  void add(const CodePointProperties &p) noexcept {
    const std::uint32_t quiet = (p.flags & nfkc_quiet_bit) != 0;
    const std::uint32_t self_composed = (p.flags & nfkc_self_composed_bit) != 0;
    const std::uint32_t mark_class = p.combining_class;
    unstable_ |= ((quiet | self_composed) ^ 1) |
                 (quiet & (mark_class != 0) & (mark_class < lowest_next_mark_));
    // After a self-composed code point (of class 0), any mark is out of order.
    lowest_next_mark_ = mark_class | (quiet ^ 1) * no_mark;
  }
  bool stable() const noexcept { return unstable_ == 0; }

 private:
  static constexpr std::uint32_t no_mark = 256;
  std::uint32_t lowest_next_mark_ = 0;
  std::uint32_t unstable_ = 0;
};

// Puts the elements in canonical order: each run of characters of non-zero combining class
// is sorted by class, stably; characters of class 0 stay where they are.
void canonical_reorder(std::span<std::uint32_t> elements) noexcept;

// The composite of a and b, Hangul included, or 0 when they do not compose.
std::uint32_t compose_pair(std::uint32_t a, std::uint32_t b) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_NFKC_HPP
