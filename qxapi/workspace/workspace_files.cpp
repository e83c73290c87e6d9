#include "qxapi/workspace/workspace_files.h"

#include <limits.h>
#include <stdlib.h>

#include <cerrno>

#include "qxapi/guard/path_guard.h"

namespace qxapi::workspace::detail {

bool loadTableFile(const std::string& path, io::QX_Arch& table) {
  FILE* f = fopen(guard::toSystemPath(path).c_str(), "rb");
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

}  // namespace qxapi::workspace::detail
