/*
 * Stores files as entries of a content package and gets them back, singly or as a folder tree.
 * Adding writes name, path and contents in that order into the stream the package hands out, and
 * reading takes the same order, so both sides must change together. Lookups use an index of
 * decoded names that is built on first need and dropped when a package is opened or closed or an
 * entry is added. Extraction goes down the folders by descriptor from one opened root, not by path
 * text.
 */
#include "qxapi/library/archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "qxapi/foundation/buffer_array.h"
#include "qxapi/foundation/folder_helpers.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/path_helpers.h"
#include "qxapi/foundation/secret_string.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::archive {

namespace {

using certificate::QX_BufferArray;
using certificate::QX_SecretString;
using library::LIB_FILE;

// The descriptor the release loader reads itself; extract never writes it.
constexpr const char* kMarketData = "Assets\\MarketData.xml";

// Reads one secret string and, on success, moves the window past it, so calls in a row walk
// through name, path and payload. An unreadable string and an empty one both give an empty text.
std::string readName(LIB_FILE& w) {
  QX_SecretString s;
  return loadSecretString(&s, w) == 1 ? s.getString() : std::string();
}

// The whole source file; false when it cannot be read.
bool readSource(const std::string& path, std::string* out) {
  FILE* f = std::fopen(guard::toSystemPath(path).c_str(), "rb");
  if (!f) return false;
  struct stat st {};
  // Sizes above INT_MAX are refused because addFileAs passes the byte count on as an int.
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= INT_MAX;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    // An empty file reads zero of zero bytes and so succeeds.
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}

// A descriptor closed by its owner.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over to the caller, who must close it; the destructor then finds -1 and
  // does nothing.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// O_NOFOLLOW covers just the last part of a path, which is why openFolderBelow opens one part per
// call.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder `rel` ('/' separated, already checked to stay below) under the
// open folder `root`, each part made when missing and opened without
// following a link; -1 when a part is a link, not a folder, or cannot be made.
int openFolderBelow(int root, const std::string& rel) {
  // A separate descriptor for the root, so closing `dir` on the way down leaves the caller's root
  // open. For an empty `rel` this one is the result.
  Fd dir(openat(root, ".", kFolderFlags));
  size_t i = 0;
  // For "a/b" the first turn has i = 0, j = 1 and opens a, the second i = 2, j = 3 and opens b
  // below it. In "a//b" the turn with i = j = 2 is an empty part and is passed over.
  while (dir.get() >= 0 && i < rel.size()) {
    size_t j = rel.find('/', i);
    if (j == std::string::npos) j = rel.size();
    if (j > i) {
      const std::string part = rel.substr(i, j - i);
      int fd = openat(dir.get(), part.c_str(), kFolderFlags);
      // EEXIST counts as made: the name appeared between the two calls, and the second openat
      // decides whether it is a real folder.
      if (fd < 0 && errno == ENOENT &&
          (mkdirat(dir.get(), part.c_str(), 0777) == 0 || errno == EEXIST)) {
        fd = openat(dir.get(), part.c_str(), kFolderFlags);
      }
      // The child is open before its parent is closed. A failed open stores -1, which ends the
      // loop and becomes the result.
      dir.reset(fd);
    }
    i = j + 1;
  }
  return dir.release();
}

// Writes `n` bytes as `leaf` in the open folder `dir`, never through an
// existing name (a link or FIFO included): a new file is written in place;
// one that exists is replaced by a new temporary renamed over it, so a
// failed write keeps it. False when a step fails; nothing partial stays then.
bool writeFileAt(int dir, const std::string& leaf, const char* data, size_t n) {
  // O_EXCL fails on any existing name, a dangling link too, so getting a descriptor proves that
  // this call made the file.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  const char* target = leaf.c_str();
  std::string tmp;
  int fd = openat(dir, target, kFlags, 0666);
  if (fd < 0 && errno == EEXIST) {
    // The temporary lies in the target's folder because a rename cannot cross file systems. Its
    // name differs by process alone, so two threads must not write into one folder at once.
    tmp = ".qx-extract-" + std::to_string(getpid()) + ".tmp";
    target = tmp.c_str();
    fd = openat(dir, target, kFlags, 0666);
    // One left by an interrupted run of this process id.
    if (fd < 0 && errno == EEXIST && unlinkat(dir, target, 0) == 0) {
      fd = openat(dir, target, kFlags, 0666);
    }
  }
  if (fd < 0) return false;
  bool ok = true;
  while (ok && n > 0) {
    // A write may take part of the bytes: of 10 with 4 written, `data` moves on by 4 and 6 are
    // left. EINTR retries with nothing lost, while a result of 0 ends as a failure instead of
    // looping.
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    ok = w > 0;
    if (ok) {
      data += w;
      n -= static_cast<size_t>(w);
    }
  }
  // close stands first so that it runs after a failed write too, and an error it reports itself
  // still counts.
  ok = ::close(fd) == 0 && ok;
  if (!tmp.empty()) ok = ok && renameat(dir, target, dir, leaf.c_str()) == 0;
  if (!ok) unlinkat(dir, target, 0);  // no partial file stays
  return ok;
}

}  // namespace

