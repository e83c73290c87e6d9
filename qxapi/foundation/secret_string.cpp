#include "qxapi/foundation/secret_string.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <ostream>

#include "qxapi/foundation/cipher_io.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::certificate {

namespace {

// Longest combined period of the two key indexes worth a table of terms;
// beyond it the two indexes are stepped one by one.
constexpr size_t kMaxTermPeriod = 4096;
// Positions coded per inner loop; a constant trip count lets the compiler
// vectorise it.
constexpr size_t kChunk = 32;
// Terms past one period, so that a run from any phase reads one contiguous
// window of at least this many positions.
constexpr size_t kTermOverhang = 1024;

// The additive term of one position: +v when the sign is 1, else -v,
// wrapping in 32 bits.
inline uint32_t term(const QX_CertKey& key, size_t vi, size_t si) {
  uint32_t v = static_cast<uint32_t>(key.getValue(vi));
  return key.getIterator(si) == 1 ? v : 0u - v;
}

inline uint32_t widen(unsigned char b) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
}

inline void codeOne(const unsigned char* in, uint32_t* out, const uint32_t* t) {
  *out = widen(*in) + *t;
}

void codeChunk(const unsigned char* __restrict in, uint32_t* __restrict out,
               const uint32_t* __restrict t) {
  for (size_t j = 0; j < kChunk; ++j) codeOne(in + j, out + j, t + j);
}

// The n < kChunk positions after the last whole chunk.
void codeTail(const unsigned char* in, uint32_t* out, const uint32_t* t, size_t n) {
  for (size_t j = 0; j < n; ++j) codeOne(in + j, out + j, t + j);
}

// Decoding keeps only the low byte of code - term, which is the low byte of
// the code less the low byte of the term: a byte table of terms does.
inline char decodeOne(uint32_t code, uint8_t low) {
  return static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(code) - low));
}

#if defined(__SSE2__)
// Narrowing 32-bit codes to bytes is done poorly by the compiler on its own:
// the low bytes are masked and packed 16, 8 or 4 at a time, then the term
// bytes are subtracted in one step.
inline __m128i lowWords(const uint32_t* in) {
  return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), _mm_set1_epi32(0xFF));
}

inline void decode16(const uint32_t* in, char* out, const uint8_t* low) {
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(lowWords(in), lowWords(in + 4)),
                                         _mm_packs_epi32(lowWords(in + 8), lowWords(in + 12)));
  const __m128i terms = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_sub_epi8(bytes, terms));
}

inline void decode8(const uint32_t* in, char* out, const uint8_t* low) {
  const __m128i words = _mm_packs_epi32(lowWords(in), lowWords(in + 4));
  const __m128i terms = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(low));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out),
                   _mm_sub_epi8(_mm_packus_epi16(words, words), terms));
}

inline void decode4(const uint32_t* in, char* out, const uint8_t* low) {
  const __m128i words = _mm_packs_epi32(lowWords(in), _mm_setzero_si128());
  int32_t terms;
  std::memcpy(&terms, low, 4);
  const __m128i bytes = _mm_sub_epi8(_mm_packus_epi16(words, words), _mm_cvtsi32_si128(terms));
  const int32_t four = _mm_cvtsi128_si32(bytes);
  std::memcpy(out, &four, 4);
}

// n < 16 positions: two blocks that overlap where n is not a block size
// (the overlap is decoded twice to the same bytes).
inline void decodeShortRun(const uint32_t* in, char* out, const uint8_t* low, size_t n) {
  if (n >= 8) {
    decode8(in, out, low);
    decode8(in + n - 8, out + n - 8, low + n - 8);
  } else if (n >= 4) {
    decode4(in, out, low);
    decode4(in + n - 4, out + n - 4, low + n - 4);
  } else {
    for (size_t j = 0; j < n; ++j) out[j] = decodeOne(in[j], low[j]);
  }
}

// Any n: blocks of 16, the last one ending at n.
inline void decodeRun(const uint32_t* in, char* out, const uint8_t* low, size_t n) {
  if (n < 16) return decodeShortRun(in, out, low, n);
  size_t j = 0;
  for (; j + 16 <= n; j += 16) decode16(in + j, out + j, low + j);
  if (j < n) decode16(in + n - 16, out + n - 16, low + n - 16);
}
#else
inline void decodeRun(const uint32_t* in, char* out, const uint8_t* low, size_t n) {
  for (size_t j = 0; j < n; ++j) out[j] = decodeOne(in[j], low[j]);
}
inline void decodeShortRun(const uint32_t* in, char* out, const uint8_t* low, size_t n) {
  decodeRun(in, out, low, n);
}
#endif

