// Converts one input as a workspace address, in both families, before and
// after keyword expansion. An accepted conversion starts with
// "/<drive>/<area>/", then the user folder for Protected and Private in the
// folder-text family, and holds no ".." segment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/workspace/address.h"
#include "qxapi/workspace/path_keywords.h"

namespace {

using fuzz::check;

constexpr size_t kMaxInput = 4096;

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasParentSegment(const std::string& s) {
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = start;
    while (end < s.size() && !isSeparator(s[end])) ++end;
    if (end - start == 2 && s.compare(start, 2, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

void checkConversion(const std::string& address, const std::string* folder) {
  std::string out = "x";
  const int r = folder == nullptr ? convertDirent(nullptr, address, out)
                                  : convertDirent(*folder, address, out);
  if (r != 1) {
    check(r == 0 && out.empty());
    return;
  }
  check(out.size() >= 3 && out[0] == '/' && out[2] == '/' && out[1] == address[0]);
  std::string area;
  for (const char* a : {"Public/", "Protected/", "Private/"}) {
    if (out.compare(3, std::string(a).size(), a) == 0) area = a;
  }
  check(!area.empty());
  if (folder != nullptr && area != "Public/") {
    check(out.compare(3 + area.size(), folder->size(), *folder) == 0);
  }
  check(!hasParentSegment(out));
  check(out.find('\0') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ProgramFiles", "C:\\Public", 1);
  setenv("CommonProgramFiles", "C:\\Private\\..\\..", 1);
  setenv("TEMP", "C:\\Protected", 1);
  // Nothing here touches the file system; keep it that way should it change.
  setenv("QX_ADDRESS_ROOT", "/nonexistent-qx-fuzz-root", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  // Bytes before the first 0x01 are the folder text, the rest the address.
  const size_t split = input.find('\x01');
  const std::string folder = split == std::string::npos ? "U1" : input.substr(0, split);
  const std::string address = split == std::string::npos ? input : input.substr(split + 1);
  for (const std::string& a : {address, qxapi::io::extractPath(address)}) {
    checkConversion(a, nullptr);
    checkConversion(a, &folder);
  }
  return 0;
}
