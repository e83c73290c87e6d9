// Internal to the markup readers: the inputs (a C file read byte by byte, a
// C file read in blocks, a NUL-terminated text with a cursor, a text of a
// known length) and the reader templates written once over them. Behaviour that differs between the text
// form and the file form is chosen by `In::kText`; inputs with `In::kMemory`
// also show the bytes ahead, which the readers scan in runs.
// Not for use outside qxapi/foundation/markup_*.cpp (the benchmarks read
// pooledBytes for their memory figure).
#pragma once

#include <sys/types.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "qxapi/foundation/markup_node.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qxapi::markup_detail {

// Reads with the C library. Every read answers a byte value 0..255, or -1
// at the end of the input. A look-ahead sets a mark, reads on, and either
// goes back to the mark or releases it; going back puts the bytes read since
// the mark back into the FILE (glibc takes them back from its buffer, so no
// seek reaches the kernel), leaving the FILE where a caller expects it.
struct FileIn {
  static constexpr bool kText = false;
  static constexpr bool kMemory = false;  // no view of the bytes ahead
  static constexpr int kEndResult = -1;   // what the readers answer at the end

  explicit FileIn(FILE* input) : file(input) {}

  FILE* file;
  std::string sinceMark;
  bool marked = false;

  int get() {
    int c = getc_unlocked(file);
    if (marked && c >= 0) sinceMark += static_cast<char>(c);
    return c;
  }
  // Puts back the byte just read; nothing after the end of the input.
  void unget(int c) {
    if (c < 0) return;
    ungetc(c, file);
    if (marked && !sinceMark.empty()) sinceMark.pop_back();
  }
  void mark() {
    sinceMark.clear();
    marked = true;
  }
  void reset() {
    for (auto it = sinceMark.rbegin(); it != sinceMark.rend(); ++it) {
      ungetc(static_cast<unsigned char>(*it), file);
    }
    release();
  }
  void release() {
    sinceMark.clear();
    marked = false;
  }
  // Whether the input stopped on a read error rather than at its end.
  bool readError() const { return std::ferror(file) != 0; }
};

// A NUL-terminated text read through an int cursor; the terminator is the
// end of the input and the cursor never moves past it.
struct TextIn {
  static constexpr bool kText = true;
  static constexpr bool kMemory = true;
  static constexpr bool kNulEnds = true;  // a scan stops at the terminator
  static constexpr int kEndResult = 0;

  TextIn(const char* input, int at) : text(input), cursor(at) {}

  const char* text;
  int cursor;
  int markAt = 0;

  int get() {
    unsigned char c = static_cast<unsigned char>(text[cursor]);
    if (c == 0) return -1;
    ++cursor;
    return c;
  }
  void unget(int c) {
    if (c >= 0) --cursor;
  }
  void mark() { markAt = cursor; }
  void reset() { cursor = markAt; }
  void release() {}
  const unsigned char* ahead() const {
    return reinterpret_cast<const unsigned char*>(text) + cursor;
  }
  // The text ends at its NUL, which every scan stops at; no byte past it
  // may be read, so none is read ahead of a scan's own steps.
  size_t aheadLimit() const { return SIZE_MAX; }
  size_t readableAhead() const { return 0; }
  void skip(size_t n) { cursor += static_cast<int>(n); }
  bool readError() const { return false; }
};

// A text given with a length, read up to the length or the first NUL
// inside it: every byte before the end is there to read, so scans take
// sixteen at a time and no read looks for a terminator. Reads as TextIn
// reads the same bytes.
struct SpanIn {
  static constexpr bool kText = true;
  static constexpr bool kMemory = true;
  static constexpr bool kNulEnds = false;  // no NUL before the end
  static constexpr int kEndResult = 0;

  SpanIn(const char* input, size_t length)
      : at(reinterpret_cast<const unsigned char*>(input)), stop(at + strnlen(input, length)) {}

  const unsigned char* at;
  const unsigned char* stop;
  const unsigned char* markAt = nullptr;

  int get() { return at == stop ? -1 : *at++; }
  void unget(int c) {
    if (c >= 0) --at;
  }
  void mark() { markAt = at; }
  void reset() { at = markAt; }
  void release() {}
  const unsigned char* ahead() const { return at; }
  size_t aheadLimit() const { return static_cast<size_t>(stop - at); }
  size_t readableAhead() const { return aheadLimit(); }
  void skip(size_t n) { at += n; }
  bool readError() const { return false; }
};

