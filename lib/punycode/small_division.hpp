// SPDX-License-Identifier: MIT
// Division by small divisors through a multiplication, for the Punycode codec, whose
// divisors are small and whose dividends mostly are: a division takes many times longer
// than a multiplication, and the codec divides several times per code point.
#ifndef XNPREP_LIB_SMALL_DIVISION_HPP
#define XNPREP_LIB_SMALL_DIVISION_HPP

#include <array>
#include <cstdint>

namespace xnprep {

inline constexpr std::uint32_t max_small_divisor = 127;

// ceil(2^32 / d) for each small divisor d.
inline constexpr std::array<std::uint64_t, max_small_divisor + 1> small_reciprocals = [] {
  std::array<std::uint64_t, max_small_divisor + 1> reciprocals{};
  for (std::uint64_t d = 1; d <= max_small_divisor; ++d)
    reciprocals[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
  return reciprocals;
}();

// q / d for d >= 1, exactly.  For q < 2^25 and d <= 127, q * ceil(2^32 / d) / 2^32 exceeds
// q / d by less than q / 2^32 < 1 / d, too little to reach the next multiple of 1 / d;
// other operands take the divider.
constexpr std::uint32_t divide_small(std::uint32_t q, std::uint64_t d) {
  if (q < (std::uint32_t{1} << 25) && d <= max_small_divisor)
    return static_cast<std::uint32_t>((q * small_reciprocals[d]) >> 32);
  return static_cast<std::uint32_t>(q / d);
}

}  // namespace xnprep

#endif  // XNPREP_LIB_SMALL_DIVISION_HPP
