#include "platform/engine/zip_reader.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

static_assert(ZipEntryReader::kSizeMismatch == UNZ_BADZIPFILE, "minizip's code");

unzFile handle(void* archive) { return static_cast<unzFile>(archive); }

// minizip takes an end record found at offset 0 for "no end record", so it
// refuses the archive that holds nothing but that record: an empty zip.
bool isEmptyArchive(const std::string& path) {
  constexpr size_t kEndRecordBytes = 22;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char rec[kEndRecordBytes];
  const bool read = std::fread(rec, 1, sizeof rec, f) == sizeof rec;
  const bool atEnd = read && std::fgetc(f) == EOF;
  std::fclose(f);
  static const unsigned char kEmpty[kEndRecordBytes] = {'P', 'K', 5, 6};
  return atEnd && std::memcmp(rec, kEmpty, sizeof rec) == 0;
}

}  // namespace

ZipOpenResult openZipArchive(const std::string& path, void** archive) {
  *archive = nullptr;
  // Only regular files: opening a FIFO or a device could block for ever.
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return ZipOpenResult::kFailed;
  }
  if (unzFile zf = unzOpen64(path.c_str())) {
    *archive = zf;
    return ZipOpenResult::kOpened;
  }
  return isEmptyArchive(path) ? ZipOpenResult::kEmpty : ZipOpenResult::kFailed;
}

ZipEntryReader::~ZipEntryReader() {
  if (open_) unzCloseCurrentFile(handle(archive_));
}

ZipEntryReader::Status ZipEntryReader::open(uint64_t maxBytes) {
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(handle(archive_), &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return Status::kCannotOpen;
  }
  const bool encrypted = (info.flag & 1) != 0;
  if (encrypted || info.uncompressed_size > maxBytes) return Status::kRefused;
  if (unzOpenCurrentFile(handle(archive_)) != UNZ_OK) return Status::kCannotOpen;
  open_ = true;
  declared_ = info.uncompressed_size;
  read_ = 0;
  return Status::kOpened;
}

int ZipEntryReader::read(void* buffer, unsigned size) {
  const int n = unzReadCurrentFile(handle(archive_), buffer, size);
  if (n <= 0) return n;
  read_ += static_cast<uint64_t>(n);
  return read_ > declared_ ? kSizeMismatch : n;
}

int ZipEntryReader::close() {
  if (!open_) return UNZ_PARAMERROR;
  open_ = false;
  // Reports a CRC mismatch once the whole entry was read.
  const int rc = unzCloseCurrentFile(handle(archive_));
  if (read_ != declared_) return kSizeMismatch;
  return rc;
}

}  // namespace engine
