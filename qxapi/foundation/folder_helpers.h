// Folder-name helpers of the io namespace: split, trim and test folder paths.
// Stateless free functions on caller-owned texts; those that change a path
// change it in place. Both '/' and '\' count as separators.
#pragma once

#include <string>

namespace qxapi::io {

// Placeholders kept for callers that name them; they hold nothing.
class QX_File {
 public:
  QX_File() {}
  ~QX_File() {}
};

class QX_Dir {
 public:
  QX_Dir() {}
  ~QX_Dir() {}
};

// 1 when `path` names an existing directory, else 0 (also when it cannot be
// examined). The two names give the same answer.
int isDirExist(const std::string& path);
int isDirectory(const std::string& path);

// Creates every missing folder of `path` (either separator), parents first.
// 1 when `path` is a directory afterwards, else 0.
int makeDirectories(const std::string& path);

// 1 when the path is absolute in the sense of isFileAbsolutePath, else 0.
int isAbsoluteDirPath(const std::string& path);

// Removes the last folder name in place: "a/b/c" -> "a/b", "a/b/c/" -> "a/b/",
// "\usr" -> "\". 1 when a separator was found; 0 for an empty path, a lone
// separator (left as it is) or a bare name (which becomes "").
int deleteDirLastDirName(std::string& path);

// Removes everything up to and including the first separator; a path without
// one is left unchanged. Always 1.
int deleteDirFirstDirName(std::string& path);

// Changes nothing; always 1.
int deleteDirDirName(std::string& path, int index);

// The last name of the path, a trailing separator included: "a/b/c/" -> "c/".
std::string getDirDirName(const std::string& path);

}  // namespace qxapi::io
