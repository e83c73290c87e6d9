#include "qxapi/foundation/buffer_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "qxapi/foundation/cipher_io.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::certificate {

namespace {

// Longest step round that the walk turns into a mask; a loaded record may
// hold steps far beyond the 1 ... 4 that shake draws.
constexpr int64_t kMaxPatternCycle = int64_t{1} << 16;

FILE* openFile(const std::string& path, const char* mode) {
  return std::fopen(guard::toSystemPath(path).c_str(), mode);
}

bool writeBlock(FILE* f, const int32_t* p, size_t n) {
  return io::writeWord(f, static_cast<int32_t>(n)) && io::writeEntries(f, p, n);
}

// Reads a count and that many int32 entries (times `width` words each).
bool readBlock(FILE* f, size_t width, std::vector<int32_t>* out) {
  int32_t n = 0;
  if (!io::readWord(f, &n) || n < 0) return false;
  return io::readEntries(f, static_cast<size_t>(n) * width, out);
}

#if defined(__SSE2__)
// The 16 bytes of v in reverse order (SSE2 has no byte shuffle: dwords,
// then words, then the bytes of each word).
inline __m128i reversed16(__m128i v) {
  v = _mm_shuffle_epi32(v, 0x1B);
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}
#endif

// Reverses [first, last), sixteen (else eight) bytes from each end at a time.
void reverseBytes(char* first, char* last) {
#if defined(__SSE2__)
  while (last - first >= 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(first), reversed16(b));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last - 16), reversed16(a));
    first += 16;
    last -= 16;
  }
#endif
  while (last - first >= 16) {
    uint64_t a, b;
    std::memcpy(&a, first, 8);
    std::memcpy(&b, last - 8, 8);
    a = __builtin_bswap64(a);
    b = __builtin_bswap64(b);
    std::memcpy(first, &b, 8);
    std::memcpy(last - 8, &a, 8);
    first += 8;
    last -= 8;
  }
  std::reverse(first, last);
}

// Exchanges n bytes at a and b, ranges that do not overlap.
void exchangeBytes(char* a, char* b, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + i), y);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i), x);
  }
#endif
  for (; i < n; ++i) std::swap(a[i], b[i]);
}

}  // namespace

// ---- QX_ShakedArray ----

QX_ShakedArray::QX_ShakedArray(int length) {
  if (length <= 0) return;
  const int divisor = std::rand() % 9 + 4;
  const int q = length / divisor;
  // Too short to cut: drawn lengths would all be 0 and never cover it.
  if (q == 0) {
    slots_.assign(1, length);
    return;
  }
  const int half = q / 2;
  std::vector<int32_t> draws;
  int64_t covered = 0;
  while (covered < length) {
    int32_t d = half + std::rand() % (q + 1);
    draws.push_back(d);
    covered += 2 * static_cast<int64_t>(d);
  }
  const size_t slots = 2 * draws.size();
  slots_.assign(slots, 0);
  for (int32_t d : draws) {
    int placed = 0;
    for (size_t tries = 0; tries < slots && placed < 2; ++tries) {
      size_t s = static_cast<size_t>(std::rand()) % slots;
      if (slots_[s] == 0) {
        slots_[s] = d;
        ++placed;
      }
    }
    for (size_t s = 0; s < slots && placed < 2; ++s) {
      if (slots_[s] == 0) {
        slots_[s] = d;
        ++placed;
      }
    }
  }
}

// ---- QX_BufferArray: construction and ownership ----

QX_BufferArray::QX_BufferArray() { setLines({}); }

QX_BufferArray::QX_BufferArray(char* buf, int size, bool detached, bool mallocAllocated)
    : buffer_(buf),
      size_(buf && size > 0 ? size : 0),
      detached_(detached),
      mallocAllocated_(mallocAllocated) {
  setLines({});
}

QX_BufferArray::QX_BufferArray(char* buf, int size, int lines, bool detached, bool mallocAllocated)
    : QX_BufferArray(buf, size, detached, mallocAllocated) {
  if (lines <= 0) lines = 1;
  lineLength_ = size_ / lines + size_ % lines;
  setLines(std::vector<int32_t>(static_cast<size_t>(lines), lineLength_));
}

