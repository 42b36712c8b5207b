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

// Normalizes well-formed UTF-8 (len < 0: up to the zero byte; a zero byte within len ends
// it as well) into a new zero-terminated UCS-4 array; null when memory runs out.
std::uint32_t *normalize_utf8_to_ucs4(const char *str, ssize_t len,
                                      NormalizationMode mode) noexcept;

// As normalize_utf8_to_ucs4, with the result converted to a new zero-terminated UTF-8
// string.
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
  void add(const CodePointProperties &p) noexcept {
    if ((p.flags & nfkc_quiet_bit) != 0) {
      if (p.combining_class != 0 && p.combining_class < lowest_next_mark_) stable_ = false;
      lowest_next_mark_ = p.combining_class;
    } else if ((p.flags & nfkc_self_composed_bit) != 0) {
      lowest_next_mark_ = no_mark;
    } else {
      stable_ = false;
    }
  }
  bool stable() const noexcept { return stable_; }

 private:
  static constexpr int no_mark = 256;
  int lowest_next_mark_ = 0;
  bool stable_ = true;
};

// Puts the elements in canonical order: each run of characters of non-zero combining class
// is sorted by class, stably; characters of class 0 stay where they are.
void canonical_reorder(std::span<std::uint32_t> elements) noexcept;

// The composite of a and b, Hangul included, or 0 when they do not compose.
std::uint32_t compose_pair(std::uint32_t a, std::uint32_t b) noexcept;

}  // namespace xnprep

#endif  // XNPREP_LIB_NFKC_HPP
