// Helpers shared by the cipher tests: native int32 word images and scratch
// files. Each helper owns what it returns; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace cipher_test {

// Bytes of the given int32 words in native order.
inline std::vector<char> words(std::initializer_list<int32_t> ws) {
  std::vector<char> out(ws.size() * 4);
  size_t i = 0;
  for (int32_t w : ws) std::memcpy(out.data() + 4 * i++, &w, 4);
  return out;
}

inline std::vector<char> concat(std::vector<char> a, const std::vector<char>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Everything in `f` from its start; the position is left at the end.
inline std::vector<char> fileBytes(FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::vector<char> out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  return out;
}

// A temporary file holding `bytes`, positioned at its start.
inline FILE* fileWith(const std::vector<char>& bytes) {
  FILE* f = std::tmpfile();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

// A fresh scratch folder under the build tree, removed with its files.
class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = std::string(QX_BINARY_DIR) + "/cipher_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data()) ? buf.data() : "";
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string file(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace cipher_test
