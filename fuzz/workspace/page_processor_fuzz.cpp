// Processes one input as a page in a folder that holds an includable page,
// a link out, and lies beside a secret file. The run must end, and its
// result never holds the secret unless the page itself names it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/workspace/page_processor.h"

namespace {

using fuzz::check;

constexpr size_t kMaxInput = 4096;
const char kSecret[] = "TOPSECRET-51c2";

std::filesystem::path& base() {
  static std::filesystem::path p;
  return p;
}

void put(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  namespace fs = std::filesystem;
  base() = fs::temp_directory_path() / ("qx_page_fuzz." + std::to_string(getpid()));
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(base(), ec);
  });
  fs::create_directories(base() / "site" / "sub");
  put(base() / "secret", kSecret);
  put(base() / "site" / "inc.html", "<i><?PHP ECHO 'inc'; ?></i>");
  put(base() / "site" / "sub" / "up.html", "<?PHP INCLUDE('../../secret'); ?>");
  std::error_code ec;
  fs::create_symlink(base() / "secret", base() / "site" / "link", ec);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = base() / "site" / "page.html";
  put(path, page);
  std::string out;
  {
    QX_PhpGarber processor(path.string());
    out = processor.garbe();
  }
  if (page.find("TOPSECRET") == std::string::npos) check(out.find(kSecret) == std::string::npos);
  return 0;
}
