/*
 * Turns workspace addresses into host paths and runs folder and file operations on them. The
 * address operations that touch the host first pass through convert, which refuses or rewrites the
 * text, and then addressSystemPath, which puts the host root in front. The walks and the tree copy
 * repeat this at each level, carrying the address along for the recursion and the converted path
 * for the length limit. Plain and address copies meet in copyFile, which works on descriptors. No
 * state is kept between calls.
 */
#include "qxapi/workspace/address.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qxapi/guard/path_guard.h"
#include "qxapi/workspace/workspace_files.h"

using qxapi::workspace::addressSystemPath;
using qxapi::workspace::QX_User;
using qxapi::workspace::detail::copyFile;
using qxapi::workspace::detail::CopyMode;

namespace {

// The user folder of the forms that take none.
const std::string kDefaultUserFolder = "DefaultUserDir/";

// Joined paths of the walks hold at most this many characters, as in the
// folder-name buffers the walks were designed around.
constexpr size_t kMaxJoinedPath = 259;
// Folder levels a walk or tree copy descends; bounds the recursion.
constexpr int kMaxWalkDepth = 64;
// Bytes moved per read; large chunks keep copies close to the kernel's speed.
constexpr size_t kCopyChunk = size_t{64} * 1024;

// The area decides three things: whether a user folder is inserted, whether a message is printed,
// and which mode a new folder gets.
enum class Area { kPublic, kProtected, kPrivate };

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// One component, optionally followed by one separator.
bool isSafeFolderText(const std::string& folder) {
  std::string_view v(folder);
  // Drops one separator at most, so "u1/" is checked as "u1", while "u1//" still reaches the check
  // with a separator in it.
  if (!v.empty() && isSeparator(v.back())) v.remove_suffix(1);
  return qxapi::guard::isSafeId(v);
}

// Converts `address`; `folder` is inserted into Protected and Private paths
// when not null. False for a refused address.
bool convert(const std::string& address, const std::string* folder, std::string* out,
             Area* area = nullptr) {
  // Cleared before any check so that every refusal leaves it empty. It must not be the same string
  // as the address, which is read afterwards.
  out->clear();
  // c_str() ends at the first NUL, so the host would otherwise see a shorter path than the one
  // checked here.
  if (address.find('\0') != std::string::npos) return false;
  // The size test comes first because it guards the three index reads, and it keeps position 3
  // valid for compare below.
  if (address.size() < 3 || !isDriveLetter(address[0]) || address[1] != ':' ||
      !isSeparator(address[2])) {
    return false;
  }
  struct AreaName {
    Area area;
    const char* name;
    const char* message;
  };
  static const AreaName kAreas[] = {{Area::kPublic, "Public", nullptr},
                                    {Area::kProtected, "Protected", "Protected address"},
                                    {Area::kPrivate, "Private", "Private address"}};
  const AreaName* found = nullptr;
  size_t restAt = 0;
  for (const AreaName& a : kAreas) {
    const size_t n = std::char_traits<char>::length(a.name);
    // The area name is matched with its case, and an address too short to hold it simply compares
    // unequal.
    if (address.compare(3, n, a.name) != 0) continue;
    // The name must end the address or be followed by a separator. "C:\Public\docs" has n = 6, so
    // index 9 is the separator and the rest starts at 10; "C:\PublicX" has 'X' at index 9 and does
    // not match.
    if (address.size() == 3 + n) {
      restAt = 3 + n;
    } else if (isSeparator(address[3 + n])) {
      restAt = 4 + n;
    } else {
      continue;
    }
    found = &a;
    break;
  }
  if (found == nullptr) return false;
  // For a bare "C:\Public" restAt equals the size, which substr allows, and the rest is empty.
  const std::string rest = address.substr(restAt);
  if (qxapi::workspace::detail::hasParentSegment(rest)) return false;
  // Public paths take no folder, so a bad folder text does not refuse a Public address.
  const bool insertFolder = folder != nullptr && found->area != Area::kPublic;
  if (insertFolder && !isSafeFolderText(*folder)) return false;

  // With folder "u1", "C:\Private\a\b" becomes "/C/Private/u1/a\b". The drive letter keeps its
  // case and the rest keeps its own separators until addressSystemPath maps them.
  out->append("/").append(1, address[0]).append("/").append(found->name).append("/");
  if (insertFolder) {
    out->append(*folder);
    if (!isSeparator(folder->back())) out->append("/");
  }
  out->append(rest);
  if (found->message != nullptr) {
    // Printed once per accepted conversion, so a walk over a Protected or Private tree prints it
    // again for each folder it enters.
    printf("%s\n", found->message);
    fflush(stdout);
  }
  if (area != nullptr) *area = found->area;
  return true;
}

// Serves both the mutable and the const forms through writeBack. A converted path starts with '/',
// not a drive letter, so convert refuses it: a string that was written back cannot be used as an
// address again.
DIR* openConverted(std::string* address, const std::string* folder, bool writeBack) {
  std::string converted;
  if (!convert(*address, folder, &converted)) return nullptr;
  DIR* d = opendir(addressSystemPath(converted).c_str());
  if (writeBack) *address = converted;
  return d;
}

FILE* fopenConverted(std::string* address, const char* mode, const std::string* folder,
                     bool writeBack) {
  std::string converted;
  // A null mode is refused before converting, so nothing is printed and the address stays as it
  // was.
  if (mode == nullptr || !convert(*address, folder, &converted)) return nullptr;
  FILE* f = fopen(addressSystemPath(converted).c_str(), mode);
  if (writeBack) *address = converted;
  return f;
}

// Answers 1 for success and 0 for failure, the reverse of what stat itself returns.
int statConverted(const std::string& address, struct stat* status, const std::string* folder) {
  std::string converted;
  if (status == nullptr || !convert(address, folder, &converted)) return 0;
  return stat(addressSystemPath(converted).c_str(), status) == 0 ? 1 : 0;
}

// Makes one level only, so the parent, including any inserted user folder, must already exist on
// the host.
int mkdirConverted(std::string* address, const std::string* folder, bool writeBack) {
  std::string converted;
  Area area = Area::kPublic;
  if (!convert(*address, folder, &converted, &area)) return -1;
  // Protected and Private folders are open to their owner alone; the process umask can narrow
  // either mode further.
  const mode_t mode = area == Area::kPublic ? 0755 : 0700;
  const int r = mkdir(addressSystemPath(converted).c_str(), mode);
  if (writeBack) *address = converted;
  return r == 0 ? 0 : -1;
}

// Kinds of entry the walks tell apart, read without following links.
enum class Entry { kMissing, kRegular, kFolder, kOther };

Entry entryAt(const std::string& systemPath) {
  struct stat st;
  // Only ENOENT counts as missing. Any other error gives kOther, so copyTree leaves such a name
  // alone instead of trying to create it.
  if (lstat(systemPath.c_str(), &st) != 0) return errno == ENOENT ? Entry::kMissing : Entry::kOther;
  if (S_ISREG(st.st_mode)) return Entry::kRegular;
  if (S_ISDIR(st.st_mode)) return Entry::kFolder;
  return Entry::kOther;
}

// A name found in a listing is joined as it stands and never mapped: one
// holding a separator of either kind (a backslash would become a separator
// on the way to the host), "." or ".." is skipped.
bool isListedName(const char* name) {
  // Following "." or ".." would send a walk back into the same folder or up out of the tree.
  if (name[0] == '\0' || strcmp(name, ".") == 0 || strcmp(name, "..") == 0) return false;
  return strpbrk(name, "/\\") == nullptr;
}

// Lets the walks return from any point without leaking the handle. unique_ptr does not call it for
// a null pointer, so a failed opendir needs no special case.
struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// Only a failure to open the starting folder gives -1; results from deeper levels are dropped.
// Each level keeps its folder open while it recurses, so up to kMaxWalkDepth handles are open at
// once.
int walkAddress(const std::string& address, const std::string* folder, int depth) {
  std::string converted;
  if (!convert(address, folder, &converted)) return -1;
  const std::string system = addressSystemPath(converted);
  DirHandle dir(opendir(system.c_str()));
  if (!dir) return -1;
  while (dirent* e = readdir(dir.get())) {
    if (!isListedName(e->d_name)) continue;
    // The 1 stands for the joining separator and is counted even when the converted path already
    // ends in one. After "/C/Public/", 10 characters, a name of 248 gives 259 and is kept; one of
    // 249 is skipped.
    if (converted.size() + 1 + strlen(e->d_name) > kMaxJoinedPath) continue;
    if (entryAt(system + "/" + e->d_name) != Entry::kFolder) continue;
    // Recurses with the address form, since convert would refuse the converted one. Depth starts
    // at 0, so the deepest folder opened is at depth 63.
    if (depth + 1 < kMaxWalkDepth) walkAddress(address + "/" + e->d_name, folder, depth + 1);
  }
  return 0;
}

// The plain-path counterpart of walkAddress: no area check, no root in front and no message.
int walkPath(const std::string& path, int depth) {
  DirHandle dir(opendir(qxapi::guard::toSystemPath(path).c_str()));
  if (!dir) return -1;
  const bool joined = !path.empty() && isSeparator(path.back());
  while (dirent* e = readdir(dir.get())) {
    if (!isListedName(e->d_name)) continue;
    // The backslash is mapped by toSystemPath before the host sees it. Unlike in walkAddress, the
    // separator counts towards the limit only when one is added.
    std::string child = joined ? path + e->d_name : path + "\\" + e->d_name;
    if (child.size() > kMaxJoinedPath) continue;
    if (entryAt(qxapi::guard::toSystemPath(child)) != Entry::kFolder) continue;
    if (depth + 1 < kMaxWalkDepth) walkPath(child, depth + 1);
  }
  return 0;
}

// The result speaks for this folder alone: 0 means it was opened and its copy made, whatever
// became of the entries inside.
int copyTree(const std::string& source, const std::string& destination, const std::string* folder,
             int depth) {
  std::string from;
  if (!convert(source, folder, &from)) return -1;
  const std::string fromSystem = addressSystemPath(from);
  // The source is opened before the destination is made, so a missing source leaves no empty
  // folder behind.
  DirHandle dir(opendir(fromSystem.c_str()));
  if (!dir) return -1;
  std::string to = destination;
  // Turns `to` into the converted path for the length check and the host path, while `destination`
  // stays an address for the recursion.
  if (mkdirConverted(&to, folder, true) != 0) return -1;
  const std::string toSystem = addressSystemPath(to);
  while (dirent* e = readdir(dir.get())) {
    if (!isListedName(e->d_name)) continue;
    const size_t n = strlen(e->d_name) + 1;
    if (from.size() + n > kMaxJoinedPath || to.size() + n > kMaxJoinedPath) continue;
    const std::string src = fromSystem + "/" + e->d_name;
    const std::string dst = toSystem + "/" + e->d_name;
    const Entry kind = entryAt(src);
    if (kind == Entry::kRegular) {
      const Entry target = entryAt(dst);
      // kTruncate follows a link at the destination, so names that are links, folders or
      // unreadable are passed over here.
      if (target == Entry::kMissing || target == Entry::kRegular) {
        copyFile(src, dst, CopyMode::kTruncate);
      }
    } else if (kind == Entry::kFolder && depth + 1 < kMaxWalkDepth) {
      copyTree(source + "/" + e->d_name, destination + "/" + e->d_name, folder, depth + 1);
    }
  }
  return 0;
}

}  // namespace

