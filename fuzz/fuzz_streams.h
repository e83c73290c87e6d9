// Memory-backed stdio streams for the fuzz targets: a read stream over the
// input and the bytes a writer puts into a stream. Streams returned here are
// the caller's to close.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// A failed invariant stops the run where libFuzzer sees it.
inline void check(bool ok) {
  if (!ok) std::abort();
}

// A read-only stream over `size` bytes; null for no bytes, which fmemopen
// refuses.
inline FILE* openInput(const void* data, size_t size) {
  if (size == 0) return nullptr;
  return fmemopen(const_cast<void*>(data), size, "rb");
}

// The bytes `write(FILE*)` puts into a memory stream.
template <typename Write>
std::string written(Write write) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  check(f != nullptr);
  write(f);
  std::fclose(f);
  std::string out(buf, len);
  std::free(buf);
  return out;
}

}  // namespace fuzz
