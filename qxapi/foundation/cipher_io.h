// Internal helpers of the cipher toolkit for its byte records: native
// little-endian int32 words and bounded reads from C files and memory.
// A count read from outside never allocates more than the bytes present.
// Stateless; each call works on the stream or span it is given.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the cipher records are native little-endian int32");

namespace qxapi::certificate::io {

// Entries read at a time from a stream whose size cannot be asked (a pipe),
// so that a count larger than the data fails after reading what is there
// instead of allocating it up front.
constexpr size_t kReadChunkEntries = size_t{1} << 16;

// Bytes between the position of `f` and its end; SIZE_MAX when the stream
// cannot seek. The position is left where it was.
inline size_t remainingBytes(FILE* f) {
  off_t here = ftello(f);
  if (here < 0 || fseeko(f, 0, SEEK_END) != 0) return SIZE_MAX;
  off_t end = ftello(f);
  if (fseeko(f, here, SEEK_SET) != 0) return 0;
  return end > here ? static_cast<size_t>(end - here) : 0;
}

inline bool writeWord(FILE* f, int32_t w) { return std::fwrite(&w, 4, 1, f) == 1; }

template <typename T>
bool writeEntries(FILE* f, const T* p, size_t n) {
  return n == 0 || std::fwrite(p, sizeof(T), n, f) == n;
}

inline bool readWord(FILE* f, int32_t* w) { return std::fread(w, 4, 1, f) == 1; }

// Reads exactly `n` entries into `out` (replacing it); false on a short file,
// found before allocating when the file can tell its size.
template <typename T>
bool readEntries(FILE* f, size_t n, std::vector<T>* out) {
  out->clear();
  if (n > remainingBytes(f) / sizeof(T)) return false;
  size_t done = 0;
  while (done < n) {
    size_t step = n - done < kReadChunkEntries ? n - done : kReadChunkEntries;
    out->resize(done + step);
    if (std::fread(out->data() + done, sizeof(T), step, f) != step) return false;
    done += step;
  }
  return true;
}

// A read cursor over a span of memory that knows how many bytes remain.
struct MemReader {
  const char* p;
  size_t left;

  bool word(int32_t* w) {
    if (left < 4) return false;
    std::memcpy(w, p, 4);
    p += 4;
    left -= 4;
    return true;
  }

  template <typename T>
  bool entries(size_t n, std::vector<T>* out) {
    if (n > left / sizeof(T)) return false;
    out->resize(n);
    if (n) std::memcpy(out->data(), p, n * sizeof(T));
    p += n * sizeof(T);
    left -= n * sizeof(T);
    return true;
  }
};

// A write cursor; the caller sized the memory from getInMemorySize().
struct MemWriter {
  char* p;

  void word(int32_t w) {
    std::memcpy(p, &w, 4);
    p += 4;
  }

  template <typename T>
  void entries(const T* src, size_t n) {
    if (n) std::memcpy(p, src, n * sizeof(T));
    p += n * sizeof(T);
  }
};

}  // namespace qxapi::certificate::io