namespace qxapi::workspace {

std::string addressSystemPath(const std::string& converted) {
  const char* root = std::getenv("QX_ADDRESS_ROOT");
  // Trailing separators are dropped because converted paths begin with '/'. A root of "/srv/ws/"
  // and "/C/Public/docs" give "/srv/ws/C/Public/docs", and a root of "/" shrinks to nothing.
  std::string base = root == nullptr || root[0] == '\0' ? "/" : root;
  while (!base.empty() && isSeparator(base.back())) base.pop_back();
  return guard::toSystemPath(base + converted);
}

namespace detail {

namespace {

// Copies the rest of `in` into `out`; false on a failed read or write.
bool copyDescriptor(int in, int out) {
  std::unique_ptr<char[]> buffer(new char[kCopyChunk]);
  for (;;) {
    const ssize_t got = read(in, buffer.get(), kCopyChunk);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the input and means success; a negative count is a read error.
    if (got <= 0) return got == 0;
    // A write may take less than it was given. If 65536 bytes were read and 40000 written, the
    // next round writes 25536 from offset 40000.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(out, buffer.get() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      // A write that takes nothing counts as a failure, as retrying it could loop for ever.
      if (put <= 0) return false;
      done += put;
    }
  }
}

int replaceFrom(const std::string& source, const std::string& destination) {
  FILE* in = openRegularFile(source);
  if (in == nullptr) return -1;
  struct stat src;
  struct stat dst;
  // Renaming a copy over its own source would only waste the write.
  const std::string to = guard::toSystemPath(destination);
  // Device and inode together identify a file, whatever path names it. A failed fstat counts as
  // the same file and stops the copy, while a missing destination makes lstat fail and lets it go
  // on.
  const bool same = fstat(fileno(in), &src) != 0 ||
                    (lstat(to.c_str(), &dst) == 0 && dst.st_dev == src.st_dev &&
                     dst.st_ino == src.st_ino);
  const bool ok = !same && saveWhole(destination, [in](FILE* out) {
    // The stream is flushed before its descriptor is used directly, so that anything it had
    // buffered cannot land after the copied bytes.
    return fflush(out) == 0 && copyDescriptor(fileno(in), fileno(out));
  });
  fclose(in);
  return ok ? 0 : -1;
}

}  // namespace

// kReplace goes through saveWhole; the other modes write into the destination itself, so after a
// failed read or write it keeps whatever had been written by then.
int copyFile(const std::string& source, const std::string& destination, CopyMode mode) {
  if (mode == CopyMode::kReplace) return replaceFrom(source, destination);
  const bool noFollow = mode == CopyMode::kTruncateNoFollow;
  const std::string from = guard::toSystemPath(source);
  const std::string to = guard::toSystemPath(destination);
  // Non-blocking in the checked mode: opening a FIFO would wait for a writer.
  const int in =
      open(from.c_str(), O_RDONLY | O_CLOEXEC | (noFollow ? O_NOFOLLOW | O_NONBLOCK : 0));
  if (in < 0) return -1;
  struct stat src;
  struct stat dst;
  // The same file on both sides would be truncated before it is read, or
  // appended to for ever.
  const bool same =
      fstat(in, &src) != 0 || ((noFollow ? lstat(to.c_str(), &dst) : stat(to.c_str(), &dst)) == 0 &&
                               dst.st_dev == src.st_dev && dst.st_ino == src.st_ino);
  // Only the no-follow mode insists on a regular source; the truncating and appending modes take
  // whatever open accepted.
  if (same || (noFollow && !S_ISREG(src.st_mode))) {
    close(in);
    return -1;
  }
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
  flags |= mode == CopyMode::kAppend ? O_APPEND : O_TRUNC;
  if (noFollow) flags |= O_NOFOLLOW;
  const int out = open(to.c_str(), flags, 0666);
  if (out < 0) {
    close(in);
    return -1;
  }
  // Compares again using the opened destination, since its name may have come to mean the source
  // after the check above. Appending a file to itself would keep reading back its own output.
  bool ok = fstat(out, &dst) == 0 && !(dst.st_dev == src.st_dev && dst.st_ino == src.st_ino);
  ok = ok && copyDescriptor(in, out);
  close(in);
  // Some file systems report a failed write only at close, so the copy counts as complete only
  // once this succeeds.
  if (close(out) != 0) ok = false;
  return ok ? 0 : -1;
}

}  // namespace detail
}  // namespace qxapi::workspace

