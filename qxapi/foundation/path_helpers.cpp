#include "qxapi/foundation/path_helpers.h"

#include <sys/stat.h>

#include <string_view>

#include "qxapi/foundation/folder_helpers.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::io {
namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The path as the C library would see it: up to its first NUL.
std::string_view text(const std::string& path) { return std::string_view(path.c_str()); }

size_t lastSeparator(std::string_view p) { return p.find_last_of("/\\"); }

// 1 for a regular file (or any entry when `anyEntry`), else 0.
int entryExists(const std::string& path, bool anyEntry) {
  struct stat st;
  if (stat(guard::toSystemPath(text(path)).c_str(), &st) != 0) return 0;
  return (anyEntry || S_ISREG(st.st_mode)) ? 1 : 0;
}

bool hasFileScheme(std::string_view p) {
  size_t colon = p.find(':');
  return colon != std::string_view::npos && p.substr(0, colon + 1) == "file:";
}

int64_t replaceAll(std::string& path, char from, char to) {
  const size_t n = text(path).size();
  for (size_t i = 0; i < n; ++i) {
    if (path[i] == from) path[i] = to;
  }
  return static_cast<int64_t>(n);
}

}  // namespace

int isFileExist(const std::string& path) { return entryExists(path, false); }

int isFileAbsolutePath(const std::string& path) {
  std::string_view p = text(path);
  if (p.empty()) return 0;
  if (isSeparator(p[0])) return 1;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    if (p[i] == ':' && isSeparator(p[i + 1])) return 1;
  }
  return 0;
}

std::string getFileFileName(const std::string& path) {
  std::string_view p = text(path);
  size_t sep = lastSeparator(p);
  return std::string(sep == std::string_view::npos ? p : p.substr(sep + 1));
}

std::string getFileFolderName(const std::string& path) {
  std::string_view p = text(path);
  size_t sep = lastSeparator(p);
  return sep == std::string_view::npos ? std::string() : std::string(p.substr(0, sep + 1));
}

std::string getFileExtension(const std::string& path) {
  std::string_view p = text(path);
  size_t dot = p.rfind('.');
  return std::string(dot == std::string_view::npos ? p : p.substr(dot + 1));
}

int isLocalFilePath(const std::string& path) {
  if (entryExists(path, false)) return 1;
  return hasFileScheme(text(path)) ? 1 : 0;
}

std::string getFileRoot(const std::string& path) {
  std::string_view p = text(path);
  size_t colon = p.find(':');
  return std::string(colon == std::string_view::npos ? p : p.substr(0, colon + 1));
}

std::string rebuildPath(const std::string& path) {
  std::string_view p = text(path);
  size_t pos = 0;
  while (pos < p.size() && !isSeparator(p[pos])) ++pos;
  std::string result(p.substr(0, pos));
  while (pos < p.size()) {
    size_t end = pos + 1;
    while (end < p.size() && !isSeparator(p[end])) ++end;
    std::string_view segment = p.substr(pos + 1, end - pos - 1);
    if (segment == "..") {
      deleteDirLastDirName(result);
    } else if (segment != ".") {
      result.append(p.substr(pos, end - pos));
    }
    pos = end;
  }
  if (!result.empty() && result.size() <= 2 && isSeparator(result[0])) result.erase(0, 1);
  return result;
}

int64_t backslashPath(std::string& path) { return replaceAll(path, '/', '\\'); }

int64_t slashPath(std::string& path) { return replaceAll(path, '\\', '/'); }

int deleteFileFirstDirName(std::string&) { return 1; }
int deleteFileFolderName(std::string&) { return 1; }
int deleteFileFileName(std::string&, int) { return 1; }

}  // namespace qxapi::io

namespace qxapi::path {

int isFileExist(const std::string& path) {
  struct stat st;
  return stat(guard::toSystemPath(std::string_view(path.c_str())).c_str(), &st) == 0 ? 1 : 0;
}

int isFileAbsolutePath(const std::string& path) { return io::isFileAbsolutePath(path); }
int deleteFileFirstDirName(std::string& path) { return io::deleteFileFirstDirName(path); }
int deleteFileFolderName(std::string& path) { return io::deleteFileFolderName(path); }
int deleteFileFileName(std::string& path, int index) { return io::deleteFileFileName(path, index); }
std::string getFileFileName(const std::string& path) { return io::getFileFileName(path); }
std::string getFileFolderName(const std::string& path) { return io::getFileFolderName(path); }
std::string getFileExtension(const std::string& path) { return io::getFileExtension(path); }

int isLocalFilePath(const std::string& path) {
  if (isFileExist(path)) return 1;
  std::string_view p(path.c_str());
  size_t colon = p.find(':');
  return colon != std::string_view::npos && p.substr(0, colon + 1) == "file:" ? 1 : 0;
}

std::string getFileRoot(const std::string& path) { return io::getFileRoot(path); }

}  // namespace qxapi::path
