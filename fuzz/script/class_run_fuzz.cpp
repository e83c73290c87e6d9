// Runs fuzzed bytes as a class file through the kernel under a small step
// limit, with the file root on a scratch folder: no crash, hang or leak, and
// nothing written outside the folder (the folder is emptied between runs;
// the class file itself lives in another folder).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "qxapi/script/kernel.h"
#include "qxapi/script/statement.h"

namespace {

struct Folders {
  std::string classes;
  std::string files;
  Folders() {
    char a[] = "/tmp/qx_class_fuzz_src_XXXXXX";
    char b[] = "/tmp/qx_class_fuzz_out_XXXXXX";
    classes = mkdtemp(a);
    files = mkdtemp(b);
  }
};

size_t discard(void*, const std::string& text) { return text.size(); }

// Scripts cannot make folders, so what they write is plain files here.
void emptyFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") unlink((folder + "/" + name).c_str());
  }
  closedir(dir);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folders folders;
  // The interpreter's own messages go to standard output; keep the log clean.
  static FILE* quiet = std::freopen("/dev/null", "w", stdout);
  (void)quiet;
  const std::string path = folders.classes + "/Fuzzed.java";
  FILE* f = std::fopen(path.c_str(), "wb");
  fuzz::check(f != nullptr);
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  {
    QX_KernelCPU kernel;
    kernel.addIncludeCodePath(folders.classes);
    kernel.setFileRoot(folders.files);
    kernel.loadFromPackage("Fuzzed");
    fuzz::check(kernel.getClasses().size() <= 1);
    // A class that does not load says why in one line.
    fuzz::check(kernel.lastError().find('\n') == std::string::npos);
    for (QX_InstructionBlock* block : kernel.getClasses()) {
      block->setOnWriteTextRequest(discard, nullptr);
      runInstructionBlock(block, 300);
    }
  }
  emptyFolder(folders.files);
  return 0;
}
