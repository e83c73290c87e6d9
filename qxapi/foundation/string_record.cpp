#include "qxapi/foundation/string_record.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qxapi::io {
namespace {

// Bytes are read in pieces of this size, so that a damaged count larger than
// the file never allocates more than the file holds.
constexpr size_t kReadChunk = size_t{16} * 1024;

size_t writeCount(FILE* file, uint32_t count) {
  int32_t value = static_cast<int32_t>(count);
  return fwrite(&value, sizeof value, 1, file);
}

// Reads a record; `complete` tells whether all of it was there.
size_t readRecord(FILE* file, std::string& s, bool* complete) {
  s.clear();
  int32_t count = 0;
  if (fread(&count, sizeof count, 1, file) != 1) {
    *complete = false;
    return 0;
  }
  *complete = true;
  if (count < 1) return 1;
  size_t want = static_cast<size_t>(count);
  // A count beyond the end of the file is cut to what is there; the record
  // then reads as incomplete.
  const long long left = remainingBytes(file);
  if (left >= 0 && want > static_cast<unsigned long long>(left)) {
    want = static_cast<size_t>(left);
    *complete = false;
  }
  std::string bytes;
  bytes.reserve(std::min(want, kReadChunk));
  char chunk[kReadChunk];
  while (bytes.size() < want) {
    size_t n = fread(chunk, 1, std::min(kReadChunk, want - bytes.size()), file);
    if (n == 0) break;
    bytes.append(chunk, n);
  }
  *complete = *complete && bytes.size() == static_cast<size_t>(count);
  size_t got = bytes.size();
  s.assign(bytes, 0, bytes.find('\0'));  // the text ends at its first NUL
  return 1 + got;
}

}  // namespace

long long remainingBytes(FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const long pos = ftell(file);
  if (pos < 0) return -1;
  return st.st_size > pos ? static_cast<long long>(st.st_size - pos) : 0;
}

size_t writeString(FILE* file, const std::string& s) {
  const size_t n = strlen(s.c_str());
  size_t items = writeCount(file, static_cast<uint32_t>(n));
  if (n > 0) items += fwrite(s.data(), 1, n, file);
  return items;
}

size_t writeString(FILE* file, const std::string& s, unsigned long n) {
  const uint32_t count = static_cast<uint32_t>(n);
  size_t items = writeCount(file, count);
  // A negative count stands for the empty text; no bytes follow it.
  if (static_cast<int32_t>(count) < 1) return items;
  const size_t have = std::min<size_t>(count, s.size());
  if (have > 0) items += fwrite(s.data(), 1, have, file);
  static const char kZeros[256] = {};
  for (size_t left = count - have; left > 0;) {
    size_t piece = std::min(left, sizeof kZeros);
    size_t put = fwrite(kZeros, 1, piece, file);
    items += put;
    if (put != piece) break;
    left -= piece;
  }
  return items;
}

size_t readString(FILE* file, std::string& s) {
  bool complete = false;
  return readRecord(file, s, &complete);
}

bool readStringChecked(FILE* file, std::string& s) {
  bool complete = false;
  readRecord(file, s, &complete);
  return complete;
}

}  // namespace qxapi::io