// A set of bytes a scan stops at; memory inputs that end at NUL stop there.
// With SSE2 the set is also kept as one 16-byte lane per byte, for scans
// that compare sixteen bytes at a time. `below` adds every byte under it in
// one comparison: for scans whose stopping byte goes through the per-byte
// rules, a control byte that stops a run needlessly is read as any byte.
struct StopSet {
  static constexpr int kMaxBytes = 8;
  bool stop[256] = {};
  alignas(16) unsigned char lanes[kMaxBytes][16] = {};
  alignas(16) unsigned char lowest[16] = {};  // `below` - 1 in every lane
  int count = 0;
  unsigned char below = 0;
  constexpr StopSet(const char* bytes, bool nul, unsigned char under = 0) : below(under) {
    for (unsigned b = 0; b < under; ++b) stop[b] = true;
    for (unsigned char& lane : lowest) lane = static_cast<unsigned char>(under - 1);
    for (const char* b = bytes; *b != 0; ++b) add(static_cast<unsigned char>(*b));
    if (nul) add(0);
  }

 private:
  constexpr void add(unsigned char b) {
    stop[b] = true;
    if (b < below) return;  // already stopped by the lower range
    for (unsigned char& lane : lanes[count]) lane = b;
    ++count;
  }
};

#if defined(__SSE2__)
// A bit per byte of the sixteen at `p`: set where the byte is in `Set`.
// The set is a template argument so that its lanes and count are constants.
template <const StopSet& Set>
__attribute__((always_inline)) inline unsigned stopMask(const unsigned char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hit = _mm_setzero_si128();
  if constexpr (Set.below > 0) {
    hit = _mm_cmpeq_epi8(
        _mm_min_epu8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(Set.lowest))), v);
  }
#pragma GCC unroll 8
  for (int i = 0; i < Set.count; ++i) {
    hit = _mm_or_si128(
        hit, _mm_cmpeq_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(Set.lanes[i]))));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// Bytes at `p` before the first one in `Set`, looking at no more than
