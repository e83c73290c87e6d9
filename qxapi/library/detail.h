// Helpers shared by the package sources: number texts read the way atoi and
// atol read them (leading blanks, a sign, digits; 0 for no number) but held
// at the type's limits instead of overflowing, saturating sums, and native
// little-endian words on C files, positioned reads. Stateless.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qxapi::library::detail {

inline int64_t textToInt64(const std::string& text) {
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, 10);  // already held at the limits
  return static_cast<int64_t>(v);
}

inline int textToInt(const std::string& text) {
  int64_t v = textToInt64(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// a + b held at the int64 limits: stored totals come from files.
inline int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

inline bool writeInt32(FILE* f, int32_t v) { return std::fwrite(&v, 4, 1, f) == 1; }
inline bool writeInt64(FILE* f, int64_t v) { return std::fwrite(&v, 8, 1, f) == 1; }
inline bool readInt32(FILE* f, int32_t* v) { return std::fread(v, 4, 1, f) == 1; }
inline bool readInt64(FILE* f, int64_t* v) { return std::fread(v, 8, 1, f) == 1; }

// `n` bytes at `offset` without moving the stream: one pread on its
// descriptor (the caller has no unflushed writes), or a seek and read for a
// stream without one.
inline bool readAt(FILE* f, void* out, size_t n, int64_t offset) {
  const int fd = fileno(f);
  if (fd >= 0) return ::pread(fd, out, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
  return fseeko(f, offset, SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

}  // namespace qxapi::library::detail
