#include "platform/files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::string failed(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename in `folder` durable; failing here loses nothing written.
void syncFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// True when `path` is a regular file that holds exactly `data` (a link is
// not followed, a FIFO not waited on), made durable first with `sync`.
bool holdsAlready(const std::string& path, const std::string& data, bool sync) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) == data.size();
  // One byte more than expected is asked for, so a file that grew shows.
  std::string held(data.size() + 1, '\0');
  size_t got = 0;
  while (same && got < held.size()) {
    const ssize_t n = ::read(fd, &held[got], held.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0;
      break;
    }
    got += static_cast<size_t>(n);
  }
  same = same && got == data.size() && held.compare(0, got, data) == 0;
  if (same && sync) same = ::fsync(fd) == 0;
  ::close(fd);
  return same;
}

}  // namespace

std::string plantedKind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
  if (S_ISLNK(st.st_mode)) return "a link";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "not a regular file";
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool ReplacingFile::open(const std::string& path, std::string* why) {
  if (path.empty() || path.back() == '/') {
    *why = "not a file name";
    return false;
  }
  const std::string kind = plantedKind(path);
  if (!kind.empty()) {
    *why = kind;
    return false;
  }
  path_ = path;
  // Unique per write and created exclusively: two processes never share a
  // temporary, and one planted under its name is never opened.
  std::string name = path + ".tmp.XXXXXX";
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    *why = failed("create");
    return false;
  }
  temporary_ = name;
  struct stat old;
  if (::lstat(path.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0) {
    *why = failed("create");
    return false;
  }
  return true;
}

bool ReplacingFile::write(const void* data, size_t size, std::string* why) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      *why = failed("write");
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReplacingFile::commit(bool sync, std::string* why) {
  if (sync && ::fsync(fd_) != 0) {
    *why = failed("write");
    return false;
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) {
    *why = failed("write");
    return false;
  }
  // Checked again: the rename would replace a link planted since open().
  const std::string kind = plantedKind(path_);
  if (!kind.empty()) {
    *why = kind;
    return false;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    *why = failed("rename");
    return false;
  }
  temporary_.clear();
  if (sync) syncFolder(folderOf(path_));
  return true;
}

bool replaceFile(const std::string& path, const std::string& data, bool sync, std::string* why) {
  // Rewriting the same bytes would change nothing but cost a rename (and,
  // with `sync`, waits for the disk) on every start and exit.
  if (holdsAlready(path, data, sync)) return true;
  ReplacingFile file;
  return file.open(path, why) && file.write(data.data(), data.size(), why) &&
         file.commit(sync, why);
}

bool makeRealFolders(const std::string& folder, const std::string& relative, std::string* why) {
  std::string path = folder;
  size_t start = 0;
  for (;;) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT || ::mkdir(path.c_str(), 0700) != 0) {
        *why = path + ": " + std::strerror(errno);
        return false;
      }
    } else if (!S_ISDIR(st.st_mode)) {
      const std::string kind = plantedKind(path);
      *why = path + ": " + (kind.empty() ? "a file" : kind);
      return false;
    }
    if (start >= relative.size()) return true;
    size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    if (end > start) path += "/" + relative.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace platform
