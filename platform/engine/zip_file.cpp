#include "platform/engine/zip_file.h"

#include <minizip/unzip.h>

#include <algorithm>

#include "platform/engine/zip_reader.h"

namespace engine {
namespace {

constexpr size_t kReadChunk = size_t{32} * 1024;
// Growth is by what actually inflates, not by the size the header claims.
constexpr uint64_t kMaxReserve = 1u << 20;

unzFile handle(void* archive) { return static_cast<unzFile>(archive); }

}  // namespace

std::unique_ptr<ZipFile> ZipFile::open(const std::string& path, const std::string& filter) {
  void* archive = nullptr;
  const ZipOpenResult opened = openZipArchive(path, &archive);
  if (opened == ZipOpenResult::kFailed) return nullptr;
  std::unique_ptr<ZipFile> zip(new ZipFile(archive));
  if (!zip->readDirectory(filter)) return nullptr;
  return zip;
}

ZipFile::~ZipFile() {
  if (archive_) unzClose(handle(archive_));
}

bool ZipFile::readDirectory(const std::string& filter) {
  if (!archive_) return true;
  unzFile zf = handle(archive_);
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zf, &global) != UNZ_OK) return false;
  if (global.number_entry == 0) return true;
  // Each step reads one directory record from the file, so a count that
  // claims more records than the file holds ends in an error, not a loop.
  uint64_t read = 0;
  int rc = unzGoToFirstFile(zf);
  while (rc == UNZ_OK) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return false;
    }
    // size_filename comes from a 16-bit field: at most 64 KiB.
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zf, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      return false;
    }
    unz64_file_pos pos;
    if (unzGetFilePos64(zf, &pos) != UNZ_OK) return false;
    if (name.compare(0, filter.size(), filter) == 0) {
      names_.push_back(name);
      entries_.emplace(name, Entry{pos.pos_in_zip_directory, pos.num_of_file});
    }
    // minizip reads a count of 65,535 as one that may have overflowed and
    // walks on past it into whatever follows: the count read is the end.
    if (++read == global.number_entry) return true;
    rc = unzGoToNextFile(zf);
  }
  return rc == UNZ_END_OF_LIST_OF_FILE;
}

bool ZipFile::fileExists(const std::string& name) const { return entries_.count(name) != 0; }

bool ZipFile::getFileData(const std::string& name, std::vector<unsigned char>* out) const {
  out->clear();
  auto it = entries_.find(name);
  if (it == entries_.end() || !archive_) return false;
  unzFile zf = handle(archive_);
  unz64_file_pos pos;
  pos.pos_in_zip_directory = it->second.directoryPos;
  pos.num_of_file = it->second.fileNumber;
  if (unzGoToFilePos64(zf, &pos) != UNZ_OK) return false;
  ZipEntryReader reader(archive_);
  if (reader.open(kMaxEntryBytes) != ZipEntryReader::Status::kOpened) return false;
  out->reserve(static_cast<size_t>(std::min<uint64_t>(reader.declaredSize(), kMaxReserve)));
  unsigned char chunk[kReadChunk];
  bool ok = true;
  for (;;) {
    const int n = reader.read(chunk, sizeof chunk);
    if (n < 0) ok = false;
    if (n <= 0) break;
    out->insert(out->end(), chunk, chunk + n);
  }
  if (reader.close() != UNZ_OK) ok = false;
  if (!ok) {
    out->clear();
    out->shrink_to_fit();
  }
  return ok;
}

}  // namespace engine