// `limit`; the first `whole` of them can be read in any order.
template <const StopSet& Set>
__attribute__((always_inline)) inline size_t scanAt(const unsigned char* p, size_t limit,
                                                    size_t whole) {
  size_t n = 0;
#if defined(__SSE2__)
  // Sixteen at a time where the input says all sixteen are there (a text
  // measured to its end, a block read from a file); a text that only ends
  // at its NUL is never read past it.
  for (; n + 16 <= whole; n += 16) {
    const unsigned mask = stopMask<Set>(p + n);
    if (mask != 0) return n + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  // Four at a time; each byte is looked at only after the one before it
  // let the scan go on, so nothing past a terminating NUL is read.
  for (; n + 4 <= limit; n += 4) {
    if (Set.stop[p[n]]) return n;
    if (Set.stop[p[n + 1]]) return n + 1;
    if (Set.stop[p[n + 2]]) return n + 2;
    if (Set.stop[p[n + 3]]) return n + 3;
  }
  while (n < limit && !Set.stop[p[n]]) ++n;
  return n;
}

// Bytes ahead of a memory input before the first one in `Set` (or the end).
template <const StopSet& Set, class In>
__attribute__((always_inline)) inline size_t scan(const In& in) {
  return scanAt<Set>(in.ahead(), in.aheadLimit(), in.readableAhead());
}

// Bytes from `offset` ahead of a memory input that can be read in any order.
template <class In>
size_t readableFrom(const In& in, size_t offset) {
  const size_t whole = in.readableAhead();
  return whole > offset ? whole - offset : 0;
}

#if defined(__SSE2__)
inline constexpr StopSet kBlanks{" \t\n\r", false};
#endif

inline bool isBlank(int c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Blanks (tab, line feed, carriage return, space) ahead of a memory input.
template <class In>
__attribute__((always_inline)) inline size_t blankRun(const In& in) {
  const unsigned char* p = in.ahead();
  const size_t limit = in.aheadLimit();
  // Most runs are none or a single space.
  if (limit == 0 || !isBlank(p[0])) return 0;
  if (limit == 1 || !isBlank(p[1])) return 1;
  size_t n = 0;
#if defined(__SSE2__)
  if (in.readableAhead() >= 16) {
    const unsigned others = ~stopMask<kBlanks>(p) & 0xffffu;
    if (others != 0) return static_cast<size_t>(__builtin_ctz(others));
    n = 16;
  }
#endif
  while (n < limit && (p[n] == ' ' || p[n] == '\t' || p[n] == '\n' || p[n] == '\r')) ++n;
  return n;
}

// Skips blanks and answers the next byte read, as
// `c = get(); while (isBlank(c)) c = get();` does.
template <class In>
__attribute__((always_inline)) inline int nextNonBlank(In& in) {
  if constexpr (In::kMemory) in.skip(blankRun(in));
  int c = in.get();
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = in.get();
  return c;
}

// A C file read in large blocks into a buffer of our own, read as the
// C-file form reads (NUL is a byte like any other). Bytes are kept from a
// mark on, and a few before the cursor for unget. `finish` seeks the file
// back over what was read ahead, so it is left where a getc reader would
// leave it; only for files that can seek (`canSeek`).
struct StreamIn {
  static constexpr bool kText = false;
  static constexpr bool kMemory = true;
  static constexpr bool kNulEnds = false;
  static constexpr int kEndResult = -1;
  static constexpr size_t kBlock = size_t{1} << 16;
  static constexpr size_t kKeptBack = 16;  // the readers unget at most two
  static constexpr size_t kNoMark = SIZE_MAX;

  explicit StreamIn(FILE* input) : file(input) {}
  StreamIn(const StreamIn&) = delete;
  StreamIn& operator=(const StreamIn&) = delete;

  static bool canSeek(FILE* f) { return ftello(f) >= 0 && fseeko(f, 0, SEEK_CUR) == 0; }

  FILE* file;
  std::string buffer;
  size_t at = 0;
  size_t markAt = kNoMark;
  bool ended = false;
  bool failed = false;  // a read error, not the end of the file
  bool readError() const { return failed; }

  int get() {
    if (at == buffer.size() && !refill()) return -1;
    return static_cast<unsigned char>(buffer[at++]);
  }
  void unget(int c) {
    if (c >= 0 && at > 0) --at;
  }
  void mark() { markAt = at; }
  void reset() {
    at = markAt;
    markAt = kNoMark;
  }
  void release() { markAt = kNoMark; }
  const unsigned char* ahead() const {
    return reinterpret_cast<const unsigned char*>(buffer.data()) + at;
  }
  size_t aheadLimit() const { return buffer.size() - at; }
  size_t readableAhead() const { return aheadLimit(); }
  void skip(size_t n) { at += n; }

  bool refill() {
    if (ended) return false;
    size_t keep = markAt < at ? markAt : at;
    keep = keep > kKeptBack ? keep - kKeptBack : 0;
    buffer.erase(0, keep);
    at -= keep;
    if (markAt != kNoMark) markAt -= keep;
    const size_t old = buffer.size();
    buffer.resize(old + kBlock);
    const size_t n = std::fread(&buffer[old], 1, kBlock, file);
    buffer.resize(old + n);
    if (n == 0) {
      ended = true;
      failed = std::ferror(file) != 0;
    }
    return n > 0;
  }
  void finish() {
    const size_t readAhead = buffer.size() - at;
    if (readAhead > 0) fseeko(file, -static_cast<off_t>(readAhead), SEEK_CUR);
    buffer.erase(0, at);
    at = 0;
  }
};

// Text input at `cursor`; a null text reads as empty, a negative cursor as 0.
inline TextIn textAt(const char* text, int cursor) {
  return TextIn{text != nullptr ? text : "", cursor > 0 ? cursor : 0};
}

// Nesting bounds: recursion over outside input must not exhaust the stack.
// Reading past a bound stops the whole read; what was read is kept and the
// elements cut short are marked `unterminated`.
constexpr int kMaxNodeDepth = 256;
constexpr int kMaxRuleDepth = 256;

struct ReadState {
  int nodeDepth = 0;
  int ruleDepth = 0;
  bool aborted = false;  // a bound was reached: stop reading
};

// Bytes of node and attribute blocks in use on this thread less the slabs
// the pools took from the heap (markup_node.cpp): added to the heap's bytes
// in use, the bytes the trees hold. For measurements.
long long pooledBytes();

// Element reader (markup_reader.cpp).
template <class In>
QX_Node* findNode(In& in, bool& isComment);
template <class In>
QX_Node* takeNode(In& in, bool& isComment, ReadState& state);
template <class In>
bool isEndOfNode(In& in, const std::string& name);
template <class In>
void takeAttributes(In& in, QX_AttributeList& list, bool& emptyElement);
template <class In>
std::string attributeName(In& in, bool& emptyElement);
template <class In>
std::string attributeValue(In& in, bool& emptyElement, int delimiter);
template <class In>
std::string content(In& in, bool& hasChildren);
// Called after the '/' was read.
template <class In>
int jumpComment(In& in);
// Called after the opening quote was read; consumes the closing one.
// Answers the quote, or -1 at the end of the input.
template <class In>
int quoted(In& in, int quote, std::string& out);

// Style-sheet reader (markup_style.cpp).
template <class In>
bool harvestStyle(QX_Node* target, In& in, ReadState& state);
template <class In>
int findSelector(In& in, QX_Node*& rule);
template <class In>
void takeStyleAttributes(QX_AttributeList& list, QX_Node* rule, In& in, ReadState& state);
template <class In>
int styleName(In& in, std::string& selector);
template <class In>
int styleValue(In& in, std::string& value, std::string& bracket);
template <class In>
bool nextCharacterIs(In& in, int character);

}  // namespace qxapi::markup_detail