int convertDirent(QX_User*, const std::string& address, std::string& out) {
  return convert(address, nullptr, &out) ? 1 : 0;
}
// The folder goes into Protected and Private paths: "C:\Private\a" with "u1" gives
// "/C/Private/u1/a", where the form above gives "/C/Private/a".
int convertDirent(const std::string& userFolder, const std::string& address, std::string& out) {
  return convert(address, &userFolder, &out) ? 1 : 0;
}

// Overload resolution picks this form for any non-const string variable, which is then rewritten.
// Const strings and temporaries go to the form below, which works on a copy.
DIR* i_opendir(std::string& address, QX_User*) { return openConverted(&address, nullptr, true); }
DIR* i_opendir(const std::string& address, QX_User*) {
  std::string a = address;
  return openConverted(&a, nullptr, false);
}
DIR* i_opendir(std::string& address, const std::string& userFolder) {
  return openConverted(&address, &userFolder, true);
}
DIR* i_opendir(const std::string& address, const std::string& userFolder) {
  std::string a = address;
  return openConverted(&a, &userFolder, false);
}

FILE* i_fopen(std::string& address, const char* mode, QX_User*) {
  return fopenConverted(&address, mode, nullptr, true);
}
FILE* i_fopen(const std::string& address, const char* mode, QX_User*) {
  std::string a = address;
  return fopenConverted(&a, mode, nullptr, false);
}
FILE* i_fopen(std::string& address, const char* mode, const std::string& userFolder) {
  return fopenConverted(&address, mode, &userFolder, true);
}
FILE* i_fopen(const std::string& address, const char* mode, const std::string& userFolder) {
  std::string a = address;
  return fopenConverted(&a, mode, &userFolder, false);
}

