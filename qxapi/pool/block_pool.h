// Per-thread pools of fixed-size blocks for records a program makes by the
// hundred thousand (markup nodes and attributes, the quiz model's pairs,
// questions and answers): a class gives its operator new and delete to
// take<T> and give<T>; small arrays come from takeArray and giveArray. The
// C heap's bookkeeping for as many small blocks costs more than reading
// them. A pool keeps the blocks given back for the next records of that
// size: memory a large tree used stays with the process.
// A block given back on another thread joins that thread's pool.
// Sanitizer builds use the C++ heap, so that use after free stays visible.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace qxapi::pool {

// Blocks of one size, handed out from slabs and kept on a free list when
// given back.
// Slabs start at 64 KiB and double up to 2 MiB. They are mapped by the pool
// and faulted in ahead of use, 256 KiB at a time, so that a large tree does
// not trap into the kernel once per 4 KiB page as it is built. (Huge pages
// were tried: faster when the kernel has them at hand, several times slower
// when it must compact memory first.) Without a mapping they come from the
// heap and fault in as they are used.
template <size_t Size>
class BlockPool {
 public:
  void* take() {
    inUse_ += Size;
    if (free_ != nullptr) {
      FreeBlock* block = free_;
      free_ = block->next;
      return block;
    }
    if (next_ == end_) newSlab();
    if (next_ + Size > readyEnd_) faultInAhead();
    void* block = next_;
    next_ += Size;
    return block;
  }
  void give(void* p) {
    inUse_ -= Size;
    auto* block = static_cast<FreeBlock*>(p);
    block->next = free_;
    free_ = block;
  }
  // Blocks in use less the slabs taken from the heap: what the pool adds to
  // the heap's own count of bytes in use.
  long long beyondHeap() const {
    return static_cast<long long>(inUse_) - static_cast<long long>(heapSlabs_);
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kFirstSlabBytes = size_t{64} << 10;
  static constexpr size_t kLastSlabBytes = size_t{2} << 20;
  static constexpr size_t kFaultInBytes = size_t{256} << 10;
  // Blocks are aligned to 8 bytes, and to 16 where their size is a multiple
  // of 16: slabs start at a page or at the heap's alignment.
  static_assert(Size >= sizeof(FreeBlock) && Size % alignof(FreeBlock) == 0);

  void newSlab() {
    void* slab = mmap(nullptr, slabBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
    const bool mapped = slab != MAP_FAILED;
    if (!mapped) {
      slab = ::operator new(slabBytes_);
      heapSlabs_ += slabBytes_;
    }
    next_ = static_cast<char*>(slab);
    end_ = next_ + slabBytes_ / Size * Size;
    // Heap slabs are not faulted in ahead.
    readyEnd_ = mapped ? next_ : next_ + slabBytes_;
    slabEnd_ = next_ + slabBytes_;
    if (slabBytes_ < kLastSlabBytes) slabBytes_ *= 2;
  }

  // Faults in the next part of a mapped slab with one call; a kernel that
  // cannot leaves the pages to fault one by one.
  void faultInAhead() {
    char* const from = readyEnd_;
    readyEnd_ = std::min(from + kFaultInBytes, slabEnd_);
#if defined(MADV_POPULATE_WRITE)
    madvise(from, static_cast<size_t>(readyEnd_ - from), MADV_POPULATE_WRITE);
#endif
  }

  FreeBlock* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  char* readyEnd_ = nullptr;  // the slab is faulted in up to here
  char* slabEnd_ = nullptr;
  size_t slabBytes_ = kFirstSlabBytes;  // the next slab's size
  size_t inUse_ = 0;      // bytes of blocks handed out on this thread, less those given back
  size_t heapSlabs_ = 0;  // bytes of slabs taken from the heap on this thread
};

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPooled = false;
#else
inline constexpr bool kPooled = true;
#endif
#else
inline constexpr bool kPooled = true;
#endif

// A record's block is its size, which is a multiple of its alignment.
template <class T>
constexpr size_t blockSize() {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  return sizeof(T) < sizeof(void*) ? sizeof(void*) : (sizeof(T) + 7) / 8 * 8;
}

// This thread's pool for blocks of T's size.
template <class T>
BlockPool<blockSize<T>()>& poolOf() {
  static thread_local BlockPool<blockSize<T>()> pool;
  return pool;
}

// Derived types, of another size, use the heap.
template <class T>
void* take(size_t size) {
  return kPooled && size == sizeof(T) ? poolOf<T>().take() : ::operator new(size);
}

template <class T>
void give(void* p, size_t size) {
  if (p == nullptr) return;
  if (kPooled && size == sizeof(T)) {
    poolOf<T>().give(p);
  } else {
    ::operator delete(p);
  }
}

// Bytes of T's blocks in use on this thread less the slabs its pool took
// from the heap: added to the heap's bytes in use, the bytes the records
// hold. For measurements.
template <class T>
long long beyondHeap() {
  return poolOf<T>().beyondHeap();
}

// Arrays of up to kLargestPooledArray bytes (the element lists of tree
// records, mostly a handful of pointers) come from pools of 8-byte steps:
// the C heap would add its own header and round each one up to 32 bytes.
inline constexpr size_t kArrayStep = 8;
inline constexpr size_t kLargestPooledArray = 128;

namespace detail {
template <size_t Bytes>
BlockPool<Bytes>& arrayPool() {
  static thread_local BlockPool<Bytes> pool;
  return pool;
}
template <size_t Bytes>
void* takeArrayOf() {
  return arrayPool<Bytes>().take();
}
template <size_t Bytes>
void giveArrayOf(void* p) {
  arrayPool<Bytes>().give(p);
}
template <size_t Bytes>
long long arrayBeyondHeap() {
  return arrayPool<Bytes>().beyondHeap();
}
inline constexpr size_t kArraySteps = kLargestPooledArray / kArrayStep;
template <size_t... I>
constexpr auto takeTable(std::index_sequence<I...>) {
  return std::array<void* (*)(), sizeof...(I)>{&takeArrayOf<(I + 1) * kArrayStep>...};
}
template <size_t... I>
constexpr auto giveTable(std::index_sequence<I...>) {
  return std::array<void (*)(void*), sizeof...(I)>{&giveArrayOf<(I + 1) * kArrayStep>...};
}
template <size_t... I>
constexpr auto countTable(std::index_sequence<I...>) {
  return std::array<long long (*)(), sizeof...(I)>{&arrayBeyondHeap<(I + 1) * kArrayStep>...};
}
inline bool pooledArray(size_t bytes) { return kPooled && bytes > 0 && bytes <= kLargestPooledArray; }
}  // namespace detail

inline void* takeArray(size_t bytes) {
  if (!detail::pooledArray(bytes)) return ::operator new(bytes);
  static constexpr auto table = detail::takeTable(std::make_index_sequence<detail::kArraySteps>{});
  return table[(bytes - 1) / kArrayStep]();
}

inline void giveArray(void* p, size_t bytes) {
  if (p == nullptr) return;
  if (!detail::pooledArray(bytes)) {
    ::operator delete(p);
    return;
  }
  static constexpr auto table = detail::giveTable(std::make_index_sequence<detail::kArraySteps>{});
  table[(bytes - 1) / kArrayStep](p);
}

// What the array pools add to the heap's count on this thread; for
// measurements.
inline long long arraysBeyondHeap() {
  static constexpr auto table = detail::countTable(std::make_index_sequence<detail::kArraySteps>{});
  long long sum = 0;
  for (auto count : table) sum += count();
  return sum;
}

}  // namespace qxapi::pool