QX_BufferArray::QX_BufferArray(char* buf, int size, int lines, int lineLength, bool detached,
                               bool mallocAllocated)
    : QX_BufferArray(buf, size, detached, mallocAllocated) {
  if (lines <= 0) lines = 1;
  lineLength_ = lineLength;
  setLines(std::vector<int32_t>(static_cast<size_t>(lines), lineLength));
}

QX_BufferArray::~QX_BufferArray() { freeBuffer(); }

void QX_BufferArray::freeBuffer() {
  if (!detached_ && buffer_) {
    if (mallocAllocated_) {
      std::free(buffer_);
    } else {
      delete[] buffer_;
    }
  }
  buffer_ = nullptr;
}

void QX_BufferArray::setLines(std::vector<int32_t> lengths) {
  lines_ = std::move(lengths);
  lineCount_ = lines_.empty() ? 1 : static_cast<int32_t>(lines_.size());
  starts_.assign(lines_.size() + 1, 0);
  for (size_t k = 0; k < lines_.size(); ++k) starts_[k + 1] = starts_[k] + lines_[k];
}

void QX_BufferArray::setAxe(int* lengths, int count) {
  std::vector<int32_t> table;
  if (lengths && count > 0) table.assign(lengths, lengths + count);
  delete[] lengths;
  setLines(std::move(table));
}

void QX_BufferArray::setBuffer(char* buf, int size, int state) {
  freeBuffer();
  buffer_ = buf;
  size_ = buf && size > 0 ? size : 0;
  state_ = state;
  mallocAllocated_ = true;
}

int QX_BufferArray::detachBuffer() {
  if (detached_) return 0;
  detached_ = true;
  return 1;
}

int QX_BufferArray::clear() {
  freeBuffer();
  size_ = 0;
  setLines({});
  lineLength_ = 1;
  state_ = 0;
  cut_.reset();
  steps_.clear();
  pairs_.clear();
  detached_ = false;
  mallocAllocated_ = true;
  resized_ = false;
  return 1;
}

// ---- Line geometry ----

int64_t QX_BufferArray::lineStart(int line) const {
  if (line < 0 || static_cast<size_t>(line) >= starts_.size()) return -1;
  return starts_[static_cast<size_t>(line)];
}

int32_t QX_BufferArray::columnLength(int line) const {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) return 0;
  return lines_[static_cast<size_t>(line)];
}

char* QX_BufferArray::at(unsigned long line, unsigned long col) {
  if (line >= static_cast<unsigned long>(lineCount_)) return nullptr;
  int64_t start = lineStart(static_cast<int>(line));
  if (start < 0 || col >= static_cast<unsigned long>(size_)) return nullptr;
  int64_t pos = start + static_cast<int64_t>(col);
  return pos < size_ ? buffer_ + pos : nullptr;
}

void QX_BufferArray::set(int line, int col, char c) {
  if (line < 0 || col < 0) return;
  if (char* p = at(static_cast<unsigned long>(line), static_cast<unsigned long>(col))) *p = c;
}

void QX_BufferArray::reverseRange(int64_t from, int64_t to) {
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, size_);
  if (from < to) reverseBytes(buffer_ + from, buffer_ + to);
}

void QX_BufferArray::reverseWithin(int64_t start, int64_t len) {
  if (len <= 0) return;
  // Mirrored pairs with one side outside the buffer are skipped; the pairs
  // that remain are exactly the reversal of a centred sub-range.
  int64_t skip = std::max<int64_t>({0, -start, start + len - size_});
  if (2 * skip < len) reverseBytes(buffer_ + start + skip, buffer_ + start + len - skip);
}

QX_BufferArray& QX_BufferArray::swap() {
  reverseRange(0, size_);
  return *this;
}

void QX_BufferArray::swap(int line) {
  if (line < 0 || line >= lineCount_) return;
  if (line == lineCount_ - 1) {
    int64_t start = lineStart(line);
    if (start >= 0) reverseRange(start, size_);
    return;
  }
  reverseWithin(lineStart(line), columnLength(line));
}

QX_BufferArray& QX_BufferArray::swapLastLine() {
  swap(lineCount_ - 1);
  return *this;
}

void QX_BufferArray::swapLine(int line) {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) return;
  reverseWithin(lineStart(line), columnLength(line));
}

