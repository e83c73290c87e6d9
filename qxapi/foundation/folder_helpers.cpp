#include "qxapi/foundation/folder_helpers.h"

#include <sys/stat.h>

#include "qxapi/foundation/path_helpers.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::io {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

int isDirExist(const std::string& path) {
  struct stat st;
  if (stat(guard::toSystemPath(path.c_str()).c_str(), &st) != 0) return 0;
  return S_ISDIR(st.st_mode) ? 1 : 0;
}

int isDirectory(const std::string& path) { return isDirExist(path); }

int makeDirectories(const std::string& path) {
  if (isDirExist(path)) return 1;
  const std::string sys = guard::toSystemPath(path);
  for (size_t i = 1; i <= sys.size(); ++i) {
    if (i < sys.size() && sys[i] != '/') continue;
    if (sys[i - 1] == '/') continue;
    const std::string part = sys.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && !isDirExist(part)) return 0;
  }
  return isDirExist(path);
}

int isAbsoluteDirPath(const std::string& path) { return isFileAbsolutePath(path); }

int deleteDirLastDirName(std::string& path) {
  if (path.empty()) return 0;
  const bool trailing = isSeparator(path.back());
  if (trailing && path.size() == 1) return 0;
  size_t i = trailing ? path.size() - 2 : path.size() - 1;
  for (;;) {
    if (isSeparator(path[i])) {
      if (i == 0 && !trailing) {
        path.resize(1);  // "\usr" keeps its root separator
      } else {
        path.resize(trailing ? i + 1 : i);
      }
      return 1;
    }
    if (i == 0) break;
    --i;
  }
  path.clear();
  return 0;
}

int deleteDirFirstDirName(std::string& path) {
  for (size_t i = 0; i < path.size(); ++i) {
    if (isSeparator(path[i])) {
      path.erase(0, i + 1);
      break;
    }
  }
  return 1;
}

int deleteDirDirName(std::string&, int) { return 1; }

std::string getDirDirName(const std::string& path) {
  const size_t n = path.size();
  if (n == 0) return "";
  size_t i = (n > 1 && isSeparator(path[n - 1])) ? n - 2 : n - 1;
  for (;;) {
    if (isSeparator(path[i])) return path.substr(i + 1);
    if (i == 0) return path;
    --i;
  }
}

}  // namespace qxapi::io
