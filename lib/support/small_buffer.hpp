// SPDX-License-Identifier: MIT
// A growable array that keeps short contents in place and moves to the heap only when
// they outgrow it, so that a label's temporaries cost no allocation.
#ifndef XNPREP_LIB_SMALL_BUFFER_HPP
#define XNPREP_LIB_SMALL_BUFFER_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "support/support.hpp"

namespace xnprep {

template <typename T, std::size_t InPlace>
class SmallBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  SmallBuffer() = default;
  SmallBuffer(const SmallBuffer &) = delete;
  SmallBuffer &operator=(const SmallBuffer &) = delete;

  T *data() noexcept { return data_; }
  const T *data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  T &operator[](std::size_t i) noexcept { return data_[i]; }
  const T &operator[](std::size_t i) const noexcept { return data_[i]; }
  T *begin() noexcept { return data_; }
  T *end() noexcept { return data_ + size_; }
  const T *begin() const noexcept { return data_; }
  const T *end() const noexcept { return data_ + size_; }

  void clear() noexcept { size_ = 0; }

  // Room for `capacity` elements in all; false when memory runs out or the size overflows.
  bool reserve(std::size_t capacity) noexcept {
    if (capacity <= capacity_) return true;
    if (capacity > SIZE_MAX / sizeof(T)) return false;
    std::size_t grown = capacity_ <= SIZE_MAX / sizeof(T) / 2 ? 2 * capacity_ : capacity;
    if (grown < capacity) grown = capacity;
    auto block = static_cast<T *>(std::malloc(grown * sizeof(T)));
    if (block == nullptr) return false;
    std::memcpy(block, data_, size_ * sizeof(T));
    heap_.reset(block);
    data_ = block;
    capacity_ = grown;
    return true;
  }

  // Makes the size n; new elements are left unset.
  bool resize(std::size_t n) noexcept {
    if (!reserve(n)) return false;
    size_ = n;
    return true;
  }

  bool push_back(T value) noexcept {
    if (size_ == capacity_ && (size_ == SIZE_MAX || !reserve(size_ + 1))) return false;
    data_[size_++] = value;
    return true;
  }

  bool append(const T *values, std::size_t count) noexcept {
    if (count > SIZE_MAX - size_ || !reserve(size_ + count)) return false;
    if (count != 0) std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
    return true;
  }

  // For writers that have reserved the room first.
  void push_back_unchecked(T value) noexcept { data_[size_++] = value; }

 private:
  T in_place_[InPlace];
  MallocPtr<T> heap_;
  T *data_ = in_place_;
  std::size_t size_ = 0;
  std::size_t capacity_ = InPlace;
};

// The temporaries of one label or name.
using CodePointBuffer = SmallBuffer<std::uint32_t, 128>;
using ByteBuffer = SmallBuffer<char, 256>;

}  // namespace xnprep

#endif  // XNPREP_LIB_SMALL_BUFFER_HPP
