// Read access to the entries of a zip archive through minizip: the entry
// names in archive order and the whole data of one entry. The ZipFile owns
// the open archive until it is destroyed. Entry names are data from the file:
// a caller that turns one into a path checks it with path_guard first.
// Not thread-safe: one thread uses one ZipFile at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ZipFile {
 public:
  // An entry that inflates to more than this is refused: no package of ours
  // holds one, and it bounds what a hostile archive can make us allocate.
  static constexpr uint64_t kMaxEntryBytes = uint64_t{256} << 20;

  // Opens the archive at `path` (not resolved). Only entries whose names
  // start with `filter` are visible; an empty filter shows them all. Null
  // when the file cannot be opened or its central directory cannot be read
  // whole.
  static std::unique_ptr<ZipFile> open(const std::string& path, const std::string& filter = "");

  ~ZipFile();
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  // Names of the visible entries, folders ("Assets/") included, in archive
  // order. A name that appears twice is listed twice; reads get the first.
  const std::vector<std::string>& entryNames() const { return names_; }
  bool fileExists(const std::string& name) const;

  // The whole data of the entry `name` into `out`. False, with `out` empty,
  // when the entry is missing or encrypted, larger than kMaxEntryBytes, or
  // its data is corrupt (bad stream, wrong size or CRC).
  bool getFileData(const std::string& name, std::vector<unsigned char>* out) const;

 private:
  struct Entry {
    uint64_t directoryPos;  // minizip's position of the entry's record
    uint64_t fileNumber;
  };

  explicit ZipFile(void* archive) : archive_(archive) {}
  bool readDirectory(const std::string& filter);

  void* archive_;  // minizip's unzFile
  std::vector<std::string> names_;
  std::map<std::string, Entry> entries_;
};

}  // namespace engine
