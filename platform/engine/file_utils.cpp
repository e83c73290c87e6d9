/*
 * Resolves resource names to paths, reads and writes whole files, and chooses the player's
 * writable folder. The read methods go through resolve(), which tries candidates in a fixed order
 * and accepts one only if it exists and isPathConfined() agrees; readWhole() then loads it.
 * Writes, existence checks and folder creation take their path as given. The writable folder also
 * counts as an allowed location, so changing it changes what lookups may find.
 */
#include "platform/engine/file_utils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files/safe_write.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "quizgame";

// "/data//" becomes "/data", while "/" and "" stay as they are.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// An empty folder yields the bare name, not "/name", so a relative name stays relative.
std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool exists(const std::string& path) {
  struct stat st;
  // stat follows links, so a dangling link counts as missing; folders and special files count as
  // existing.
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// The real path of `path` (links followed), "" when it does not resolve.
std::string realPath(const std::string& path) {
  if (path.empty()) return {};
  // With a null buffer realpath allocates the result, which has to be freed here.
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string out(real);
  std::free(real);
  return out;
}

// A plain text comparison, so both sides should be real paths. The match must end on a separator:
// root "/data/res" accepts "/data/res" and "/data/res/a.png" but not "/data/resold/a.png".
bool isUnder(const std::string& path, const std::string& root) {
  if (root.empty() || path.compare(0, root.size(), root) != 0) return false;
  return path.size() == root.size() || root.back() == '/' || path[root.size()] == '/';
}

std::string lastSegment(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Reads the regular file at `path` whole into `out`; false (with `out`
// empty and `why` set when given) when it cannot, or when it is above the
// read limit. An empty file reads as true with nothing in `out`.
template <typename Buffer>
bool readWhole(const std::string& path, Buffer* out, std::string* why = nullptr) {
  out->clear();
  std::string ignored;
  if (why == nullptr) why = &ignored;
  if (path.empty()) return false;
  // O_NONBLOCK: a FIFO under the name must not block the open; it is then
  // refused as not a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // The type and size are taken from the open descriptor, so they describe the file being read
  // even if the name is replaced meanwhile.
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    *why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *why = kindOf(st.st_mode);
    ok = false;
  } else if (static_cast<unsigned long long>(st.st_size) > FileUtils::kMaxReadBytes) {
    *why = "larger than the read limit";
    ok = false;
  }
  // The size only saves reallocations; the loop reads until end of file whatever fstat reported.
  if (ok) out->reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  while (ok) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A read interrupted by a signal has delivered nothing and is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::strerror(errno);
      ok = false;
    }
    if (n <= 0) break;
    // The file may have grown since fstat.
    if (out->size() + static_cast<size_t>(n) > FileUtils::kMaxReadBytes) {
      *why = "larger than the read limit";
      ok = false;
      break;
    }
    out->insert(out->end(), chunk, chunk + n);
  }
  ::close(fd);
  // A failure midway drops the chunks already read, so callers never see partial content.
  if (!ok) out->clear();
  return ok;
}

bool writeWhole(const char* data, size_t size, const std::string& path) {
  platform::ReplacingFile file;
  std::string why;
  // Each step runs only if the one before succeeded, so a failed write never reaches commit. The
  // reason in `why` is discarded; callers learn only true or false.
  return file.open(path, &why) && file.write(data, size, &why) && file.commit(true, &why);
}

// Creates every missing folder of `path` with `mode`.
bool makeFolders(const std::string& path, mode_t mode) {
  if (path.empty()) return false;
  // The search starts at 1 to skip a leading slash: "/a/b" creates "/a", then "/a/b".
  for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1)) {
    const bool leaf = pos == std::string::npos;
    const std::string part = leaf ? path : path.substr(0, pos);
    // A part ending in '/' comes from a doubled slash, as in "a//b", and its folder was handled
    // one turn earlier. EEXIST is accepted because parents usually exist.
    if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), mode) != 0 &&
        errno != EEXIST) {
      return false;
    }
    if (leaf) break;
  }
  struct stat st;
  // EEXIST is also reported for a plain file of that name, so only this check proves that a folder
  // is there.
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and ignored, as desktops agree.
  if (xdg && xdg[0] == '/') return join(withoutTrailingSlash(xdg), kAppFolder);
  const char* home = std::getenv("HOME");
  std::string base;
  if (home && home[0] == '/') {
    base = home;
  } else {
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 with a null `found` when the user has no entry, so both are tested. The
    // folder is copied into `base` while `buffer`, which holds its text, is still alive.
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
      base = found->pw_dir;
    }
  }
  // With no usable home the data goes to "quizgame-data", relative to the working folder.
  if (base.empty()) return std::string(kAppFolder) + "-data";
  return join(withoutTrailingSlash(base), std::string(".local/share/") + kAppFolder);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
  static FileUtils instance;
  return instance;
}

