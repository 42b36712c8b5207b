// The Punycode codec's main loops for long inputs, in O(n log n).  Both count with a
// Fenwick tree (binary indexed tree) of 0s and 1s over positions.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "punycode/bootstring.hpp"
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

  void add(std::size_t position, int value) {
    for (std::size_t p = position + 1; p <= size_; p += p & (~p + 1))
      sums_.get()[p] += static_cast<u32>(value);
  }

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
  std::size_t size_;
  MallocPtr<u32> sums_;
};

}  // namespace

// Within the pass for code point value m, the step-by-step encoder adds one to delta for
// every smaller code point it meets and writes delta at each occurrence of m.  Here the
// occurrences of each value are visited in input order and the smaller code points between
// them are counted in the tree, which marks the positions of the values handled so far.
// A count that would carry delta past 0xFFFFFFFF is the overflow the step-by-step
// encoder finds when delta wraps to 0.
std::optional<punycode_status> encode_deltas_in_bulk(
    const std::uint32_t *input, std::uint32_t length, const unsigned char *case_flags,
    std::uint32_t basic_count, char *output, std::size_t &out, std::size_t max_out) noexcept {
  const u32 pending = length - basic_count;
  auto order = allocate_array<u32>(pending);
  FenwickTree handled_positions(length);
  if (order == nullptr || !handled_positions.allocated()) return std::nullopt;

  // The non-basic positions, by value and then by position.
  u32 *const by_value = order.get();
  for (u32 j = 0, k = 0; j < length; ++j)
    if (!is_basic(input[j])) by_value[k++] = j;
  std::sort(by_value, by_value + pending, [input](u32 a, u32 b) {
    return input[a] < input[b] || (input[a] == input[b] && a < b);
  });
  handled_positions.fill([input](std::size_t p) { return is_basic(input[p]); });

  u32 handled = basic_count;
  u32 n = initial_n, delta = 0, bias = initial_bias;
  for (u32 first = 0; first < pending;) {
    const u32 m = input[by_value[first]];
    u32 last = first;
    while (last < pending && input[by_value[last]] == m) ++last;

    if (m - n > (u32_max - delta) / (handled + 1)) return PUNYCODE_OVERFLOW;
    delta += (m - n) * (handled + 1);
    n = m;
    u32 smaller_before = 0;  // smaller code points before the previous occurrence
    for (u32 k = first; k < last; ++k) {
      const u32 position = by_value[k];
      const u32 smaller = handled_positions.count_below(position);
      if (smaller - smaller_before > u32_max - delta) return PUNYCODE_OVERFLOW;
      delta += smaller - smaller_before;
      smaller_before = smaller;
      const bool upper = case_flags != nullptr && case_flags[position] != 0;
      if (!write_integer(delta, bias, upper, output, out, max_out)) return PUNYCODE_BIG_OUTPUT;
      bias = adapt(delta, handled + 1, handled == basic_count);
      delta = 0;
      ++handled;
    }
    const u32 smaller_after = handled_positions.count_below(length) - smaller_before;
    if (smaller_after > u32_max - delta) return PUNYCODE_OVERFLOW;
    delta += smaller_after;
    for (u32 k = first; k < last; ++k) handled_positions.add(by_value[k], 1);
    ++delta;
    ++n;
    first = last;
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

  std::size_t inserted = 0;
  out = basic_count;
  const punycode_status status =
      decode_insertions(bytes, start, length, out, max_out, [&](u32 n, u32 i, bool upper) {
        values.get()[inserted] = n;
        offsets.get()[inserted] = i;
        uppers.get()[inserted] = upper;
        ++inserted;
      });
  if (status != PUNYCODE_SUCCESS) return status;

  FenwickTree free_positions(out);
  if (!free_positions.allocated()) return std::nullopt;
  free_positions.fill([](std::size_t) { return true; });
  auto taken = allocate_array<unsigned char>(out);
  if (taken == nullptr) return std::nullopt;
  std::fill_n(taken.get(), out, static_cast<unsigned char>(0));

  for (std::size_t t = inserted; t-- > 0;) {
    const std::size_t position = free_positions.find_marked(offsets.get()[t]);
    free_positions.add(position, -1);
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
