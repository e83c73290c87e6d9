#include "qxapi/foundation/encodings.h"

#include <utf8.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "qxapi/guard/path_guard.h"

namespace local {
namespace {

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};

}  // namespace

int isValidUtf8File(const char* path) {
  if (path == nullptr) return 0;
  std::unique_ptr<FILE, FileCloser> f(fopen(qxapi::guard::toSystemPath(path).c_str(), "rb"));
  if (!f) return 0;
  std::string bytes;
  char chunk[16 * 1024];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f.get())) > 0) bytes.append(chunk, n);
  if (ferror(f.get())) return 0;
  return utf8::is_valid(bytes.begin(), bytes.end()) ? 1 : 0;
}

std::string UTF8toISO8859_1(const char* data) {
  std::string out;
  if (data == nullptr) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  uint32_t acc = 0;  // unsigned: long runs of continuation bytes just wrap
  int pending = 0;   // continuation bytes the current lead byte still expects
  for (; *p != 0; ++p) {
    const unsigned char c = *p;
    if (c < 0x80) {
      acc = c;
      pending = 0;
    } else if (c <= 0xBF) {
      acc = (acc << 6) | (c & 0x3F);
      if (pending > 0) --pending;
    } else if (c <= 0xDF) {
      acc = c & 0x1F;
      pending = 1;
    } else if (c <= 0xEF) {
      acc = c & 0x0F;
      pending = 2;
    } else {
      acc = c & 0x07;
      pending = 3;
    }
    if (acc > 0xFF || isContinuation(p[1])) continue;
    // A character cut short by the end of the text is dropped.
    if (p[1] == 0 && pending > 0) break;
    out.push_back(static_cast<char>(acc));
  }
  return out;
}

std::string ISO8859_1ToUTF8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace local
