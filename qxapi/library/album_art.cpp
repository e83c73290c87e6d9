/*
 * Saves a set of numbered pictures as one block in a package stream and reads them back singly.
 * Setting a picture stores only its path; the picture file is read when the block is written. A
 * block is two int32 values, then length-prefixed records. Loading walks the lengths and keeps
 * offsets, so a picture's bytes are read only when it is asked for. That needs loadMap first, with
 * its stream still open.
 */
#include "qxapi/library/album_art.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdlib>
#include <memory>

#include "qxapi/guard/path_guard.h"
#include "qxapi/library/detail.h"

namespace qxapi::library {

namespace {

using detail::readInt32;
using detail::readInt64;
using detail::writeInt32;
using detail::writeInt64;

// The picture's bytes when its file holds 1 to kMaxAlbumArtBytes of them.
char* readPicture(const std::string& path, int* size) {
  if (path.empty()) return nullptr;
  const std::string sys = guard::toSystemPath(path);
  struct stat st {};
  if (stat(sys.c_str(), &st) != 0 || st.st_size < 1 || st.st_size > kMaxAlbumArtBytes) {
    return nullptr;
  }
  FILE* f = std::fopen(sys.c_str(), "rb");
  if (!f) return nullptr;
  const size_t n = static_cast<size_t>(st.st_size);
  char* bytes = static_cast<char*>(std::malloc(n));
  // A file that shrank after the stat gives a short read and counts as no picture. On success the
  // caller must free the bytes.
  if (bytes && std::fread(bytes, 1, n, f) != n) {
    std::free(bytes);
    bytes = nullptr;
  }
  std::fclose(f);
  *size = static_cast<int>(n);
  return bytes;
}

// One slot record: its int64 length (the field included), then `n` bytes.
// The length goes first so the package stream never seeks back over it.
bool writeSlot(FILE* f, const char* body, size_t n) {
  return writeInt64(f, static_cast<int64_t>(n + 8)) && (n == 0 || std::fwrite(body, 1, n, f) == n);
}

}  // namespace

// The old picture is dropped first, so a null stream or failed read leaves none. The writer shakes
// the bytes before storing them, hence the unshake here.
int QX_AlbumArt::operator<<(FILE* file) {
  picture_.reset();
  if (!file) return 0;
  auto picture = std::make_unique<certificate::QX_BufferArray>();
  if ((*picture << file) != 1) return 0;
  picture->unshake();
  picture_ = std::move(picture);
  return 1;
}

QX_AlbumArtManager::QX_AlbumArtManager() {
  for (int i = 1; i <= kAlbumArtSlots; ++i) slots_.push_back({std::string(), i});
}

int QX_AlbumArtManager::setPicture(const std::string& path, int number) {
  if (number < 1 || number > kAlbumArtSlots) return 0;
  // loadMap overwrites slotMax_, so paths are refused after loading a block that declares fewer
  // records than there are slots.
  if (slotMax_ < static_cast<int32_t>(slots_.size())) return 0;
  slots_[static_cast<size_t>(number - 1)].path = path;
  return 1;
}

int QX_AlbumArtManager::operator>>(FILE* file) {
  if (!file) return 0;
  slotCount_ = static_cast<int32_t>(slots_.size());
  if (!writeInt32(file, slotCount_) || !writeInt32(file, slotMax_)) return 0;
  for (const Slot& slot : slots_) {
    int size = 0;
    // An unreadable, empty or oversized picture does not fail the save: its slot becomes a bare
    // 8-byte record, keeping later slots at their numbers.
    char* bytes = readPicture(slot.path, &size);
    bool ok;
    if (bytes) {
      // The buffer does not own the bytes: they are freed here.
      certificate::QX_BufferArray picture(bytes, size, true, true);
      picture.shake();
      char* record = nullptr;
      size_t recordBytes = 0;
      FILE* m = open_memstream(&record, &recordBytes);
      ok = m && (picture >> m) == 1;
      // The memory stream's pointer and size are final only once it is closed, so this must
      // precede writeSlot.
      if (m && std::fclose(m) != 0) ok = false;
      ok = ok && writeSlot(file, record, recordBytes);
      std::free(record);
      std::free(bytes);
    } else {
      ok = writeSlot(file, nullptr, 0);
    }
    if (!ok) return 0;
  }
  return 1;
}

int QX_AlbumArtManager::loadMap(FILE* file, int64_t limit) {
  if (!file) return 0;
  file_ = file;
  index_.clear();
  blockStart_ = ftello(file);
  if (limit < 0) {
    if (fseeko(file, 0, SEEK_END) != 0) return 0;
    limit = ftello(file);
    if (fseeko(file, blockStart_, SEEK_SET) != 0) return 0;
  }
  int32_t count = 0;
  int32_t maximum = 0;
  if (blockStart_ < 0 || !readInt32(file, &count) || !readInt32(file, &maximum)) return 0;
  slotCount_ = count;
  slotMax_ = maximum;
  int64_t p = blockStart_ + 8;
  // Every record is at least its 8-byte length field, so the limit bounds the loop.
  if (maximum < 0 || maximum > (limit - p) / 8) return 0;
  for (int32_t i = 0; i < maximum; ++i) {
    int64_t len = 0;
    if (!detail::readAt(file, &len, 8, p)) return 0;
    // Comparing with the bytes left avoids overflowing p + len on a damaged length.
    if (len < 8 || len > limit - p) return 0;
    // With p at 8, a length of 108 gives offset 16, size 100 and the next record at 116.
    index_.push_back({p + 8, len - 8});
    p += len;
  }
  return fseeko(file, p, SEEK_SET) == 0 ? 1 : 0;
}

QX_AlbumArt QX_AlbumArtManager::getAlbumArt(int number) {
  QX_AlbumArt art;
  if (number < 1 || number > kAlbumArtSlots || !file_) return art;
  if (index_.size() < static_cast<size_t>(number)) return art;
  const IndexRecord& r = index_[static_cast<size_t>(number - 1)];
  if (r.size < 1) return art;
  // The stream position is restored afterwards, so a lookup does not disturb other reading.
  const off_t here = ftello(file_);
  if (here < 0 || fseeko(file_, r.offset, SEEK_SET) != 0) return art;
  art << file_;
  fseeko(file_, here, SEEK_SET);
  return art;
}

}  // namespace qxapi::library
