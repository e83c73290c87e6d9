// Feeds the input bytes as a zip archive file: unpacked by the unpacker into
// a fresh folder of a sandbox with small caps, then loaded by the data
// provider's zip form with the writable path in the same sandbox. Whatever
// the archive holds, nothing may appear outside the two output folders and
// no link may appear anywhere.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/application.h"
#include "content/application_manifest.h"
#include "content/data_provider.h"
#include "content/zip_archive.h"
#include "fuzz/fuzz_streams.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"

namespace fs = std::filesystem;

namespace {

using fuzz::check;

// Small enough that one input cannot fill the disk or stall the run.
void lowerCaps(ZipArchive* archive) {
  archive->maxEntries = 64;
  archive->maxEntryBytes = uint64_t{1} << 20;
  archive->maxTotalBytes = uint64_t{4} << 20;
}

// Made once, removed at exit; never destroyed, so the exit handler can use it.
const fs::path& sandbox() {
  static const fs::path* path = [] {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string templ = (base / "zip_form_fuzz_XXXXXX").string();
    check(mkdtemp(templ.data()) != nullptr);
    return new fs::path(templ);
  }();
  static const bool cleanup = std::atexit([] { fs::remove_all(*path); }) == 0;
  (void)cleanup;
  return *path;
}

// True when `path` lies in `folder` (or is it).
bool within(const fs::path& path, const fs::path& folder) {
  const std::string p = path.string();
  const std::string f = folder.string();
  return p == f || (p.compare(0, f.size(), f) == 0 && p[f.size()] == '/');
}

void checkSandbox(const fs::path& archive, const fs::path& out, const fs::path& writable) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(sandbox(), ec); it != fs::end(it);
       it.increment(ec)) {
    check(!it->is_symlink());
    const fs::path& p = it->path();
    check(p == archive || within(p, out) || within(p, writable));
  }
  check(!ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  const fs::path archive = sandbox() / "input.zip";
  const fs::path out = sandbox() / "out";
  const fs::path writable = sandbox() / "writable";
  FILE* f = std::fopen(archive.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(data, 1, size, f) == size);
  check(std::fclose(f) == 0);

  fs::create_directories(out);
  ZipArchive unpacker;
  lowerCaps(&unpacker);
  unpacker.decompress(archive.string(), out.string());
  checkSandbox(archive, out, writable);

  fs::create_directories(writable);
  engine::FileUtils::getInstance().setWritablePath(writable.string());
  {
    LorvaneEngine::LorvaneDataProvider provider(nullptr);
    lowerCaps(&provider.zipArchive);
    provider.createLocalApplicationInstance(archive.string());
    check(provider.currentApplication != nullptr);
    const std::string& dataPath = provider.currentApplication->manifest->dataPath;
    // W is a folder of its own directly below the writable path.
    check(dataPath.empty() || fs::path(dataPath).parent_path().parent_path() == writable);
  }
  checkSandbox(archive, out, writable);

  fs::remove_all(out);
  fs::remove_all(writable);
  return 0;
}
