#include "qxapi/foundation/cert_key.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include "qxapi/foundation/cipher_io.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::certificate {
namespace detail {

namespace {

constexpr int32_t kKeyKind = 3;

FILE* openFile(const std::string& path, const char* mode) {
  return std::fopen(guard::toSystemPath(path).c_str(), mode);
}

}  // namespace

ValueTraits::Entry ValueTraits::draw() {
  return static_cast<int32_t>(std::rand() / 2147483647.0 * 2e9);
}
void ValueTraits::print(std::ostream& os, Entry e) { os << e; }

SignTraits::Entry SignTraits::draw() {
  return static_cast<int32_t>(std::rand() / 2147483647.0 * 2.0);
}
void SignTraits::print(std::ostream& os, Entry e) { os << e; }

MonoValueTraits::Entry MonoValueTraits::draw() { return 'A'; }
void MonoValueTraits::print(std::ostream& os, Entry e) { os << e; }

MonoSignTraits::Entry MonoSignTraits::draw() { return static_cast<unsigned char>(std::rand() % 2); }
void MonoSignTraits::print(std::ostream& os, Entry e) { os << static_cast<char>(e); }

// ---- KeyTable ----

template <typename Traits>
uint64_t KeyTable<Traits>::nextVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

template <typename Traits>
KeyTable<Traits>::KeyTable(const Entry* entries, int n) {
  if (entries && n > 0) entries_.assign(entries, entries + n);
}

template <typename Traits>
void KeyTable<Traits>::sizeTo(int n) {
  entries_.clear();
  version_ = nextVersion();
  if (n <= 0) return;
  entries_.resize(static_cast<size_t>(n));
  for (Entry& e : entries_) e = Traits::draw();
}

template <typename Traits>
bool KeyTable<Traits>::writeTo(FILE* f) const {
  return io::writeWord(f, Traits::kKind) && io::writeWord(f, count()) &&
         io::writeEntries(f, entries_.data(), entries_.size());
}

template <typename Traits>
bool KeyTable<Traits>::readFrom(FILE* f) {
  int32_t kind = 0;
  int32_t n = 0;
  if (!io::readWord(f, &kind) || !io::readWord(f, &n)) return false;
  if (n < 0) return false;
  std::vector<Entry> read;
  if (!io::readEntries(f, static_cast<size_t>(n), &read)) return false;
  entries_.swap(read);
  version_ = nextVersion();
  return true;
}

template <typename Traits>
int KeyTable<Traits>::operator>>(FILE* f) const {
  return f && writeTo(f) ? 1 : 0;
}

template <typename Traits>
int KeyTable<Traits>::operator>>(const std::string& path) const {
  FILE* f = openFile(path, "wb");
  if (!f) return 0;
  bool ok = writeTo(f);
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

template <typename Traits>
int KeyTable<Traits>::operator<<(FILE* f) {
  return f && readFrom(f) ? 1 : 0;
}

template <typename Traits>
int KeyTable<Traits>::operator<<(const std::string& path) {
  FILE* f = openFile(path, "rb");
  if (!f) return 0;
  bool ok = readFrom(f);
  std::fclose(f);
  return ok ? 1 : 0;
}

template <typename Traits>
int KeyTable<Traits>::saveToMemory(char* p) const {
  if (!p) return 0;
  io::MemWriter w{p};
  w.word(Traits::kKind);
  w.word(count());
  w.entries(entries_.data(), entries_.size());
  return 1;
}

template <typename Traits>
int KeyTable<Traits>::loadFromMemory(const char* p, size_t available) {
  if (!p) return 0;
  io::MemReader r{p, available};
  int32_t kind = 0;
  int32_t n = 0;
  std::vector<Entry> read;
  if (!r.word(&kind) || !r.word(&n) || n < 0 || !r.entries(static_cast<size_t>(n), &read)) {
    return 0;
  }
  entries_.swap(read);
  version_ = nextVersion();
  return 1;
}

template <typename Traits>
void KeyTable<Traits>::print(std::ostream& os, bool valueLayout) const {
  size_t i = 0;
  for (Entry e : entries_) {
    Traits::print(os, e);
    if (!valueLayout) {
      os << ", ";
      continue;
    }
    os << ",\t\t";
    if (++i % 5 == 0) os << std::endl << '\t';
  }
}

// ---- KeyPair ----

template <typename Values, typename Signs>
KeyPair<Values, Signs>::KeyPair(const std::string& path) {
  constexpr int kFreshValues = 1024;
  constexpr int kFreshSigns = 64;
  valid_ = operator<<(path) == 1 && values_.count() > 0 && signs_.count() > 0;
  if (values_.empty()) values_.sizeTo(kFreshValues);
  if (signs_.empty()) signs_.sizeTo(kFreshSigns);
}

template <typename Values, typename Signs>
KeyPair<Values, Signs>::KeyPair(int n, int m) {
  values_.sizeTo(n);
  signs_.sizeTo(m);
}

template <typename Values, typename Signs>
int KeyPair<Values, Signs>::operator>>(FILE* f) const {
  if (!f) return 0;
  return io::writeWord(f, kKeyKind) && values_.writeTo(f) && signs_.writeTo(f) ? 1 : 0;
}

template <typename Values, typename Signs>
int KeyPair<Values, Signs>::operator>>(const std::string& path) const {
  FILE* f = openFile(path, "wb");
  if (!f) return 0;
  int ok = operator>>(f);
  if (std::fclose(f) != 0) ok = 0;
  return ok;
}

template <typename Values, typename Signs>
int KeyPair<Values, Signs>::operator<<(FILE* f) {
  if (!f) return 0;
  int32_t kind = 0;
  Values values;
  Signs signs;
  if (!io::readWord(f, &kind) || !values.readFrom(f) || !signs.readFrom(f)) return 0;
  values_ = std::move(values);
  signs_ = std::move(signs);
  valid_ = true;
  return 1;
}

template <typename Values, typename Signs>
int KeyPair<Values, Signs>::operator<<(const std::string& path) {
  FILE* f = openFile(path, "rb");
  if (!f) return 0;
  int ok = operator<<(f);
  std::fclose(f);
  return ok;
}

template <typename Values, typename Signs>
int KeyPair<Values, Signs>::operator==(const KeyPair& o) const {
  // Absent value tables decide alone: the sign tables are then not compared.
  if (values_.empty() || o.values_.empty()) return values_.empty() && o.values_.empty() ? 1 : 0;
  if (values_ != o.values_) return 0;
  return signs_ == o.signs_;
}

template <typename Values, typename Signs>
void KeyPair<Values, Signs>::sizeTo(unsigned long n, unsigned long m) {
  values_.sizeTo(static_cast<int>(n));
  signs_.sizeTo(static_cast<int>(m));
}

template <typename Values, typename Signs>
void KeyPair<Values, Signs>::operator>>(std::ostream& os) const {
  os << "OSC[]={" << std::endl << '\t';
  values_.print(os, true);
  os << std::endl << '}' << std::endl;
  os << "ITR[]={" << std::endl << '\t';
  signs_.print(os, false);
  os << std::endl << '}' << std::endl;
}

template <typename Values, typename Signs>
void KeyPair<Values, Signs>::operator>>(std::ofstream& os) const {
  os << "static int OSC[" << values_.count() << "]=" << std::endl << '{' << std::endl << '\t';
  values_.print(os, true);
  os << std::endl << '}' << std::endl << std::endl;
  os << "static int ITR[" << signs_.count() << "]=" << std::endl << '{' << std::endl << '\t';
  signs_.print(os, false);
  os << std::endl << '}' << std::endl;
}

template class KeyTable<ValueTraits>;
template class KeyTable<SignTraits>;
template class KeyTable<MonoValueTraits>;
template class KeyTable<MonoSignTraits>;
template class KeyPair<QX_Oscillation, QX_Oscillator>;
template class KeyPair<QX_MonoBitsOscillation, QX_MonoBitsOscillator>;

}  // namespace detail

int QX_CertKey::saveToMemory(char* p) const {
  if (!p) return 0;
  io::MemWriter w{p};
  w.word(3);
  values_.saveToMemory(w.p);
  signs_.saveToMemory(w.p + values_.getInMemorySize());
  return 1;
}

int QX_CertKey::loadFromMemory(const char* p, size_t available) {
  if (!p || available < 4) return 0;
  QX_Oscillation values;
  QX_Oscillator signs;
  if (!values.loadFromMemory(p + 4, available - 4)) return 0;
  size_t used = 4 + static_cast<size_t>(values.getInMemorySize());
  if (!signs.loadFromMemory(p + used, available - used)) return 0;
  values_ = std::move(values);
  signs_ = std::move(signs);
  valid_ = true;
  return 1;
}

}  // namespace qxapi::certificate