void FileUtils::addSearchPath(const std::string& path) {
  searchPaths_.push_back(withoutTrailingSlash(path));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  searchPaths_.clear();
  for (const std::string& p : paths) addSearchPath(p);
}

void FileUtils::setContentRoots(const std::vector<std::string>& roots) {
  contentRoots_.clear();
  realContentRoots_.clear();
  for (const std::string& root : roots) {
    if (root.empty()) continue;
    contentRoots_.push_back(withoutTrailingSlash(root));
    const std::string real = realPath(root);
    // A root that does not resolve keeps its given text, which matches real paths only if it is
    // itself absolute and free of links. Roots are resolved once, here, so a link changed later is
    // not noticed.
    realContentRoots_.push_back(real.empty() ? withoutTrailingSlash(root) : real);
  }
}

bool FileUtils::isPathConfined(const std::string& path) const {
  if (contentRoots_.empty()) return true;
  const std::string real = realPath(path);
  // A path that does not resolve cannot be placed under a root, so it is refused.
  if (real.empty()) return false;
  for (const std::string& root : realContentRoots_) {
    if (isUnder(real, root)) return true;
  }
  // Resolved on each call, since the folder may be created after the roots were set. Until a
  // writable path is set or first asked for, only the content roots count.
  return !writablePath_.empty() && isUnder(real, realPath(writablePath_));
}

std::string FileUtils::searchFolder(const std::string& folder) const {
  // With the first root "/srv/game", "res" becomes "/srv/game/res"; absolute folders pass
  // unchanged.
  if (contentRoots_.empty() || (!folder.empty() && folder[0] == '/')) return folder;
  return join(contentRoots_.front(), folder);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  return resolve(name, nullptr);
}

std::string FileUtils::resolve(const std::string& name, bool* refused) const {
  if (name.empty()) return {};
  // A refused candidate does not stop the search. `refused` can therefore be true although a later
  // candidate was accepted, so it means something only when the result is empty.
  const auto take = [&](const std::string& candidate) {
    if (!exists(candidate)) return false;
    if (isPathConfined(candidate)) return true;
    if (refused != nullptr) *refused = true;
    return false;
  };
  if (name[0] == '/') return take(name) ? name : std::string();
  for (const std::string& folder : searchPaths_) {
    std::string candidate = join(searchFolder(folder), name);
    if (take(candidate)) return candidate;
  }
  // A second pass, so that a direct match under any search path wins over a shortened name. With
  // search path "res", "res/a.png" is first tried as "res/res/a.png" and only here as "res/a.png".
  for (const std::string& folder : searchPaths_) {
    const std::string prefix = lastSegment(folder) + "/";
    // A search path of "/" or "" has an empty last segment, making the prefix just "/"; the size
    // test leaves it out.
    if (prefix.size() > 1 && name.compare(0, prefix.size(), prefix) == 0) {
      std::string candidate = join(searchFolder(folder), name.substr(prefix.size()));
      if (take(candidate)) return candidate;
    }
  }
  const std::string bare = searchFolder(name);
  return take(bare) ? bare : std::string();
}

bool FileUtils::readFile(const std::string& name, std::string* out, std::string* why) const {
  why->clear();
  bool refused = false;
  const std::string path = resolve(name, &refused);
  // No path with `refused` unset means nothing was found, which callers recognise by the empty
  // `why`.
  if (path.empty()) {
    out->clear();
    if (refused) *why = "a link out of the content folders";
    return false;
  }
  if (!readWhole(path, out, why)) return false;
  // readWhole() accepts an empty file, but here it is a failure with its own reason;
  // getStringFromFile() returns "" in both cases.
  if (!out->empty()) return true;
  *why = "empty";
  return false;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string data;
  // The result can be ignored because readWhole() leaves `data` empty on failure, also for the
  // empty path of an unresolved name.
  readWhole(fullPathForFilename(name), &data);
  return data;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const {
  std::vector<unsigned char> data;
  readWhole(fullPathForFilename(name), &data);
  return data;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
  return writeWhole(data.data(), data.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data,
                                const std::string& path) const {
  return writeWhole(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

std::string FileUtils::getWritablePath() const {
  // The default is worked out once and kept, so later changes to the environment have no effect
  // until setWritablePath("") clears it. The folder is checked on every call, so one deleted
  // meanwhile is created again.
  if (writablePath_.empty()) writablePath_ = defaultWritablePath();
  // Private to the player: it holds the progress and preferences.
  makeFolders(writablePath_, 0700);
  return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
  writablePath_ = withoutTrailingSlash(path);
}

bool FileUtils::isFileExist(const std::string& path) const {
  struct stat st;
  // stat follows links, so a link to a regular file passes, while a folder or FIFO does not.
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectory(const std::string& path) const {
  // The game only creates folders for the player's data: keep them private.
  return makeFolders(withoutTrailingSlash(path), 0700);
}

}  // namespace engine
