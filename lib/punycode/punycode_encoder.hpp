// SPDX-License-Identifier: MIT
// The Punycode encoder's first step (RFC 3492 section 6.3), which every way of finding
// the deltas takes: the basic code points and the delimiter; and, for the methods of
// punycode_methods.hpp, the state of the main loop with the overflow tests of each step.
#ifndef XNPREP_LIB_PUNYCODE_ENCODER_HPP
#define XNPREP_LIB_PUNYCODE_ENCODER_HPP

#include <cstddef>
#include <cstdint>

#include <xnprep/punycode.h>

#include "punycode/bootstring.hpp"

namespace xnprep::bootstring {

// Writes the basic code points of the input at output[out] in order, then the delimiter
// if there were any, and calls visit(c, j) for every code point c it accepts, basic or
// not, at position j.  Each basic code point keeps room for the delimiter behind it, so
// out never exceeds max_out - 1 here and max_out - out cannot wrap.  Sets the number of
// basic code points.
template <typename Visit>
punycode_status write_basic(const u32 *input, u32 length, const unsigned char *case_flags,
                            char *output, std::size_t &out, std::size_t max_out, u32 &basic_count,
                            Visit visit) {
  for (u32 j = 0; j < length; ++j) {
    const u32 c = input[j];
    if (is_basic(c)) {
      if (max_out - out < 2) return PUNYCODE_BIG_OUTPUT;
      output[out++] =
          case_flags != nullptr ? with_case(c, case_flags[j] != 0) : static_cast<char>(c);
    } else if (is_refused(c)) {
      return PUNYCODE_BAD_INPUT;
    }
    visit(c, j);
  }
  basic_count = static_cast<u32>(out);
  if (basic_count > 0) output[out++] = delimiter;
  return PUNYCODE_SUCCESS;
}

class Encoder {
 public:
  Encoder(const unsigned char *case_flags, char *output, std::size_t max_out)
      : case_flags_(case_flags), output_(output), max_out_(max_out) {}

  // Writes the basic code points and the delimiter; see the function of the same name.
  template <typename Visit>
  punycode_status write_basic(const u32 *input, u32 length, Visit visit) {
    const punycode_status status = bootstring::write_basic(input, length, case_flags_, output_,
                                                           out_, max_out_, basic_count_, visit);
    handled_ = basic_count_;
    return status;
  }

  // The bytes written so far.
  std::size_t length() const { return out_; }
  // The code points written so far, basic or by their deltas.
  u32 handled() const { return handled_; }

  // Moves on from the code point value n to m, at least n: each value passed counts once
  // for every code point handled and once for the delimiter's place.  False on overflow.
  bool skip_to(u32 m) {
    if (std::uint64_t{m - n_} * (handled_ + 1) > u32_max - delta_) return false;
    delta_ += (m - n_) * (handled_ + 1);
    n_ = m;
    return true;
  }

  // Counts code points smaller than n passed on the way; false on overflow.
  bool count(u32 smaller) {
    if (smaller > u32_max - delta_) return false;
    delta_ += smaller;
    return true;
  }

  // Writes delta for the code point n at `position` in the input and adapts the bias;
  // false when the output is full.
  bool write_delta(std::size_t position) {
    const bool upper = case_flags_ != nullptr && case_flags_[position] != 0;
    if (!write_integer(delta_, bias_, upper, output_, out_, max_out_)) return false;
    bias_ = adapt(delta_, handled_ + 1, handled_ == basic_count_);
    delta_ = 0;
    ++handled_;
    return true;
  }

  // After the last occurrence of n: on to n + 1.
  void next_value() {
    ++delta_;
    ++n_;
  }

 private:
  const unsigned char *case_flags_;
  char *output_;
  std::size_t max_out_;
  std::size_t out_ = 0;
  u32 basic_count_ = 0, handled_ = 0;
  u32 n_ = initial_n, delta_ = 0, bias_ = initial_bias;
};

}  // namespace xnprep::bootstring

#endif  // XNPREP_LIB_PUNYCODE_ENCODER_HPP
