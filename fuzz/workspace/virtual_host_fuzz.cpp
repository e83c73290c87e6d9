// Answers one input as a request path over a virtual host root that sits
// beside a secret file, a sibling folder holding a secret, and links out of
// the root. No answer may ever hold the secret.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/workspace/virtual_server.h"

namespace {

using fuzz::check;

constexpr size_t kMaxInput = 4096;
const char kSecret[] = "TOPSECRET-7f3a";

void put(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  static const fs::path base =
      fs::temp_directory_path() / ("qx_vhost_fuzz." + std::to_string(getpid()));
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
  });
  const fs::path root = base / "pf" / "kelpo" / "Virtualhost";
  fs::create_directories(root / "site" / "sub");
  fs::create_directories(base / "pf" / "kelpo" / "VirtualhostX");
  put(base / "secret", kSecret);
  put(base / "pf" / "kelpo" / "secret", kSecret);
  put(base / "pf" / "kelpo" / "VirtualhostX" / "index.html", kSecret);
  put(root / "site" / "index.html", "<p>site</p>");
  put(root / "site" / "sub" / "page.txt", "page");
  std::error_code ec;
  fs::create_symlink(base / "secret", root / "site" / "out", ec);
  fs::create_directory_symlink(base, root / "up", ec);
  fs::create_directory_symlink(base / "pf" / "kelpo" / "VirtualhostX", root / "sib", ec);
  setenv("ProgramFiles", (base / "pf").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string path(reinterpret_cast<const char*>(data), size);
  // A Not Found page repeats the request path; a path naming the secret
  // proves nothing.
  if (path.find("TOPSECRET") != std::string::npos) return 0;
  qxapi::server::QX_VirtualServer host;
  for (const char* scheme : {"HTTP:", "http:"}) {
    std::unique_ptr<std::string> page = host.request(scheme + path, nullptr);
    if (page) check(page->find(kSecret) == std::string::npos);
  }
  check(host.readVirtualFile(path).find(kSecret) == std::string::npos);
  return 0;
}
