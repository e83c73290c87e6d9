// Scrambled buffers: a byte buffer with what is needed to undo its mirror
// shake or block scramble, its record form, the random block cut and the
// byte helpers of the cipher toolkit (swap, rotate, unrotate, xor_cript).
// A QX_BufferArray takes the buffer it is given (never copies it) and frees
// it unless detached; it owns its line table, block cut and lists. Not
// shared between threads; random draws use the C rand().
//
// Record (native little-endian int32, no padding):
//   steps flag [S, S steps] | pairs flag [P, P x (first, second)]
//   | lines flag [L, L lengths] | size N [state, N bytes when N != 0]
// A block follows its flag only when the flag is 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "qxapi/foundation/cert_key.h"

namespace qxapi::certificate {

// The random cut of a buffer into blocks: every drawn length occurs twice,
// in random slots, and together they cover at least the whole length.
class QX_ShakedArray {
 public:
  // Draws the cut for `length` bytes. A length shorter than the drawn
  // divisor is one block of the whole length; 0 or below gives no blocks.
  explicit QX_ShakedArray(int length);

  // A copy of the blocks in slot order (empty when there are none).
  std::vector<int32_t> getArray() const { return slots_; }

 private:
  std::vector<int32_t> slots_;  // 2n block lengths
};

class QX_BufferArray {
 public:
  using LinePair = std::pair<int32_t, int32_t>;

  // No buffer, size 0, no line table (line count 1, line length 1), owned,
  // malloc-allocated.
  QX_BufferArray();
  QX_BufferArray(char* buf, int size, bool detached, bool mallocAllocated);
  // `lines` lines of size / lines + size % lines bytes; 0 or below counts as 1.
  QX_BufferArray(char* buf, int size, int lines, bool detached, bool mallocAllocated);
  // `lines` lines of `lineLength` bytes; a line count of 0 or below counts as 1.
  QX_BufferArray(char* buf, int size, int lines, int lineLength, bool detached,
                 bool mallocAllocated);
  ~QX_BufferArray();

  // The object owns a raw buffer: no copies.
  QX_BufferArray(const QX_BufferArray&) = delete;
  QX_BufferArray& operator=(const QX_BufferArray&) = delete;

  char* at(unsigned long i) { return buffer_ + i; }  // unchecked
  // Byte `col` of `line`; null when it lies outside the buffer.
  char* at(unsigned long line, unsigned long col);
  void set(int i, char c) { buffer_[i] = c; }  // unchecked
  void set(int line, int col, char c);

  char* getBuffer() { return buffer_; }
  char* handleBuffer() { return buffer_; }
  int32_t size() const { return size_; }
  int32_t length() const { return size_; }
  int32_t lineLength() const { return lineCount_; }  // the number of lines
  // The length of `line`; 0 without a line table or for a line past the count.
  int32_t columnLength(int line) const;

  // The object's own lists, for a loader to fill.
  std::vector<int32_t>& getShakedIterator() { return steps_; }
  std::vector<LinePair>& getSwapedLine() { return pairs_; }

  // Takes ownership of `lengths` (allocated with new[]) as the line table.
  void setAxe(int* lengths, int count);
  // Frees the old buffer unless detached, then takes `buf` (malloc-allocated).
  void setBuffer(char* buf, int size, int state);

  QX_BufferArray& swap();  // reverses the whole buffer
  // Reverses one line; the last line runs to the end of the buffer.
  void swap(int line);
  QX_BufferArray& swapLastLine();
  // Reverses one line within its own length, also the last one.
  void swapLine(int line);
  // Exchanges lines a and b when their lengths are equal and above 0.
  void inverseLine(int a, int b);