// The terms of a key for positions 0 ... period + kTermOverhang - 1, made
// once per key (its two table versions) and kept for the thread: strings are
// short and many, and a table per call would cost more than the coding.
// Tables are made only for usable keys.
struct TermTable {
  uint64_t values = 0;  // table versions; 0 for an unused slot
  uint64_t signs = 0;
  size_t period = 0;
  std::vector<uint32_t> terms;
  std::vector<uint8_t> low;  // the low byte of each term, for decoding
};

// The slot used last, in a plain pointer: the common case costs no
// thread-local initialisation check and no call.
thread_local const TermTable* lastTerms = nullptr;

// The table of a usable key; null when its period is too long for one.
const TermTable* findTerms(const QX_CertKey& key) {
  constexpr size_t kSlots = 4;
  const uint64_t values = key.getOscillation().version();
  const uint64_t signs = key.getOscillator().version();
  const TermTable*& last = lastTerms;
  thread_local TermTable slots[kSlots];
  thread_local size_t nextSlot = 0;
  for (const TermTable& slot : slots) {
    if (slot.values == values && slot.signs == signs) return last = &slot;
  }
  const size_t nv = key.getLength();
  const size_t ns = key.getItrLength();
  const size_t period = std::lcm(nv, ns);
  if (period > kMaxTermPeriod) return nullptr;
  TermTable& slot = slots[nextSlot];
  nextSlot = (nextSlot + 1) % kSlots;
  slot.values = values;
  slot.signs = signs;
  slot.period = period;
  slot.terms.resize(period + kTermOverhang);
  slot.low.resize(slot.terms.size());
  for (size_t p = 0; p < slot.terms.size(); ++p) {
    slot.terms[p] = term(key, p % nv, p % ns);
    slot.low[p] = static_cast<uint8_t>(slot.terms[p]);
  }
  return last = &slot;
}

// The table used last when it is this key's, else null. Tables are made
// only for usable keys, so a hit needs no further check of the key than its
// validity.
inline const TermTable* lastTermsOf(const QX_CertKey* key) {
  const TermTable* last = lastTerms;
  if (key != nullptr && last != nullptr && key->isValid() &&
      last->values == key->getOscillation().version() &&
      last->signs == key->getOscillator().version()) {
    return last;
  }
  return nullptr;
}

bool usableKey(const QX_CertKey* key) { return key && key->usable(); }

// Codes positions start ... start + n - 1 from `in` to `out`, both indexed
// from 0.
void code(const QX_CertKey& key, size_t start, size_t n, const unsigned char* in, uint32_t* out) {
  const TermTable* table = lastTermsOf(&key);
  if (table == nullptr) table = findTerms(key);
  if (table != nullptr) {
    const uint32_t* terms = table->terms.data();
    const size_t window = table->terms.size();
    // Divisions only where needed: short strings start at 0 and fit one run.
    size_t q = start < table->period ? start : start % table->period;
    for (size_t i = 0;;) {
      const size_t run = std::min(n - i, window - q);
      size_t j = 0;
      for (; j + kChunk <= run; j += kChunk) codeChunk(in + i + j, out + i + j, terms + q + j);
      codeTail(in + i + j, out + i + j, terms + q + j, run - j);
      i += run;
      if (i == n) return;
      q = (q + run) % table->period;
    }
  }
  size_t vi = start % key.getLength();
  size_t si = start % key.getItrLength();
  for (size_t i = 0; i < n; ++i) {
    const uint32_t t = term(key, vi, si);
    codeOne(in + i, out + i, &t);
    if (++vi == key.getLength()) vi = 0;
    if (++si == key.getItrLength()) si = 0;
  }
}

// Decodes the n codes at `in` (from position 0) into `out`, under `table`
// when there is one, else by stepping the key's two indexes.
void decode(const QX_CertKey& key, const TermTable* table, const uint32_t* in, size_t n,
            char* out) {
  if (table != nullptr) {
    const uint8_t* low = table->low.data();
    const size_t window = table->low.size();
    for (size_t i = 0, q = 0; i < n;) {
      const size_t run = std::min(n - i, window - q);
      decodeRun(in + i, out + i, low + q, run);
      i += run;
      q = (q + run) % table->period;
    }
    return;
  }
  size_t vi = 0;
  size_t si = 0;
  for (size_t i = 0; i < n; ++i) {
    out[i] = decodeOne(in[i], static_cast<uint8_t>(term(key, vi, si)));
    if (++vi == key.getLength()) vi = 0;
    if (++si == key.getItrLength()) si = 0;
  }
}

// Longest text held in a std::string's own buffer (no allocation) here.
constexpr size_t kInline = 15;
static_assert(kInline < kTermOverhang, "an inline text fits one term window from position 0");

