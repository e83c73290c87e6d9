#include "qxapi/library/archive.h"

#include <sys/stat.h>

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

std::string readName(LIB_FILE& w) {
  QX_SecretString s;
  return loadSecretString(&s, w) == 1 ? s.getString() : std::string();
}

// The whole source file; false when it cannot be read.
bool readSource(const std::string& path, std::string* out) {
  FILE* f = std::fopen(guard::toSystemPath(path).c_str(), "rb");
  if (!f) return false;
  struct stat st {};
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= INT_MAX;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace

QX_Archive::QX_Archive() { std::cout << "Archive initialized" << std::endl; }

QX_Archive::QX_Archive(library::QX_Library* package) : package_(package) {}

QX_Archive::QX_Archive(const std::string& path) : package_(new library::QX_Library), path_(path) {
  package_->init(path, library::LIBRARY_CREATE_MODE, -1);
}

QX_Archive::~QX_Archive() { close(); }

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
  if (package->init(path, mode, -1) != 1) return 0;
  dropIndex();
  package_ = package.release();
  path_ = path;
  if (mode == library::LIBRARY_READ_MODE) entries();  // the name index, once per open
  return 1;
}

void QX_Archive::close() {
  if (package_) {
    package_->close();
    delete package_;
    package_ = nullptr;
  }
  path_.clear();
  dropIndex();
}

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
  return ok && !std::ferror(out) ? 1 : 0;
}

int QX_Archive::addFolder(const std::string&, const char*) { return 0; }

const std::vector<QX_Archive::Entry>& QX_Archive::entries() {
  if (indexed_ || !package_) return entries_;
  indexed_ = true;
  const int64_t n = package_->length();
  for (int64_t id = 1; id <= n && id <= INT32_MAX; ++id) {
    LIB_FILE w = package_->openFile(static_cast<int>(id));
    if (w.empty()) continue;
    Entry e{static_cast<int32_t>(id), 0, w.length(), readName(w), readName(w)};
    e.payload = w.start() + w.tell();
    byPath_.emplace(e.path, entries_.size());
    byName_.emplace(e.name, entries_.size());
    entries_.push_back(std::move(e));
  }
  return entries_;
}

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
  std::string madeFolder;  // entries come folder by folder: ask once per folder
  for (const Entry& e : entries()) {
    if (e.path == kMarketData || e.path.compare(0, prefix.size(), prefix) != 0) continue;
    std::string out;
    if (!guard::resolveUnder(folder, e.path, &out)) continue;
    const std::string parent = out.substr(0, out.rfind('/'));
    if (parent != madeFolder) {
      if (!io::makeDirectories(parent)) continue;
      madeFolder = parent;
    }
    LIB_FILE w = payloadWindow(e);
    std::string text;
    QX_BufferArray bytes;
    const bool textKind = isTextKind(e.path);
    if (textKind) {
      QX_SecretString s;
      if (loadSecretString(&s, w) != 1) continue;
      text = s.getString();
    } else {
      if (loadBufferArray(&bytes, w) != 1) continue;
      bytes.unshake();
    }
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) continue;
    if (textKind) {
      std::fwrite(text.data(), 1, text.size(), f);
    } else if (bytes.size() > 0) {
      std::fwrite(bytes.getBuffer(), 1, static_cast<size_t>(bytes.size()), f);
    }
    std::fclose(f);
  }
  return 1;
}

void QX_Archive::tree() {
  int64_t total = 0;
  for (const Entry& e : entries()) {
    std::printf("%s\\{%s", path_.c_str(), e.name.c_str());
    std::printf("[%s]}\n", e.path.c_str());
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