void QX_BufferArray::inverseLine(int a, int b) {
  const int32_t len = columnLength(a);
  if (a == b || len <= 0 || columnLength(b) != len) return;
  const int64_t sa = lineStart(a);
  const int64_t sb = lineStart(b);
  // Only offsets where both bytes lie inside the buffer are exchanged.
  const int64_t from = std::max<int64_t>({0, -sa, -sb});
  const int64_t to = std::min<int64_t>({len, size_ - sa, size_ - sb});
  if (from >= to) return;
  char* pa = buffer_ + sa + from;
  char* pb = buffer_ + sb + from;
  const int64_t n = to - from;
  // Lines of a table without negative lengths never overlap.
  if (pa + n <= pb || pb + n <= pa) {
    exchangeBytes(pa, pb, static_cast<size_t>(n));
  } else {
    std::swap_ranges(pa, pa + n, pb);
  }
}

// ---- Scrambles ----

void QX_BufferArray::walkSteps() {
  if (steps_.empty()) return;
  int64_t cycle = 0;  // the walk's advance over one round of steps
  for (int32_t s : steps_) {
    if (s <= 0) return;  // a walk that would not advance
    cycle += s;
  }
  const int64_t last = static_cast<int64_t>(size_) - 1;
  if (last <= 0) return;
  if (cycle > kMaxPatternCycle) {
    const size_t n = steps_.size();
    int64_t pos = 0;
    size_t k = 0;
    while (pos < last) {
      std::swap(buffer_[pos], buffer_[last - pos]);
      pos += steps_[k];
      if (++k == n) k = 0;
    }
    return;
  }
  // Each swap exchanges a position with its mirror, so the swaps commute and
  // two on one pair cancel: pair (p, last - p) ends exchanged exactly when
  // one of its two positions is on the walk. Positions below `last` are on
  // it when their offset in the cycle is, so one pass over the front half
  // with a mask per byte does the whole walk, eight bytes at a time.
  const size_t c = static_cast<size_t>(cycle);
  std::vector<unsigned char> on(c + 8, 0);  // 0xFF where the walk lands
  for (size_t at = 0, k = 0; at < c; at += static_cast<size_t>(steps_[k++])) on[at] = 0xFF;
  for (size_t j = 0; j < 8; ++j) on[c + j] = on[j];
  auto onWalk = [&](int64_t x) { return x < last && on[static_cast<size_t>(x) % c] != 0; };
  char* b = buffer_;
  std::swap(b[0], b[last]);  // 0 is on the walk, `last` never is
  int64_t p = 1;
  const size_t advance = 8 % c;  // eight positions on, as an offset in the cycle
  size_t front = 1 % c;          // p mod c
  size_t back = static_cast<size_t>((last - 8) % cycle);  // (last - p - 7) mod c
  for (; last - p - 7 >= p + 8; p += 8) {
    uint64_t x, y, mx, my;
    std::memcpy(&x, b + p, 8);
    std::memcpy(&y, b + last - p - 7, 8);
    std::memcpy(&mx, on.data() + front, 8);
    std::memcpy(&my, on.data() + back, 8);
    const uint64_t m = mx ^ __builtin_bswap64(my);
    const uint64_t ry = __builtin_bswap64(y);
    const uint64_t nx = (x & ~m) | (ry & m);
    const uint64_t ny = (ry & ~m) | (x & m);
    const uint64_t sy = __builtin_bswap64(ny);
    std::memcpy(b + p, &nx, 8);
    std::memcpy(b + last - p - 7, &sy, 8);
    front += advance;
    if (front >= c) front -= c;
    back = back >= advance ? back - advance : back + c - advance;
  }
  for (; p < last - p; ++p) {
    if (onWalk(p) != onWalk(last - p)) std::swap(b[p], b[last - p]);
  }
}

void QX_BufferArray::shake() {
  if (!steps_.empty()) return;
  const int count = 30 + std::rand() % 21;
  steps_.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) steps_.push_back(std::rand() % 4 + 1);
  walkSteps();
}

QX_BufferArray& QX_BufferArray::unshake() {
  if (steps_.empty()) return *this;
  walkSteps();
  steps_.clear();
  return *this;
}

int QX_BufferArray::resize() {
  if (!cut_) return 0;
  std::vector<int32_t> blocks = cut_->getArray();
  if (blocks.empty()) return 0;
  setLines(std::move(blocks));
  lineLength_ = -1;
  resized_ = true;
  return 1;
}

