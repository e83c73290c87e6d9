// Fuzzes the desktop preference store's reader: the input is the store file.
// A store that loads must save and load again unchanged, plus one new key;
// one that does not must be kept aside by the first save.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_streams.h"
#include "platform/java/desktop_activity.h"

namespace {

using fuzz::check;
using platform::DesktopActivity;

// A plain array: the exit handler runs after static strings are gone.
char gFolder[] = "/tmp/preference_store_fuzz_XXXXXX";

void removeFolder() {
  const std::string store = std::string(gFolder) + "/" + DesktopActivity::kStoreFileName;
  std::remove(store.c_str());
  std::remove((store + DesktopActivity::kBadSuffix).c_str());
  ::rmdir(gFolder);
}

std::string folder() {
  static const bool made = [] {
    check(::mkdtemp(gFolder) != nullptr);
    std::atexit(removeFolder);
    return true;
  }();
  (void)made;
  return gFolder;
}

std::string readAll(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string store = folder() + "/" + DesktopActivity::kStoreFileName;
  const std::string bad = store + DesktopActivity::kBadSuffix;
  std::remove(bad.c_str());
  FILE* f = std::fopen(store.c_str(), "wb");
  check(f != nullptr);
  if (size > 0) check(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);

  DesktopActivity first(folder());
  const bool unreadable = first.storeUnreadable();
  first.getStringPreference("key");
  first.getIntPreference("count");
  first.setIntPreference("fuzz \x01=\n", 7);  // forces a save whatever loaded
  check(!first.storeUnreadable());
  const std::string saved = readAll(store);
  if (unreadable) {
    check(readAll(bad) == std::string(reinterpret_cast<const char*>(data), size));
  }

  DesktopActivity again(folder());
  check(!again.storeUnreadable());
  check(again.getIntPreference("fuzz \x01=\n") == 7);
  again.setIntPreference("fuzz \x01=\n", 7);  // unchanged: no rewrite
  again.beginPreferenceBatch();
  again.setIntPreference("fuzz \x01=\n", 7);
  again.commitPreferenceBatch();
  check(readAll(store) == saved);
  return 0;
}
