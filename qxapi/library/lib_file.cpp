/*
 * Keeps reads inside one entry of a shared package file and decodes coded objects from it. A
 * window's position is the file's position less the entry's start, so using another window of the
 * same file moves this one as well. Table and string loaders test a stored count against the bytes
 * left before they allocate, and change their target once the record has been read. Buffers and
 * node trees, whose readers want a FILE, are parsed from a copy of the rest of the entry in
 * memory.
 */
#include "qxapi/library/lib_file.h"

#include <sys/types.h>

#include <memory>
#include <vector>

#include "qxapi/foundation/node_tree_file.h"

namespace qxapi::library {

namespace {

using certificate::QX_CertKey;

// The test on remaining must come first, because a cut read answers in bytes: with 1 byte left,
// read would return 1 and look like one whole item.
bool readWord(LIB_FILE& w, int32_t* v) { return w.remaining() >= 4 && w.read(v, 4, 1) == 1; }

// A table block: kind word (not tested), count, entries; all inside the window.
template <typename Table>
bool readTable(LIB_FILE& w, Table* out) {
  int32_t kind = 0, count = 0;
  if (!readWord(w, &kind) || !readWord(w, &count) || count < 0) return false;
  using Entry = typename Table::Entry;
  // Dividing avoids an overflow and refuses a damaged count before memory is asked for. With 20
  // bytes left and 8-byte entries, a count of 2 passes and 3 does not.
  if (static_cast<int64_t>(count) > w.remaining() / static_cast<int64_t>(sizeof(Entry)))
    return false;
  std::vector<Entry> entries(static_cast<size_t>(count));
  if (count > 0 && w.read(entries.data(), sizeof(Entry), entries.size()) != entries.size()) {
    return false;
  }
  *out = Table(entries.data(), count);
  return true;
}

// Runs a file reader of the foundation on a copy of the rest of the entry,
// so a record cut by the entry's end reads as cut; the window then moves past
// what the reader consumed.
template <typename Reader>
bool readThroughCopy(LIB_FILE& w, Reader reader) {
  const int64_t left = w.remaining();
  // With nothing left the reader is still called, so it must test for null.
  if (left <= 0) return reader(nullptr);
  const int64_t here = w.tell();
  std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(left)]);
  if (w.read(bytes.get(), 1, static_cast<uint64_t>(left)) != static_cast<uint64_t>(left)) {
    return false;
  }
  FILE* m = fmemopen(bytes.get(), static_cast<size_t>(left), "rb");
  if (!m) return false;
  const bool ok = reader(m);
  // The copy's position is the number of bytes used: from 100 with 40 used, the window goes to
  // 140. A failed reader counts as 0, which puts the window back to where the record began.
  const int64_t used = ok ? static_cast<int64_t>(ftello(m)) : 0;
  std::fclose(m);
  w.seek(here + used, 0);
  return ok;
}

}  // namespace

void LIB_FILE::setData(FILE* file, int64_t start, int64_t end) {
  file_ = file;
  start_ = start;
  end_ = end;
}

// Needs a file, so the callers test file_ first. The result is negative or above length() when the
// shared position lies outside the entry.
int64_t LIB_FILE::tell() const { return static_cast<int64_t>(ftello(file_)) - start_; }

int64_t LIB_FILE::remaining() const {
  if (!file_) return 0;
  const int64_t r = tell();
  return r < 0 || r > length() ? 0 : length() - r;
}

uint64_t LIB_FILE::read(void* buffer, uint64_t size, uint64_t count) {
  if (!file_) return 0;
  const int64_t r = tell();
  if (r < 0 || r >= length()) return 0;
  const uint64_t left = static_cast<uint64_t>(length() - r);
  uint64_t want = 0;
  // A product that overflows counts as not fitting. With 10 bytes left, 3 items of 4 ask for 12,
  // so 10 single bytes are read and 10 is returned.
  if (!__builtin_mul_overflow(size, count, &want) && want <= left) {
    return std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file_);
  }
  return std::fread(buffer, 1, static_cast<size_t>(left), file_);
}

int LIB_FILE::seek(int64_t offset, int whence) {
  if (!file_) return -1;
  // An absolute file offset in all three cases. In an entry from 100 to 150, seek(-10, 2) gives
  // 140 and is done, while seek(60, 0) gives 160 and is refused by the range test below.
  int64_t target = 0;
  switch (whence) {
    case 0:
      if (offset < 0 || __builtin_add_overflow(start_, offset, &target)) return -1;
      break;
    case 1:
      if (__builtin_add_overflow(static_cast<int64_t>(ftello(file_)), offset, &target)) return -1;
      break;
    case 2:
      if (offset > 0 || __builtin_add_overflow(end_, offset, &target)) return -1;
      break;
    default:
      return -1;
  }
  if (target < start_ || target > end_) return -1;
  return fseeko(file_, target, SEEK_SET);
}

int loadOscillation(certificate::QX_Oscillation* table, LIB_FILE& window) {
  if (!table || window.empty()) return 0;
  return readTable(window, table) ? 1 : 0;
}

int loadOscillator(certificate::QX_Oscillator* table, LIB_FILE& window) {
  if (!table || window.empty()) return 0;
  return readTable(window, table) ? 1 : 0;
}

int loadCertKey(QX_CertKey* key, LIB_FILE& window) {
  if (!key || window.empty()) return 0;
  int32_t kind = 0;
  certificate::QX_Oscillation values;
  certificate::QX_Oscillator signs;
  if (!readWord(window, &kind) || !readTable(window, &values) || !readTable(window, &signs))
    return 0;
  *key = QX_CertKey(values, signs);
  return 1;
}

int loadSecretString(certificate::QX_SecretString* s, LIB_FILE& window) {
  if (!s || window.empty()) return 0;
  int32_t count = 0;
  if (!readWord(window, &count)) return 0;
  if (count <= 0) {
    s->clear();
    return 1;
  }
  if (count > window.remaining() / 4) return 0;
  std::unique_ptr<int32_t[]> codes(new int32_t[static_cast<size_t>(count)]);
  if (window.read(codes.get(), 4, static_cast<uint64_t>(count)) != static_cast<uint64_t>(count)) {
    return 0;
  }
  // Ownership of the codes passes to the string here; an early return above frees them.
  s->setBuffer(codes.release(), count);
  return 1;
}

int loadBufferArray(certificate::QX_BufferArray* buffer, LIB_FILE& window) {
  if (!buffer || window.empty()) return 0;
  // Emptied first, so a failed load does not leave the previous bytes behind.
  buffer->clear();
  return readThroughCopy(window, [&](FILE* f) { return f && (*buffer << f) == 1; }) ? 1 : 0;
}

QX_Node* takeENode(LIB_FILE& window, const QX_CertKey* key) {
  if (window.empty()) return nullptr;
  QX_Node* node = nullptr;
  // The tree comes out through the captured `node`; the returned bool decides whether the window
  // moves past the record.
  readThroughCopy(window, [&](FILE* f) {
    node = f ? io::takeENode(f, key) : nullptr;
    return node != nullptr;
  });
  return node;
}

}  // namespace qxapi::library