void QX_BufferArray::inverseBlocks() {
  if (!pairs_.empty()) return;
  const int count = static_cast<int>(lines_.size());
  std::vector<bool> second(lines_.size(), false);
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      if (j == i || lines_[i] != lines_[j] || second[i] || second[j]) continue;
      pairs_.emplace_back(i, j);
      second[j] = true;
      inverseLine(i, j);
      break;
    }
  }
}

void QX_BufferArray::restoreBlocks() {
  for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it) inverseLine(it->first, it->second);
  pairs_.clear();
}

int QX_BufferArray::cript() {
  if (state_ == 1) return 0;
  if (!cut_) cut_ = std::make_unique<QX_ShakedArray>(size_);
  // An empty buffer has nothing to cut or scramble; it still counts as
  // scrambled, so that isCript() and the uncript() that follows agree.
  if (!resize()) {
    state_ = 1;
    return 1;
  }
  state_ = 1;
  shake();
  for (int line = 0; line < lineCount_; ++line) swap(line);
  inverseBlocks();
  return 1;
}

int QX_BufferArray::uncript() {
  if (state_ != 1) return 0;
  restoreBlocks();
  for (int line = 0; line < lineCount_; ++line) swap(line);
  unshake();
  state_ = 0;
  return 1;
}

// ---- Record ----

int QX_BufferArray::operator>>(FILE* f) const {
  if (!f) return 0;
  bool ok = io::writeWord(f, steps_.empty() ? 0 : 1);
  if (ok && !steps_.empty()) ok = writeBlock(f, steps_.data(), steps_.size());
  ok = ok && io::writeWord(f, pairs_.empty() ? 0 : 1);
  if (ok && !pairs_.empty()) {
    ok = io::writeWord(f, static_cast<int32_t>(pairs_.size()));
    for (const LinePair& p : pairs_) {
      ok = ok && io::writeWord(f, p.first) && io::writeWord(f, p.second);
    }
  }
  ok = ok && io::writeWord(f, lines_.empty() ? 0 : 1);
  if (ok && !lines_.empty()) ok = writeBlock(f, lines_.data(), lines_.size());
  ok = ok && io::writeWord(f, size_);
  if (ok && size_ != 0) {
    ok = io::writeWord(f, state_) && io::writeEntries(f, buffer_, static_cast<size_t>(size_));
  }
  return ok ? 1 : 0;
}

int QX_BufferArray::operator>>(const std::string& path) const {
  FILE* f = openFile(path, "wb");
  if (!f) return 0;
  int ok = operator>>(f);
  if (std::fclose(f) != 0) ok = 0;
  return ok;
}

int QX_BufferArray::operator<<(FILE* f) {
  if (!f) return 0;
  clear();
  int32_t flag = 0;
  std::vector<int32_t> steps, pairWords, lines;
  bool ok = io::readWord(f, &flag);
  if (ok && flag == 1) ok = readBlock(f, 1, &steps);
  ok = ok && io::readWord(f, &flag);
  if (ok && flag == 1) ok = readBlock(f, 2, &pairWords);
  ok = ok && io::readWord(f, &flag);
  if (ok && flag == 1) ok = readBlock(f, 1, &lines);
  int32_t size = 0;
  int32_t state = 0;
  std::vector<char> bytes;
  ok = ok && io::readWord(f, &size) && size >= 0;
  if (ok && size != 0) {
    ok = io::readWord(f, &state) && io::readEntries(f, static_cast<size_t>(size), &bytes);
  }
  if (!ok) return 0;

  // A walk must advance, and line lengths cannot be negative.
  for (int32_t s : steps) {
    if (s <= 0) return 0;
  }
  for (int32_t len : lines) {
    if (len < 0) return 0;
  }
  // Pairs name lines of the table, each line first in at most one pair (as
  // the line exchange records them), so undoing them stays linear.
  std::vector<LinePair> pairs;
  int64_t lastFirst = -1;
  for (size_t k = 0; k < pairWords.size(); k += 2) {
    int32_t a = pairWords[k];
    int32_t b = pairWords[k + 1];
    if (a <= lastFirst || b < 0 || static_cast<size_t>(a) >= lines.size() ||
        static_cast<size_t>(b) >= lines.size()) {
      return 0;
    }
    lastFirst = a;
    pairs.emplace_back(a, b);
  }
  steps_ = std::move(steps);
  pairs_ = std::move(pairs);
  setLines(std::move(lines));
  if (size != 0) {
    char* buf = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    if (!buf) {
      clear();
      return 0;
    }
    std::memcpy(buf, bytes.data(), bytes.size());
    setBuffer(buf, size, state);
  }
  return 1;
}