  // Mirror shake along a random walk; nothing when steps are already held.
  void shake();
  // Undoes the shake and forgets the steps; nothing without steps.
  QX_BufferArray& unshake();
  // Block scramble: 1 done (an empty buffer, which cannot be cut, is only
  // marked scrambled), 0 when already applied.
  int cript();
  // 1 done, 0 when the block scramble is not applied.
  int uncript();
  // Replaces the line table by the block cut; 0 without one (or an empty one).
  int resize();
  void inverseBlocks();
  void restoreBlocks();
  int isCript() const { return state_ == 1 ? 1 : 0; }
  // Marks the buffer as not owned; 0 when it already was.
  int detachBuffer();

  // Record form: 1 done; 0 for a null / unopenable file, a failed write, or a
  // record that is short or holds counts that do not fit (the object is then
  // left empty, as after clear()).
  int operator>>(FILE* f) const;
  int operator>>(const std::string& path) const;
  int operator<<(FILE* f);
  int operator<<(const std::string& path);

  // Frees everything it owns; back to the state of QX_BufferArray(). Answers 1.
  int clear();
  int erase() { return clear(); }

  // Interface stubs kept for callers of the toolkit.
  void setShakeIterator(int*, int) {}
  void setSwapLine(std::vector<LinePair>&) {}
  void shakeLine(int) {}
  int operator==(const QX_BufferArray&) const { return 0; }
  int operator!=(const QX_BufferArray&) const { return 0; }
  int empty() const { return 0; }

 private:
  void freeBuffer();
  void setLines(std::vector<int32_t> lengths);
  // Start of `line` (0 ... table size) as a byte offset; -1 when out of range.
  int64_t lineStart(int line) const;
  void reverseRange(int64_t from, int64_t to);     // [from, to) clipped to the buffer
  void reverseWithin(int64_t start, int64_t len);  // mirrored pairs inside the buffer
  void walkSteps();                                // the swaps of the kept steps

  char* buffer_ = nullptr;
  int32_t size_ = 0;
  std::vector<int32_t> lines_;   // line table; empty when there is none
  std::vector<int64_t> starts_;  // lines_.size() + 1 prefix sums of lines_
  int32_t lineCount_ = 1;
  int32_t lineLength_ = 1;  // -1 once the block cut replaced the table
  int32_t state_ = 0;       // 1 while the block scramble is applied
  std::unique_ptr<QX_ShakedArray> cut_;
  std::vector<int32_t> steps_;  // 1 ... 4 each
  std::vector<LinePair> pairs_;
  bool detached_ = false;
  bool mallocAllocated_ = true;
  bool resized_ = false;
};

// Byte helpers. The keyed forms count positions k from the last byte
// backwards and use value k mod N and sign k mod M of the key; a null key or
// one with no value or no sign leaves the bytes as they are.
void swap(std::string& s);
void swap(char* buf, unsigned long n);
void swap(unsigned char* buf, unsigned long n);
void swap(std::string& s, QX_MonoBitsCertKey* key);  // the key is not used
void swap(char* buf, unsigned long n, QX_MonoBitsCertKey* key);
void swap(unsigned char* buf, unsigned long n, QX_MonoBitsCertKey* key);
void swap(QX_BufferArray& b);
void swap(QX_BufferArray& b, int line);

// Every byte + 32 / - 32, modulo 256.
void rotate(unsigned char* buf, int n);
void rotate(char* buf, int n);
void unrotate(unsigned char* buf, int n);
void unrotate(char* buf, int n);
// Byte k XOR value k where sign k is 0 or 1; unrotate is the same XOR.
void rotate(char* buf, int n, QX_MonoBitsCertKey* key);
void unrotate(char* buf, int n, QX_MonoBitsCertKey* key);
// Byte k + / - d modulo 256, d being value k as a signed byte, halved when
// sign k is 1, whole when it is 0; other signs leave the byte.
void rotate(unsigned char* buf, int n, QX_MonoBitsCertKey* key);
void unrotate(unsigned char* buf, int n, QX_MonoBitsCertKey* key);

// data[i] ^= key[i] for i below n.
void xor_cript(char* data, char* key, int n);

}  // namespace qxapi::certificate