QX_Archive::QX_Archive() { std::cout << "Archive initialized" << std::endl; }

QX_Archive::QX_Archive(library::QX_Library* package) : package_(package) {}

// The result of init is not kept. After a failed create the package stays attached without a file:
// addFile answers 0, and open refuses until close has been called.
QX_Archive::QX_Archive(const std::string& path) : package_(new library::QX_Library), path_(path) {
  package_->init(path, library::LIBRARY_CREATE_MODE, -1);
}

QX_Archive::~QX_Archive() {
  if (!package_) return;
  // Copied first, because close deletes the package that holds it.
  const std::string path = package_->getPath();
  if (close() != 1) std::printf("Archive: package %s could not be finished\n", path.c_str());
  std::fflush(stdout);
}

// Entries store no kind of their own; addFileAs and extract both derive it from the path. Taking
// an extension off this list would make extract read existing text payloads as scrambled buffers.
bool QX_Archive::isTextKind(const std::string& entryPath) {
  const std::string ext = io::getFileExtension(entryPath);
  for (const char* kind : {"TXT", "XML", "MRSCENE", "VQSCENE", "TMX", "TSX"}) {
    if (qxNamesMatch(ext, kind, false)) return true;
  }
  return false;
}

int QX_Archive::open(const std::string& path, library::LIBRARY_EXPLORE_MODE mode) {
  if (package_) return 0;
  auto package = std::make_unique<library::QX_Library>();
  // init runs on a local owner, so a failure deletes the new package and leaves the members as
  // they were.
  if (package->init(path, mode, -1) != 1) return 0;
  dropIndex();
  package_ = package.release();
  path_ = path;
  if (mode == library::LIBRARY_READ_MODE) entries();  // the name index, once per open
  return 1;
}

int QX_Archive::close() {
  int ok = 0;
  if (package_) {
    ok = package_->close();
    delete package_;
    package_ = nullptr;
  }
  path_.clear();
  dropIndex();
  return ok;
}

// The maps hold positions in entries_, so all three are cleared together.
void QX_Archive::dropIndex() {
  indexed_ = false;
  entries_.clear();
  byPath_.clear();
  byName_.clear();
}

int QX_Archive::addFile(const std::string& source, const std::string& entryPath) {
  return addFileAs(source, std::string(), entryPath);
}

int QX_Archive::addFileAs(const std::string& source, const std::string& name,
                          const std::string& entryPath) {
  std::string bytes;
  // Read before openFile starts an entry, so an unreadable source leaves no empty entry behind.
  if (!readSource(source, &bytes)) return 0;
  FILE* out = package_ ? package_->openFile() : nullptr;
  if (!out) return 0;
  dropIndex();
  const std::string fileName = io::getFileFileName(name.empty() ? source : name);
  bool ok = (QX_SecretString(fileName) >> out) == 1 && (QX_SecretString(entryPath) >> out) == 1;
  if (ok && isTextKind(entryPath)) {
    ok = (QX_SecretString(bytes) >> out) == 1;
  } else if (ok) {
    // The buffer works on the bytes in place and does not own them.
    QX_BufferArray payload(bytes.data(), static_cast<int>(bytes.size()), true, false);
    payload.shake();
    ok = (payload >> out) == 1;
  }
  // The stream's error flag stays set, so a write that failed in an earlier entry also gives 0
  // here.
  return ok && !std::ferror(out) ? 1 : 0;
}

int QX_Archive::addFolder(const std::string&, const char*) { return 0; }

const std::vector<QX_Archive::Entry>& QX_Archive::entries() {
  if (indexed_ || !package_) return entries_;
  indexed_ = true;
  const int64_t n = package_->length();
  // Ids are not positions in entries_: an id without a window is skipped, and later entries then
  // move up.
  for (int64_t id = 1; id <= n && id <= INT32_MAX; ++id) {
    LIB_FILE w = package_->openFile(static_cast<int>(id));
    if (w.empty()) continue;
    // Braced initializers run left to right, and the two readName calls depend on it: the first
    // takes the name, the second the path, and the window then stands at the payload.
    Entry e{static_cast<int32_t>(id), 0, w.length(), readName(w), readName(w)};
    // Made absolute: an entry starting at 1000 with 60 bytes of names has its payload at 1060.
    // payloadWindow takes the start off again before it seeks.
    e.payload = w.start() + w.tell();
    // emplace keeps an existing key, so the first of several duplicates wins. The value is the
    // position `e` is about to get, hence before push_back.
    byPath_.emplace(e.path, entries_.size());
    byName_.emplace(e.name, entries_.size());
    entries_.push_back(std::move(e));
  }
  return entries_;
}

