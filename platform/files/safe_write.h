// Writing files in folders where someone else may have planted things (the
// player's writable folder): no symbolic link is followed, no open blocks on
// a FIFO, only regular files are written, and a file written whole replaces
// the old one by a rename, so a reader sees the old content or the new one.
// Stateless functions and one small writer; each call owns what it opens.
// Failures answer one phrase for the caller's message line.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace platform {

// What stands at `path` when it is not a regular file or nothing: "a link",
// "a FIFO", "a folder", "a device", "a socket"; "" for a regular file or
// nothing (lstat: a link is not followed).
std::string plantedKind(const std::string& path);

// A file written whole under a temporary name beside its path, renamed over
// it by commit(). The destructor removes a temporary that was not committed.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Creates the temporary (exclusively, 0600; a replaced file's own mode is
  // kept). Refused when `path` holds anything but a regular file. The folder
  // must exist.
  bool open(const std::string& path, std::string* why);
  bool write(const void* data, size_t size, std::string* why);
  // Renames the temporary over the path; with `sync`, the data and then the
  // rename are made durable first. Refused, leaving the path as it was, when
  // something other than a regular file appeared there meanwhile.
  bool commit(bool sync, std::string* why);

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
};

// Replaces the file at `path` with `data` through a ReplacingFile. A regular
// file that already holds exactly `data` is left in place (with `sync`, it
// is made durable instead).
bool replaceFile(const std::string& path, const std::string& data, bool sync, std::string* why);

// Makes `folder` + "/" + each segment of `relative` a folder (created 0700
// when missing), refusing any that exists as a link or anything but a
// folder, `folder` itself included. `relative` uses '/' and may be "".
bool makeRealFolders(const std::string& folder, const std::string& relative, std::string* why);

}  // namespace platform
