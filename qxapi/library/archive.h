// A file archive on a content package: each entry holds one file as its
// name, its path inside the archive (backslashes), both secret strings, and
// its contents, a secret string for text kinds (TXT, XML, MRSCENE, VQSCENE,
// TMX, TSX by the path's extension, any case) and a shaken scrambled buffer
// for everything else. The archive owns its package, also one handed to it.
// An index of the names is built once per opened package, so lookups read
// only the entry they find. Single-threaded: the package file position is shared.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "qxapi/library/lib_file.h"
#include "qxapi/library/library.h"

namespace qxapi::archive {

class QX_Archive {
 public:
  // No package; prints "Archive initialized".
  QX_Archive();
  // Takes ownership of `package`.
  explicit QX_Archive(library::QX_Library* package);
  // A new package created at `path`.
  explicit QX_Archive(const std::string& path);
  // Closes the package; a finish that fails is reported in one line on
  // standard output, since nothing can answer it.
  ~QX_Archive();
  QX_Archive(const QX_Archive&) = delete;
  QX_Archive& operator=(const QX_Archive&) = delete;

  // 0 when a package is attached. Otherwise the package's init result; on
  // failure no package stays attached, so open can be tried again.
  int open(const std::string& path, library::LIBRARY_EXPLORE_MODE mode);
  // Closes and deletes the package; the archive path becomes empty. Answers
  // the package's close: 0 when nothing was open or the finish failed (a
  // package being created is then incomplete), else 1.
  int close();

  // Adds `source` as a new entry under `entryPath`, named after the last part
  // of `source` (or of `name` when not empty). 1 added; 0 when the source
  // cannot be read, the package is not being created, or a write fails.
  int addFile(const std::string& source, const std::string& entryPath);
  int addFileAs(const std::string& source, const std::string& name, const std::string& entryPath);
  // Not supported: answers 0.
  int addFolder(const std::string& folder, const char* pattern);

  // The window over the first entry whose path (or file name) equals `name`
  // byte for byte, positioned at its payload; the empty window when none does.
  library::LIB_FILE inside_open(const std::string& name, bool byFileName);
  // The text of a text-kind payload; "" when no entry has that path.
  std::string getFileDataFromSecretString(const std::string& entryPath);
  // The payload as stored, exactly its bytes, in a buffer the caller frees
  // with free(); `length` receives their count. Null when no entry matches.
  char* getFileData(const std::string& entryPath, int64_t* length);
  // Writes every entry whose path starts with `prefix` (but never
  // "Assets\MarketData.xml") under `folder`, creating nested folders. Paths
  // that would leave the folder, and files that cannot be written, are
  // skipped. Below `folder` no link is followed: a folder name that is a
  // link skips the entry, a file name that is one is replaced. An existing
  // file is replaced through a temporary renamed over it, so no FIFO is
  // opened and a failed write keeps the old file.
  // 0 when no package is attached, else 1.
  int extract(const std::string& prefix, const std::string& folder);
  // Prints "archive\{name[path]}" per entry, then the total in whole MiB.
  void tree();
  std::string chdir(const std::string& folder);

  library::QX_Library* getPackage() { return package_; }

  // Text kind of an entry path, by its extension.
  static bool isTextKind(const std::string& entryPath);

 private:
  struct Entry {
    int32_t id;
    int64_t payload;  // absolute offset of the payload
    int64_t length;   // bytes of the whole entry
    std::string name;
    std::string path;
  };
  const std::vector<Entry>& entries();
  const Entry* find(const std::string& name, bool byFileName);
  library::LIB_FILE payloadWindow(const Entry& e);
  void dropIndex();

  library::QX_Library* package_ = nullptr;
  std::string path_;
  std::string folder_;
  bool indexed_ = false;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> byPath_;  // first entry of each path
  std::unordered_map<std::string, size_t> byName_;  // first entry of each file name
};

}  // namespace qxapi::archive