// The pointer leads into entries_ and holds until the next dropIndex.
const QX_Archive::Entry* QX_Archive::find(const std::string& name, bool byFileName) {
  entries();
  const auto& map = byFileName ? byName_ : byPath_;
  auto it = map.find(name);
  return it == map.end() ? nullptr : &entries_[it->second];
}

LIB_FILE QX_Archive::payloadWindow(const Entry& e) {
  LIB_FILE w = package_->openFile(e.id);
  if (!w.empty() && w.seek(e.payload - w.start(), 0) != 0) return LIB_FILE();
  return w;
}

LIB_FILE QX_Archive::inside_open(const std::string& name, bool byFileName) {
  const Entry* e = find(name, byFileName);
  return e ? payloadWindow(*e) : LIB_FILE();
}

std::string QX_Archive::getFileDataFromSecretString(const std::string& entryPath) {
  LIB_FILE w = inside_open(entryPath, false);
  if (w.empty()) return std::string();
  return readName(w);
}

char* QX_Archive::getFileData(const std::string& entryPath, int64_t* length) {
  LIB_FILE w = inside_open(entryPath, false);
  if (w.empty()) return nullptr;
  const int64_t n = w.remaining();
  // The extra byte keeps the request above zero, so an empty payload still gives a non-null
  // pointer. It is not set: callers must go by `length`, not by a terminator.
  char* data = static_cast<char*>(std::malloc(static_cast<size_t>(n) + 1));
  if (!data) return nullptr;
  if (n > 0 && w.read(data, 1, static_cast<uint64_t>(n)) != static_cast<uint64_t>(n)) {
    std::free(data);
    return nullptr;
  }
  if (length) *length = n;
  return data;
}

int QX_Archive::extract(const std::string& prefix, const std::string& folder) {
  if (!package_) return 0;
  Fd root;  // `folder` itself is the caller's: made and opened on the first entry
  bool rootTried = false;
  Fd parent;  // entries come folder by folder: open each folder once
  std::string parentPath;
  bool parentTried = false;
  for (const Entry& e : entries()) {
    if (e.path == kMarketData || e.path.compare(0, prefix.size(), prefix) != 0) continue;
    if (!guard::isSafeRelativePath(e.path)) continue;
    const std::string rel = guard::toSystemPath(e.path);
    // "a/b/c.txt" has cut = 3, leaf "c.txt" and folder part "a/b". A path without a slash goes
    // straight into the root, and one that ends in a slash names no file.
    const size_t cut = rel.rfind('/');
    const std::string leaf = cut == std::string::npos ? rel : rel.substr(cut + 1);
    const std::string folderPart = cut == std::string::npos ? std::string() : rel.substr(0, cut);
    if (leaf.empty()) continue;
    if (!rootTried) {
      rootTried = true;
      const std::string sys = folder.empty() ? "." : guard::toSystemPath(folder);
      if (io::makeDirectories(sys))
        root.reset(::open(sys.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // Without the target folder nothing can be written, so the loop ends; 1 says no more than that
    // a package was attached.
    if (root.get() < 0) return 1;
    // parentTried tells the first entry from one whose empty folder part equals the initial
    // parentPath. A folder that failed is remembered too, so the entries following it there are
    // skipped without another try.
    if (!parentTried || folderPart != parentPath) {
      parent.reset(openFolderBelow(root.get(), folderPart));
      parentPath = folderPart;
      parentTried = true;
    }
    if (parent.get() < 0) continue;
    // An empty window makes either loader answer 0, which skips the entry.
    LIB_FILE w = payloadWindow(e);
    if (isTextKind(e.path)) {
      QX_SecretString s;
      if (loadSecretString(&s, w) != 1) continue;
      const std::string text = s.getString();
      writeFileAt(parent.get(), leaf, text.data(), text.size());
    } else {
      QX_BufferArray bytes;
      if (loadBufferArray(&bytes, w) != 1) continue;
      bytes.unshake();
      writeFileAt(parent.get(), leaf, bytes.getBuffer(),
                  bytes.size() > 0 ? static_cast<size_t>(bytes.size()) : 0);
    }
  }
  return 1;
}

void QX_Archive::tree() {
  int64_t total = 0;
  for (const Entry& e : entries()) {
    std::printf("%s\\{%s", path_.c_str(), e.name.c_str());
    std::printf("[%s]}\n", e.path.c_str());
    // Counts whole entries, names included. The division below drops the remainder: 3000000 bytes
    // print as 2.
    total += e.length;
  }
  std::printf("%" PRId64 " Mo\n", total / 1048576);
  std::fflush(stdout);
}

std::string QX_Archive::chdir(const std::string& folder) {
  folder_ = folder;
  return folder_;
}

}  // namespace qxapi::archive