int i_stat(const std::string& address, struct stat* status, QX_User*) {
  return statConverted(address, status, nullptr);
}
int i_stat(const std::string& address, struct stat* status, const std::string& userFolder) {
  return statConverted(address, status, &userFolder);
}

int i_unlink(const std::string& address, QX_User*) {
  std::string converted;
  // The conversion matters only for the message it may print; accepted and refused addresses both
  // answer -1.
  convert(address, nullptr, &converted);
  return -1;
}
int i_unlink(const std::string& address) {
  std::string converted;
  convert(address, &kDefaultUserFolder, &converted);
  return -1;
}
int i_rmdir(const std::string& address, QX_User*) {
  std::string converted;
  convert(address, nullptr, &converted);
  return -1;
}
int i_rmdir(const std::string& address) {
  std::string converted;
  convert(address, &kDefaultUserFolder, &converted);
  return -1;
}

int i_mkdir(std::string& address, QX_User*) { return mkdirConverted(&address, nullptr, true); }
int i_mkdir(const std::string& address, QX_User*) {
  std::string a = address;
  return mkdirConverted(&a, nullptr, false);
}
// With the default folder, "C:\Private\a" is made at "/C/Private/DefaultUserDir/a" below the host
// root.
int i_mkdir(std::string& address) { return mkdirConverted(&address, &kDefaultUserFolder, true); }
int i_mkdir(const std::string& address) {
  std::string a = address;
  return mkdirConverted(&a, &kDefaultUserFolder, false);
}