// The decoded text of `codes` under `key`; false in *ok when there are codes
// but no usable key (the text is then "").
//
// Short texts are most of what is decoded (a name, a value): with the key's
// table at hand they are decoded straight into the string's own buffer,
// which is made from a constant block of its full inline size so that
// making it is a fixed copy rather than a call. One string is returned on
// every path, so it is built in place in the caller's.
inline std::string decodeText(const std::vector<int32_t>& codes, const QX_CertKey* key, bool* ok) {
  static const char kBlank[kInline] = {};
  const uint32_t* in = reinterpret_cast<const uint32_t*>(codes.data());
  const TermTable* table = lastTermsOf(key);
  const bool inlineText = table != nullptr && codes.size() <= kInline;
  *ok = table != nullptr || codes.empty() || usableKey(key);
  const size_t n = *ok ? codes.size() : 0;
  std::string text = inlineText ? std::string(kBlank, kInline) : std::string(n, '\0');
  if (inlineText) {
    decodeShortRun(in, text.data(), table->low.data(), n);
    text.erase(n);
  } else if (n > 0) {
    decode(*key, table != nullptr ? table : findTerms(*key), in, n, text.data());
  }
  return text;
}

FILE* openFile(const std::string& path, const char* mode) {
  return std::fopen(guard::toSystemPath(path).c_str(), mode);
}

}  // namespace

QX_SecretString::QX_SecretString(std::string_view s) : QX_SecretString(nullptr, s) {}

QX_SecretString::QX_SecretString(const QX_CertKey* key, std::string_view s)
    : key_(key ? key : globalStringKey()) {
  append(s);
}

int QX_SecretString::append(std::string_view s) {
  size_t n = s.find('\0');
  if (n == std::string_view::npos) n = s.size();
  if (n == 0) return 1;
  if (!usableKey(key_)) return 0;
  const size_t start = codes_.size();
  codes_.resize(start + n);
  const unsigned char* in = reinterpret_cast<const unsigned char*>(s.data());
  uint32_t* out = reinterpret_cast<uint32_t*>(codes_.data() + start);
  code(*key_, start, n, in, out);
  return 1;
}

std::string QX_SecretString::getString() const {
  bool ok;
  return decodeText(codes_, key_, &ok);
}

void QX_SecretString::setBuffer(int32_t* codes, int32_t count) {
  codes_.clear();
  if (codes && count > 0) codes_.assign(codes, codes + count);
  delete[] codes;
}

int QX_SecretString::operator>>(FILE* f) const {
  if (!f) return 0;
  return io::writeWord(f, size()) && io::writeEntries(f, codes_.data(), codes_.size()) ? 1 : 0;
}

int QX_SecretString::operator>>(const std::string& path) const {
  FILE* f = openFile(path, "wb");
  if (!f) return 0;
  int ok = operator>>(f);
  if (std::fclose(f) != 0) ok = 0;
  return ok;
}

int QX_SecretString::operator<<(FILE* f) {
  if (!f) return 0;
  int32_t count = 0;
  if (!io::readWord(f, &count)) return 0;
  std::vector<int32_t> read;
  if (count > 0 && !io::readEntries(f, static_cast<size_t>(count), &read)) return 0;
  codes_.swap(read);
  return 1;
}

int QX_SecretString::operator<<(const std::string& path) {
  FILE* f = openFile(path, "rb");
  if (!f) return 0;
  int ok = operator<<(f);
  std::fclose(f);
  return ok;
}

int QX_SecretString::saveToMemory(char* p) const {
  if (!p) return 0;
  io::MemWriter w{p};
  w.word(size());
  w.entries(codes_.data(), codes_.size());
  return 1;
}

int QX_SecretString::loadFromMemory(const char* p, size_t available) {
  if (!p) return 0;
  io::MemReader r{p, available};
  int32_t count = 0;
  std::vector<int32_t> read;
  if (!r.word(&count)) return 0;
  if (count > 0 && !r.entries(static_cast<size_t>(count), &read)) return 0;
  codes_.swap(read);
  return 1;
}

QX_SecretString& QX_SecretString::operator=(std::string_view s) {
  clear();
  append(s);
  return *this;
}

QX_SecretString& QX_SecretString::operator+=(std::string_view s) {
  append(s);
  return *this;
}

int QX_SecretString::operator==(std::string_view s) const {
  bool ok;
  const std::string text = decodeText(codes_, key_, &ok);
  return ok && text == s ? 1 : 0;
}

void QX_SecretString::operator>>(std::ostream& os) const { os << getString() << std::endl; }

std::ostream& operator<<(std::ostream& os, const QX_SecretString& s) { return os << s.getString(); }

std::ofstream& operator<<(std::ofstream& os, const QX_SecretString& s) {
  s >> static_cast<std::ostream&>(os);
  return os;
}

}  // namespace qxapi::certificate
