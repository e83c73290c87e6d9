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
#include "qxapi/foundation/path_guard.h"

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

inline void codeOne(const uint32_t* in, char* out, const uint32_t* t) {
  *out = static_cast<char>(static_cast<uint8_t>(*in - *t));
}

template <typename In, typename Out>
void codeChunk(const In* __restrict in, Out* __restrict out, const uint32_t* __restrict t) {
  for (size_t j = 0; j < kChunk; ++j) codeOne(in + j, out + j, t + j);
}

// The n < kChunk positions after the last whole chunk.
template <typename In, typename Out>
void codeTail(const In* in, Out* out, const uint32_t* t, size_t n) {
  for (size_t j = 0; j < n; ++j) codeOne(in + j, out + j, t + j);
}

#if defined(__SSE2__)
// Low bytes of four codes less their terms, in 32-bit lanes.
inline __m128i lowBytes(const uint32_t* in, const uint32_t* t) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
  return _mm_and_si128(_mm_sub_epi32(c, v), _mm_set1_epi32(0xFF));
}

// Decoding narrows 32-bit codes to bytes, which the compiler does poorly on
// its own: the low bytes of the differences are packed 16 at a time, kept
// in registers.
inline void decode16(const uint32_t* in, char* out, const uint32_t* t) {
  const __m128i a = lowBytes(in, t);
  const __m128i b = lowBytes(in + 4, t + 4);
  const __m128i c = lowBytes(in + 8, t + 8);
  const __m128i d = lowBytes(in + 12, t + 12);
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

template <>
void codeChunk(const uint32_t* __restrict in, char* __restrict out, const uint32_t* __restrict t) {
  for (size_t j = 0; j < kChunk; j += 16) decode16(in + j, out + j, t + j);
}

// Short texts are most of what is decoded: 16, 8 and 4 at a time too.
template <>
void codeTail(const uint32_t* in, char* out, const uint32_t* t, size_t n) {
  size_t j = 0;
  for (; j + 16 <= n; j += 16) decode16(in + j, out + j, t + j);
  if (j + 8 <= n) {
    const __m128i words = _mm_packs_epi32(lowBytes(in + j, t + j), lowBytes(in + j + 4, t + j + 4));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(words, words));
    j += 8;
  }
  if (j + 4 <= n) {
    const __m128i words = _mm_packs_epi32(lowBytes(in + j, t + j), _mm_setzero_si128());
    const int32_t four = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out + j, &four, 4);
    j += 4;
  }
  for (; j < n; ++j) codeOne(in + j, out + j, t + j);
}
#endif

// The terms of a key for positions 0 ... period + kTermOverhang - 1, made
// once per key (its two table versions) and kept for the thread: strings are
// short and many, and a table per call would cost more than the coding.
struct TermTable {
  uint64_t values = 0;  // table versions; 0 for an unused slot
  uint64_t signs = 0;
  size_t period = 0;
  std::vector<uint32_t> terms;
};

// The slot used last, in a plain pointer: the common case costs no
// thread-local initialisation check and no call.
thread_local const TermTable* lastTerms = nullptr;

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
  for (size_t p = 0; p < slot.terms.size(); ++p) slot.terms[p] = term(key, p % nv, p % ns);
  return last = &slot;
}

inline const TermTable* termsFor(const QX_CertKey& key) {
  const TermTable* last = lastTerms;
  if (last != nullptr && last->values == key.getOscillation().version() &&
      last->signs == key.getOscillator().version()) {
    return last;
  }
  return findTerms(key);
}

// Codes (or decodes, from uint32 codes to chars) positions start ...
// start + n - 1 from `in` to `out`, both indexed from 0.
template <typename In, typename Out>
void transform(const QX_CertKey& key, size_t start, size_t n, const In* in, Out* out) {
  if (const TermTable* table = termsFor(key)) {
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

bool usableKey(const QX_CertKey* key) { return key && key->usable(); }

// Texts up to this long are decoded on the stack and copied once, rather
// than into a string first filled with zeros.
constexpr size_t kShort = 256;
static_assert(kShort <= kTermOverhang, "a short text fits one term window from position 0");

// Decodes n <= kShort codes from position 0 (the term window is longer).
inline void decodeShort(const QX_CertKey& key, const uint32_t* in, size_t n, char* out) {
  if (const TermTable* table = termsFor(key)) {
    codeTail(in, out, table->terms.data(), n);
  } else {
    transform(key, 0, n, in, out);
  }
}

// Decodes into `out`; false when there are codes but no usable key.
bool decode(const std::vector<int32_t>& codes, const QX_CertKey* key, std::string* out) {
  out->clear();
  if (codes.empty()) return true;
  if (!usableKey(key)) return false;
  const uint32_t* in = reinterpret_cast<const uint32_t*>(codes.data());
  if (codes.size() <= kShort) {
    char text[kShort];
    decodeShort(*key, in, codes.size(), text);
    out->assign(text, codes.size());
    return true;
  }
  out->resize(codes.size());
  transform(*key, 0, codes.size(), in, out->data());
  return true;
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
  transform(*key_, start, n, in, out);
  return 1;
}

std::string QX_SecretString::getString() const {
  const size_t n = codes_.size();
  if (n == 0 || !usableKey(key_)) return std::string();
  const uint32_t* in = reinterpret_cast<const uint32_t*>(codes_.data());
  if (n <= kShort) {
    char text[kShort];
    decodeShort(*key_, in, n, text);
    return std::string(text, n);
  }
  std::string out(n, '\0');
  transform(*key_, 0, n, in, out.data());
  return out;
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
  std::string text;
  if (!decode(codes_, key_, &text)) return 0;
  return text == s ? 1 : 0;
}

void QX_SecretString::operator>>(std::ostream& os) const { os << getString() << std::endl; }

std::ostream& operator<<(std::ostream& os, const QX_SecretString& s) { return os << s.getString(); }

std::ofstream& operator<<(std::ofstream& os, const QX_SecretString& s) {
  s >> static_cast<std::ostream&>(os);
  return os;
}

}  // namespace qxapi::certificate