int ir_rmdir(const std::string& address, QX_User*) { return walkAddress(address, nullptr, 0); }
int ir_rmdir(const std::string& address, const std::string& userFolder) {
  return walkAddress(address, &userFolder, 0);
}
int r_rmdir(const std::string& path) { return walkPath(path, 0); }

int fcopy(const char* source, const char* destination) {
  // Checked here because building a std::string from a null pointer is undefined.
  if (source == nullptr || destination == nullptr) return -1;
  return copyFile(source, destination, CopyMode::kTruncate);
}
int fcopy(char* source, char* destination) {
  // The casts select the const overload; without them this function would call itself without end.
  return fcopy(static_cast<const char*>(source), static_cast<const char*>(destination));
}
int fcat(const char* source, const char* destination) {
  if (source == nullptr || destination == nullptr) return -1;
  // Appending creates the destination when it is missing, just as truncating does.
  return copyFile(source, destination, CopyMode::kAppend);
}

namespace {

int copyAddresses(const std::string& source, const std::string& destination,
                  const std::string* folder) {
  std::string from;
  std::string to;
  // Both addresses are converted before either file is opened, so a refused destination leaves the
  // host untouched.
  if (!convert(source, folder, &from) || !convert(destination, folder, &to)) return -1;
  return copyFile(addressSystemPath(from), addressSystemPath(to), CopyMode::kTruncate);
}

}  // namespace

int i_fcopy(const std::string& source, const std::string& destination, QX_User*) {
  return copyAddresses(source, destination, nullptr);
}
int i_fcopy(const std::string& source, const std::string& destination,
            const std::string& userFolder) {
  return copyAddresses(source, destination, &userFolder);
}
// Unlike the removal calls, these two do not even convert, so no area message appears.
int i_fcat(const std::string&, const std::string&, QX_User*) { return -1; }
int i_catdir(const std::string&, const std::string&, QX_User*) { return -1; }

int i_copydir(const std::string& source, const std::string& destination, QX_User*) {
  return copyTree(source, destination, nullptr, 0);
}
int i_copydir(const std::string& source, const std::string& destination,
              const std::string& userFolder) {
  return copyTree(source, destination, &userFolder, 0);
}

int isRegularFile(const char* path) {
  if (path == nullptr) return 0;
  struct stat st;
  // S_ISREG is evaluated only after stat succeeded, since `st` is not filled in otherwise.
  return stat(qxapi::guard::toSystemPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}
int isRegularFile(char* path) { return isRegularFile(static_cast<const char*>(path)); }
