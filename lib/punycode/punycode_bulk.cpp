// SPDX-License-Identifier: MIT
// The Punycode codec's main loops for long inputs, in O(n log n).  Both count with a
// Fenwick tree (binary indexed tree) of 0s and 1s over positions.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "punycode/bootstring.hpp"
#include "punycode/punycode_encoder.hpp"
#include "punycode/punycode_methods.hpp"
#include "support/support.hpp"

namespace xnprep {
namespace {

using namespace bootstring;

template <typename T>
MallocPtr<T> allocate_array(std::size_t count) {
  if (count > SIZE_MAX / sizeof(T)) return nullptr;
  return MallocPtr<T>(static_cast<T *>(std::malloc(count * sizeof(T) + 1)));
}

// Counts of marked positions among 0..size-1.
class FenwickTree {
 public:
  explicit FenwickTree(std::size_t size) : size_(size), sums_(allocate_array<u32>(size + 1)) {}

  bool allocated() const { return sums_ != nullptr; }

  // Starts from marked(p) for every position p, in linear time.
  template <typename Marked>
  void fill(Marked marked) {
    u32 *const sums = sums_.get();
    sums[0] = 0;
    for (std::size_t p = 1; p <= size_; ++p) sums[p] = marked(p - 1) ? 1 : 0;
    for (std::size_t p = 1; p <= size_; ++p) {
      const std::size_t parent = p + (p & (~p + 1));
      if (parent <= size_) sums[parent] += sums[p];
    }
  }

  void mark(std::size_t position) { add(position, 1); }
  void unmark(std::size_t position) { add(position, u32_max); }

  // Marked positions below `end`.
  u32 count_below(std::size_t end) const {
    u32 count = 0;
    for (std::size_t p = end; p > 0; p -= p & (~p + 1)) count += sums_.get()[p];
    return count;
  }

  // The position of the marked one with `rank` marked ones before it; there is one.
  std::size_t find_marked(u32 rank) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 <= size_) step *= 2;
    for (; step > 0; step /= 2) {
      if (position + step <= size_ && sums_.get()[position + step] <= rank) {
        position += step;
        rank -= sums_.get()[position];
      }
    }
    return position;
  }

 private:
  // Adds `value` to the count at `position`, modulo 2^32.
  void add(std::size_t position, u32 value) {
    for (std::size_t p = position + 1; p <= size_; p += p & (~p + 1)) sums_.get()[p] += value;
  }

  std::size_t size_;
  MallocPtr<u32> sums_;
};

}  // namespace

// The step-by-step encoder scans the whole input once per code point value.  Here the
// non-basic code points are sorted once, as keys of code point and position, and the
// smaller code points before a position are counted in a tree that marks the positions
// of the values handled so far.
std::optional<punycode_status> encode_in_bulk(const std::uint32_t *input, std::uint32_t length,
                                              Encoder &encoder) noexcept {
  const u32 pending = length - encoder.handled();
  auto keys = allocate_array<std::uint64_t>(pending);
  FenwickTree handled_positions(length);
  if (keys == nullptr || !handled_positions.allocated()) return std::nullopt;

  for (u32 j = 0, k = 0; j < length; ++j)
    if (!is_basic(input[j])) keys.get()[k++] = std::uint64_t{input[j]} << 32 | j;
  std::sort(keys.get(), keys.get() + pending);
  handled_positions.fill([input](std::size_t p) { return is_basic(input[p]); });

  for (u32 first = 0; first < pending;) {
    const u32 m = static_cast<u32>(keys.get()[first] >> 32);
    if (!encoder.skip_to(m)) return PUNYCODE_OVERFLOW;
    u32 last = first;
    u32 smaller_before = 0;  // smaller code points before the previous occurrence
    for (; last < pending && keys.get()[last] >> 32 == m; ++last) {
      const auto position = static_cast<u32>(keys.get()[last]);
      const u32 smaller = handled_positions.count_below(position);
      if (!encoder.count(smaller - smaller_before)) return PUNYCODE_OVERFLOW;
      smaller_before = smaller;
      if (!encoder.write_delta(position)) return PUNYCODE_BIG_OUTPUT;
    }
    // Cannot overflow: the last write_delta left the delta at 0, and fewer than 2^32 code
    // points are counted.
    if (!encoder.count(handled_positions.count_below(length) - smaller_before))
      return PUNYCODE_OVERFLOW;
    for (; first < last; ++first) handled_positions.mark(static_cast<u32>(keys.get()[first]));
    encoder.next_value();
  }
  return PUNYCODE_SUCCESS;
}

// The step-by-step decoder inserts each code point n at index i among those decoded so
// far.  Here the insertions are only recorded; then, from the last to the first, each
// takes the free final position with i free positions before it (later insertions
// never change the order of earlier code points), and the basic code points fill the
// positions left free, in order.
std::optional<punycode_status> decode_in_bulk(const unsigned char *bytes, std::size_t start,
                                              std::size_t length, std::uint32_t basic_count,
                                              std::uint32_t &out, std::size_t max_out,
                                              std::uint32_t *output,
                                              unsigned char *case_flags) noexcept {
  // Every inserted code point takes at least one digit.
  const std::size_t most = length - start;
  auto values = allocate_array<u32>(most);
  auto offsets = allocate_array<u32>(most);
  auto uppers = allocate_array<unsigned char>(most);
  if (values == nullptr || offsets == nullptr || uppers == nullptr) return std::nullopt;

  // Plain pointers and a count of its own, which the stores of the insertions, of bytes
  // among them, cannot change.
  u32 *const value_of = values.get(), *const offset_of = offsets.get();
  unsigned char *const upper_of = uppers.get();
  u32 count = basic_count;
  const punycode_status status = decode_insertions(
      bytes, start, length, count, max_out,
      [value_of, offset_of, upper_of, basic_count](u32 n, u32 i, bool upper, u32 in_place) {
        const u32 t = in_place - basic_count;
        value_of[t] = n;
        offset_of[t] = i;
        upper_of[t] = upper;
      });
  if (status != PUNYCODE_SUCCESS) return status;
  out = count;
  const std::size_t inserted = count - basic_count;

  FenwickTree free_positions(out);
  if (!free_positions.allocated()) return std::nullopt;
  free_positions.fill([](std::size_t) { return true; });
  auto taken = allocate_array<unsigned char>(out);
  if (taken == nullptr) return std::nullopt;
  std::fill_n(taken.get(), out, static_cast<unsigned char>(0));

  for (std::size_t t = inserted; t-- > 0;) {
    const std::size_t position = free_positions.find_marked(offsets.get()[t]);
    free_positions.unmark(position);
    taken.get()[position] = 1;
    output[position] = values.get()[t];
    if (case_flags != nullptr) case_flags[position] = uppers.get()[t];
  }
  for (std::size_t position = 0, b = 0; position < out; ++position) {
    if (taken.get()[position]) continue;
    output[position] = bytes[b];
    if (case_flags != nullptr) case_flags[position] = is_upper(bytes[b]);
    ++b;
  }
  return PUNYCODE_SUCCESS;
}

}  // namespace xnprep
