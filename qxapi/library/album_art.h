// Cover pictures of a content package: the seven slots a package being
// created stores, the block that holds them after the id key block, the index
// read when a package is opened, and one fetched picture. The manager owns
// its slots and index and only points to the package file (the package owns
// it); a picture owns its bytes. Single-threaded; fetching moves the shared
// package file position and puts it back.
//
// Block (little-endian, no padding): int32 slot count, int32 slot maximum,
// then per slot an int64 record length L (8 for an empty slot) followed by
// L - 8 bytes: the picture shaken once, as a scrambled-buffer record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/buffer_array.h"

namespace qxapi::library {

// Pictures above this many bytes leave their slot empty.
constexpr int64_t kMaxAlbumArtBytes = 1048576;
constexpr int kAlbumArtSlots = 7;

class QX_AlbumArt {
 public:
  QX_AlbumArt() = default;
  virtual ~QX_AlbumArt() = default;
  QX_AlbumArt(QX_AlbumArt&&) = default;
  QX_AlbumArt& operator=(QX_AlbumArt&&) = default;

  // Reads one scrambled-buffer record at the file position and unshakes it.
  // 1 done; 0 for a null file or a damaged record (the picture is then empty).
  int operator<<(FILE* file);

  int size() const { return picture_ ? picture_->size() : 0; }
  int length() const { return size(); }
  // The bytes, owned by the picture; null for an empty one.
  char* getBuffer() { return picture_ ? picture_->getBuffer() : nullptr; }
  bool empty() const { return size() == 0; }

 private:
  std::unique_ptr<certificate::QX_BufferArray> picture_;
};

class QX_AlbumArtManager {
 public:
  QX_AlbumArtManager();
  virtual ~QX_AlbumArtManager() = default;

  // 1 after storing `path` in slot `number` (1 to 7); 0 and no change for
  // another number or when the block read holds fewer than seven slots.
  int setPicture(const std::string& path, int number);

  // Writes the block at the file position; pictures are read from their
  // paths then. 1 done; 0 for a null file or a failed write or seek.
  int operator>>(FILE* file);
  // Reads the block's index at the file position and leaves the file after
  // the block. 1 done; 0 for a null file or a damaged block: a negative slot
  // maximum, a record shorter than its length field or running past `limit`
  // (the offset the block must end by; the file's end when negative).
  int loadMap(FILE* file, int64_t limit = -1);

  // The picture of slot `number`, or an empty one.
  QX_AlbumArt getAlbumArt(int number);

  int size() const { return slotCount_; }
  int length() const { return slotCount_; }
  int max() const { return slotMax_; }

 private:
  struct IndexRecord {
    int64_t offset;
    int64_t size;
  };
  struct Slot {
    std::string path;
    int32_t number;
  };

  int32_t slotCount_ = 0;
  int32_t slotMax_ = kAlbumArtSlots;
  std::vector<IndexRecord> index_;
  std::vector<Slot> slots_;
  FILE* file_ = nullptr;
  int64_t blockStart_ = 0;
};

}  // namespace qxapi::library
