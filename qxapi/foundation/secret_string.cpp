#include "qxapi/foundation/secret_string.h"

#include <fstream>
#include <numeric>
#include <ostream>

#include "qxapi/foundation/cipher_io.h"
#include "qxapi/foundation/path_guard.h"

namespace qxapi::certificate {

namespace {

// Longest combined period of the two key indexes worth a table of terms;
// beyond it (or for short texts) the two indexes are stepped one by one.
constexpr size_t kMaxTermPeriod = 4096;
// Positions coded per inner loop; a constant trip count lets the compiler
// vectorise it.
constexpr size_t kChunk = 32;

// The additive term of one position: +v when the sign is 1, else -v,
// wrapping in 32 bits.
inline uint32_t term(const QX_CertKey& key, size_t vi, size_t si) {
  uint32_t v = static_cast<uint32_t>(key.getValue(vi));
  return key.getIterator(si) == 1 ? v : 0u - v;
}

inline uint32_t widen(unsigned char b) {
  return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
}

void codeChunk(const unsigned char* __restrict in, uint32_t* __restrict out,
               const uint32_t* __restrict t) {
  for (size_t j = 0; j < kChunk; ++j) out[j] = widen(in[j]) + t[j];
}

void decodeChunk(const uint32_t* __restrict in, char* __restrict out,
                 const uint32_t* __restrict t) {
  for (size_t j = 0; j < kChunk; ++j)
    out[j] = static_cast<char>(static_cast<uint8_t>(in[j] - t[j]));
}

// Codes (or, with Decode, decodes) positions start ... start + n - 1 from
// `in` to `out`, both indexed from 0.
template <bool Decode, typename In, typename Out>
void transform(const QX_CertKey& key, size_t start, size_t n, const In* in, Out* out) {
  const size_t nv = key.getLength();
  const size_t ns = key.getItrLength();
  const size_t period = std::lcm(nv, ns);
  size_t i = 0;
  if (period <= kMaxTermPeriod && n >= 4 * kChunk) {
    // Terms of one period from the starting phase, repeated for kChunk more
    // so that every chunk reads one contiguous window.
    std::vector<uint32_t> terms(period + kChunk);
    const size_t phase = start % period;
    for (size_t j = 0; j < terms.size(); ++j) {
      size_t p = (phase + j) % period;
      terms[j] = term(key, p % nv, p % ns);
    }
    size_t p = 0;
    for (; i + kChunk <= n; i += kChunk) {
      if constexpr (Decode) {
        decodeChunk(in + i, out + i, terms.data() + p);
      } else {
        codeChunk(in + i, out + i, terms.data() + p);
      }
      p += kChunk;
      while (p >= period) p -= period;
    }
    start += i;
  }
  size_t vi = start % nv;
  size_t si = start % ns;
  for (; i < n; ++i) {
    uint32_t t = term(key, vi, si);
    if constexpr (Decode) {
      out[i] = static_cast<char>(static_cast<uint8_t>(in[i] - t));
    } else {
      out[i] = widen(in[i]) + t;
    }
    if (++vi == nv) vi = 0;
    if (++si == ns) si = 0;
  }
}

bool usableKey(const QX_CertKey* key) { return key && key->usable(); }

// Decodes into `out`; false when there are codes but no usable key.
bool decode(const std::vector<int32_t>& codes, const QX_CertKey* key, std::string* out) {
  out->clear();
  if (codes.empty()) return true;
  if (!usableKey(key)) return false;
  out->resize(codes.size());
  const uint32_t* in = reinterpret_cast<const uint32_t*>(codes.data());
  char* dst = out->data();
  transform<true>(*key, 0, codes.size(), in, dst);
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
  transform<false>(*key_, start, n, in, out);
  return 1;
}

std::string QX_SecretString::getString() const {
  std::string out;
  if (!decode(codes_, key_, &out)) out.clear();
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
