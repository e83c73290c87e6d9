#include "qxapi/workspace/workspace_files.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "qxapi/foundation/markup_node.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::workspace::detail {

namespace {

// Names tried for a temporary before a save gives up.
constexpr int kTemporaryAttempts = 16;

}  // namespace

FILE* openRegularFile(const std::string& path) {
  const int fd = open(guard::toSystemPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  if (f == nullptr) close(fd);
  return f;
}

bool saveWhole(const std::string& path, const std::function<bool(FILE*)>& write,
               FileAccess access) {
  const std::string target = guard::toSystemPath(path);
  if (target.empty() || target.back() == '/') return false;
  struct stat old;
  const bool replacing = lstat(target.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return false;
  const mode_t mode = access == FileAccess::kPrivate ? 0600 : 0666;
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kTemporaryAttempts; ++attempt) {
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    temporary = target + ".tmp" + std::to_string(getpid()) + "." +
                std::to_string(counter.fetch_add(1)) + "." + std::to_string(tick & 0xFFFFF);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = !replacing || access == FileAccess::kPrivate || fchmod(fd, old.st_mode & 07777) == 0;
  FILE* f = ok ? fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  ok = write(f) && fflush(f) == 0 && !ferror(f) && fsync(fileno(f)) == 0;
  if (fclose(f) != 0) ok = false;
  if (ok) ok = rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

bool saveTableFile(const std::string& path, const io::QX_Arch& table) {
  return saveWhole(path, [&table](FILE* f) { return table.exportData(f) == 1; });
}

bool loadTableFile(const std::string& path, io::QX_Arch& table) {
  FILE* f = openRegularFile(path);
  if (f == nullptr) {
    if (errno != ENOENT) return false;
    table = io::QX_Arch();
    return true;
  }
  const bool ok = table.loadData(f) == 1 && !ferror(f);
  fclose(f);
  return ok;
}

bool writeInt32(FILE* file, int32_t v) { return fwrite(&v, sizeof v, 1, file) == 1; }

bool readInt32(FILE* file, int32_t* v) { return fread(v, sizeof *v, 1, file) == 1; }

bool hasParentSegment(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

std::string realPathOf(const std::string& path) {
  char buf[PATH_MAX];
  if (realpath(guard::toSystemPath(path).c_str(), buf) == nullptr) return std::string();
  return buf;
}

bool isUnderFolder(const std::string& real, const std::string& root) {
  if (real.empty() || root.empty()) return false;
  if (real == root) return true;
  return real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
         (root == "/" || real[root.size()] == '/');
}

std::string extensionName(const QX_Node* rule) {
  static const char* const kIdentity[] = {"name", "lang", "target-platform", "target-age"};
  std::string n = rule->getAttribute(kIdentity[0], false);
  for (int i = 1; i < 4; ++i) n += "_" + rule->getAttribute(kIdentity[i], false);
  return guard::isSafeId(n) ? n : std::string();
}

}  // namespace qxapi::workspace::detail
