// The minizip steps that every reader of an archive shares: opening an
// archive file safely, and reading one entry as a checked stream (encrypted
// and oversized entries refused, the data held to its declared size, the CRC
// checked at the end). ZipFile reads entries whole through it; the package
// unpacker streams them to files. The caller owns the minizip handle; a
// ZipEntryReader only opens and closes the current entry of it.
// Not thread-safe: one thread uses one archive at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class ZipOpenResult { kOpened, kEmpty, kFailed };

// Opens the regular file at `path` (not resolved) with minizip and stores the
// handle (an unzFile) in `*archive`. kEmpty, with no handle, for an archive
// that holds nothing but its end record, which minizip itself refuses.
// kFailed for anything else it cannot open, a FIFO or a folder included.
ZipOpenResult openZipArchive(const std::string& path, void** archive);

class ZipEntryReader {
 public:
  enum class Status { kOpened, kRefused, kCannotOpen };

  // Minizip's code for data that does not match its declared size.
  static constexpr int kSizeMismatch = -103;  // UNZ_BADZIPFILE

  explicit ZipEntryReader(void* archive) : archive_(archive) {}
  // Closes the entry when it is still open (its data then counts as unread).
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  // Opens the archive's current entry. kRefused, without opening it, when the
  // entry is encrypted or declares more than `maxBytes`; kCannotOpen when
  // minizip cannot start reading it.
  Status open(uint64_t maxBytes);
  uint64_t declaredSize() const { return declared_; }

  // Reads up to `size` bytes into `buffer`: the count read, 0 at the end of
  // the data, or a negative minizip code for a damaged stream, including
  // data running past the declared size (kSizeMismatch).
  int read(void* buffer, unsigned size);

  // Closes the entry: 0 when exactly the declared bytes were read and the
  // CRC matches, else a negative minizip code (kSizeMismatch for fewer
  // bytes, -105 for a CRC mismatch).
  int close();

 private:
  void* archive_;  // the caller's unzFile
  bool open_ = false;
  uint64_t declared_ = 0;
  uint64_t read_ = 0;
};

}  // namespace engine
