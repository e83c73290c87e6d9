// Scratch files for the record tests: a temporary FILE holding given bytes,
// and everything a FILE holds. The caller closes what it is handed.
#pragma once

#include <cstdio>
#include <string>

namespace file_test {

// A temporary file holding `bytes`, positioned at its start.
inline FILE* fileWith(const std::string& bytes) {
  FILE* f = std::tmpfile();
  if (f != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
  }
  return f;
}

// Everything in `f`, from its start.
inline std::string contents(FILE* f) {
  std::rewind(f);
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

}  // namespace file_test