int QX_BufferArray::operator<<(const std::string& path) {
  FILE* f = openFile(path, "rb");
  if (!f) return 0;
  int ok = operator<<(f);
  std::fclose(f);
  return ok;
}

// ---- Byte helpers ----

void swap(char* buf, unsigned long n) {
  if (buf && n >= 2) std::reverse(buf, buf + n);
}
void swap(unsigned char* buf, unsigned long n) {
  if (buf && n >= 2) std::reverse(buf, buf + n);
}
void swap(std::string& s) { std::reverse(s.begin(), s.end()); }
void swap(std::string& s, QX_MonoBitsCertKey*) { swap(s); }
void swap(char* buf, unsigned long n, QX_MonoBitsCertKey*) { swap(buf, n); }
void swap(unsigned char* buf, unsigned long n, QX_MonoBitsCertKey*) { swap(buf, n); }
void swap(QX_BufferArray& b) { b.swap(); }
void swap(QX_BufferArray& b, int line) { b.swap(line); }

namespace {

constexpr unsigned kRotation = 32;

void addEach(unsigned char* buf, int n, unsigned delta) {
  if (!buf) return;
  for (int i = 0; i < n; ++i) buf[i] = static_cast<unsigned char>(buf[i] + delta);
}

bool usableKey(const QX_MonoBitsCertKey* key) { return key && key->usable(); }

// Calls op(byte, value, sign) for every byte, counting key positions from
// the last byte backwards.
template <typename Byte, typename Op>
void forEachKeyed(Byte* buf, int n, const QX_MonoBitsCertKey* key, Op op) {
  if (!buf || n <= 0 || !usableKey(key)) return;
  const unsigned long nv = key->getLength();
  const unsigned long ns = key->getItrLength();
  unsigned long vi = 0;
  unsigned long si = 0;
  for (int k = 0; k < n; ++k) {
    op(buf[n - 1 - k], key->getValue(vi), key->getIterator(si));
    if (++vi == nv) vi = 0;
    if (++si == ns) si = 0;
  }
}

// The shift of the keyed unsigned forms; false when the sign leaves the byte.
bool keyedShift(char value, unsigned char sign, int* d) {
  int v = static_cast<signed char>(value);
  if (sign == 1) {
    *d = v / 2;
  } else if (sign == 0) {
    *d = v;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void rotate(unsigned char* buf, int n) { addEach(buf, n, kRotation); }
void rotate(char* buf, int n) { addEach(reinterpret_cast<unsigned char*>(buf), n, kRotation); }
void unrotate(unsigned char* buf, int n) { addEach(buf, n, 256 - kRotation); }
void unrotate(char* buf, int n) {
  addEach(reinterpret_cast<unsigned char*>(buf), n, 256 - kRotation);
}

void rotate(char* buf, int n, QX_MonoBitsCertKey* key) {
  forEachKeyed(buf, n, key, [](char& b, char v, unsigned char s) {
    if (s <= 1) b = static_cast<char>(b ^ v);
  });
}

void unrotate(char* buf, int n, QX_MonoBitsCertKey* key) { rotate(buf, n, key); }

void rotate(unsigned char* buf, int n, QX_MonoBitsCertKey* key) {
  forEachKeyed(buf, n, key, [](unsigned char& b, char v, unsigned char s) {
    int d = 0;
    if (keyedShift(v, s, &d)) b = static_cast<unsigned char>(b + d);
  });
}

void unrotate(unsigned char* buf, int n, QX_MonoBitsCertKey* key) {
  forEachKeyed(buf, n, key, [](unsigned char& b, char v, unsigned char s) {
    int d = 0;
    if (keyedShift(v, s, &d)) b = static_cast<unsigned char>(b - d);
  });
}

void xor_cript(char* data, char* key, int n) {
  if (!data || !key) return;
  for (int i = 0; i < n; ++i) data[i] = static_cast<char>(data[i] ^ key[i]);
}

}  // namespace qxapi::certificate
