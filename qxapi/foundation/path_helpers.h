// Path-text helpers of the io namespace: split a path into folder, file name,
// extension and root, test it, and normalise "." and ".." segments. Both '/'
// and '\' count as separators; texts are looked at up to their first NUL.
// Stateless free functions; only backslashPath and slashPath change their
// argument. rebuildPath is not a containment check (see path_guard.h).
#pragma once

#include <cstdint>
#include <string>

namespace qxapi::certificate {
class QX_CertKey;
}

namespace qxapi::io {

// 1 when the path names an existing regular file, else 0.
int isFileExist(const std::string& path);

// 1 when the path begins with a separator or holds a ':' directly followed by
// a separator ("C:\x", "file:/x"); else 0, also for "".
int isFileAbsolutePath(const std::string& path);

// Text after the last separator; the whole text when there is none; "" when
// the path ends with a separator.
std::string getFileFileName(const std::string& path);

// Text up to and including the last separator; "" when there is none.
std::string getFileFolderName(const std::string& path);

// Text after the last '.' (anywhere in the path); the whole text without one.
std::string getFileExtension(const std::string& path);

// 1 when the path names an existing regular file, or when it starts with
// exactly "file:" (case-sensitive); else 0.
int isLocalFilePath(const std::string& path);

// Text up to and including the first ':'; the whole text without one.
std::string getFileRoot(const std::string& path);

// Drops "." segments and lets ".." remove the folder before it; separators
// are kept as written. "x/../y" -> "y", "C:\dir\..\file" -> "C:\file".
std::string rebuildPath(const std::string& path);

// Turn every '/' into '\' (backslashPath) or every '\' into '/' (slashPath)
// in place; return the length of the path.
int64_t backslashPath(std::string& path);
int64_t slashPath(std::string& path);

// Kept for callers that name them: change nothing and return 1.
int deleteFileFirstDirName(std::string& path);
int deleteFileFolderName(std::string& path);
int deleteFileFileName(std::string& path, int index);

// Which kind of path a holder keeps. Only the last two values are in use.
enum PATH_TYPE : int32_t {
  PATH_NONE = 0,
  PATH_FILE = 1,
  PATH_TYPED = 2,
  PATH_DEFAULT = 3,
};

// A path with the key object that guards it. The key is not owned.
struct QX_PathHolder {
  QX_PathHolder() = default;
  explicit QX_PathHolder(PATH_TYPE t) : type(t) {}
  explicit QX_PathHolder(certificate::QX_CertKey* k) : key(k) {}
  QX_PathHolder(certificate::QX_CertKey* k, PATH_TYPE t) : type(t), key(k) {}

  PATH_TYPE type = PATH_DEFAULT;
  std::string path;
  certificate::QX_CertKey* key = nullptr;
};

// Three holders of the same layout, told apart by their use.
struct QX_PathIn : QX_PathHolder {
  using QX_PathHolder::QX_PathHolder;
};
struct QX_PathOut : QX_PathHolder {
  using QX_PathHolder::QX_PathHolder;
};
struct QX_PathPoint : QX_PathHolder {
  using QX_PathHolder::QX_PathHolder;
};

}  // namespace qxapi::io

// The same helpers, except that isFileExist and the file test of
// isLocalFilePath accept any existing entry, a folder too.
namespace qxapi::path {

int isFileExist(const std::string& path);
int isFileAbsolutePath(const std::string& path);
int deleteFileFirstDirName(std::string& path);
int deleteFileFolderName(std::string& path);
int deleteFileFileName(std::string& path, int index);
std::string getFileFileName(const std::string& path);
std::string getFileFolderName(const std::string& path);
std::string getFileExtension(const std::string& path);
int isLocalFilePath(const std::string& path);
std::string getFileRoot(const std::string& path);

}  // namespace qxapi::path
