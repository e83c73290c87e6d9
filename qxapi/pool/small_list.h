// A vector of plain values (pointers, mostly) for records a program keeps
// by the hundred thousand: 16 bytes instead of a std::vector's 24, its array
// from the array pools (block_pool.h). The list owns its array, not what
// the values point to. Iterators are pointers and are invalidated as a
// std::vector's are.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "qxapi/pool/block_pool.h"

namespace qxapi::pool {

// Invariants: size_ never exceeds capacity_, and items_ is null exactly while capacity_ is 0. The
// capacity must stay the exact element count the array was taken with, because giveArray picks the
// pool from the byte count: five 8-byte pointers are 40 bytes and must go back as 40.
template <class T>
class SmallList {
  // Elements are moved with memcpy and memmove and no destructor is run, hence trivially copyable;
  // the array pools promise no more than 8-byte alignment.
  static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= kArrayStep);

 public:
  using value_type = T;
  using size_type = size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  SmallList() = default;
  SmallList(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  // The iterator_category condition removes this overload for plain numbers, so a pair of integers
  // is not mistaken for a range.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  SmallList(It first, It last) {
    assign(first, last);
  }
  SmallList(const SmallList& other) { assign(other.begin(), other.end()); }
  // Swaps with the empty state set by the member defaults, which leaves the other list empty and
  // usable.
  SmallList(SmallList&& other) noexcept { swap(other); }
  SmallList& operator=(const SmallList& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  // Going through a temporary lets the old array be freed when taken is destroyed, and a list
  // moved onto itself keeps its values.
  SmallList& operator=(SmallList&& other) noexcept {
    SmallList taken(std::move(other));
    swap(taken);
    return *this;
  }
  ~SmallList() { release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return items_; }
  const T* data() const { return items_; }

  // An empty list that has no array yet gives null for both begin and end, which still compare
  // equal.
  iterator begin() { return items_; }
  iterator end() { return items_ + size_; }
  const_iterator begin() const { return items_; }
  const_iterator end() const { return items_ + size_; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T& at(size_t i) { return i < size_ ? items_[i] : outOfRange(); }
  const T& at(size_t i) const { return i < size_ ? items_[i] : outOfRange(); }
  // As with operator[], nothing is checked here or in back(): the list must not be empty.
  T& front() { return items_[0]; }
  const T& front() const { return items_[0]; }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }

  // The value is taken by copy, so pushing an element of this same list stays correct when regrow
  // frees the old array.
  void push_back(T value) {
    if (size_ == capacity_) regrow(grownCapacity(size_ + 1));
    items_[size_++] = value;
  }
  // Needs a non-empty list, since the unsigned size_ would wrap below 0.
  void pop_back() { --size_; }
  // Keeps the array and its capacity for reuse; only the destructor's release gives it back
  // without a replacement.
  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > capacity_) regrow(checked(n));
  }
  // Shrinking only lowers size_. From size 2, resize(5, v) writes v to slots 2, 3 and 4.
  void resize(size_t n, T value = T()) {
    reserve(n);
    for (size_t i = size_; i < n; ++i) items_[i] = value;
    size_ = static_cast<uint32_t>(n);
  }
  void swap(SmallList& other) noexcept {
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  // Builds the new content in a separate list and swaps at the end, so the range may point into
  // this list, and an exception while copying leaves the old content in place.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  void assign(It first, It last) {
    SmallList fresh;
    fresh.insert(fresh.end(), first, last);
    swap(fresh);
  }

  iterator insert(const_iterator pos, T value) {
    // Kept as an index because the array may be replaced, after which pos would dangle.
    const size_t at = static_cast<size_t>(pos - items_);
    // A full list takes the range overload, which grows it. The value is a local copy, so its
    // address stays valid throughout.
    if (size_ == capacity_) return insert(pos, &value, &value + 1);
    std::memmove(items_ + at + 1, items_ + at, (size_ - at) * sizeof(T));
    items_[at] = value;
    ++size_;
    return items_ + at;
  }
  // Values may come from this list itself.
  template <class It, class = typename std::iterator_traits<It>::iterator_category>
  iterator insert(const_iterator pos, It first, It last) {
    const size_t at = static_cast<size_t>(pos - items_);
    // Input iterators can be read just once, but the code below needs the count before it copies,
    // so they are first collected in a vector.
    if constexpr (!std::is_base_of_v<std::forward_iterator_tag,
                                     typename std::iterator_traits<It>::iterator_category>) {
      // One pass only: gather first.
      const std::vector<T> values(first, last);
      return insert(pos, values.begin(), values.end());
    } else {
      const size_t n = static_cast<size_t>(std::distance(first, last));
      if (n == 0) return items_ + at;
      const size_t total = size_ + n;
      // Even with room to spare, an insertion before the end goes to a new array of the same
      // capacity, because shifting the tail could overwrite values still to be read.
      if (total > capacity_ || at != size_) {
        // A new array: the old one, and any values read from it, stay
        // whole until the copy is done.
        const size_t room = total > capacity_ ? grownCapacity(total) : capacity_;
        T* fresh = static_cast<T*>(takeArray(room * sizeof(T)));
        copyBytes(fresh, items_, at);
        std::copy(first, last, fresh + at);
        copyBytes(fresh + at + n, items_ + at, size_ - at);
        giveArray(items_, capacity_ * sizeof(T));
        items_ = fresh;
        capacity_ = static_cast<uint32_t>(room);
      } else {
        // After the end: nothing the values are read from is overwritten.
        for (T* out = items_ + at; first != last; ++first) *out++ = *first;
      }
      size_ = static_cast<uint32_t>(total);
      return items_ + at;
    }
  }

  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    const size_t at = static_cast<size_t>(first - items_);
    const size_t n = static_cast<size_t>(last - first);
    // Skips the empty range, for which a list without an array would pass null to memmove.
    if (n > 0) {
      std::memmove(items_ + at, items_ + at + n, (size_ - at - n) * sizeof(T));
      size_ -= static_cast<uint32_t>(n);
    }
    return items_ + at;
  }

  friend bool operator==(const SmallList& a, const SmallList& b) {
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
  }
  friend bool operator!=(const SmallList& a, const SmallList& b) { return !(a == b); }

 private:
  static constexpr size_t kMaxSize = UINT32_MAX;

  [[noreturn]] static T& outOfRange() { throw std::out_of_range("SmallList::at"); }
  static size_t checked(size_t n) {
    if (n > kMaxSize) throw std::length_error("SmallList too long");
    return n;
  }
  // Doubles, or takes the needed count if larger: a full list of 4 grows to 8 for one more
  // element, but to 10 for six more. Near the 32-bit limit doubling stops at kMaxSize, and a need
  // beyond it throws.
  size_t grownCapacity(size_t needed) const {
    checked(needed);
    const size_t doubled = capacity_ > kMaxSize / 2 ? kMaxSize : size_t{capacity_} * 2;
    return std::max(needed, doubled);
  }
  static void copyBytes(T* to, const T* from, size_t n) {
    // memcpy must not get null pointers even for zero bytes, and items_ is null before the first
    // allocation.
    if (n > 0) std::memcpy(to, from, n * sizeof(T));
  }
  void regrow(size_t room) {
    // The allocation comes first, so if it throws the list is unchanged.
    T* fresh = static_cast<T*>(takeArray(room * sizeof(T)));
    copyBytes(fresh, items_, size_);
    giveArray(items_, capacity_ * sizeof(T));
    items_ = fresh;
    capacity_ = static_cast<uint32_t>(room);
  }
  void release() {
    giveArray(items_, capacity_ * sizeof(T));
    items_ = nullptr;
    size_ = capacity_ = 0;
  }

  T* items_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace qxapi::pool
