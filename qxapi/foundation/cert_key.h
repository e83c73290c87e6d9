// Key objects of the cipher toolkit: a value table and a sign table with
// their key-file and memory-image forms, comparison, the text dump and the
// source-code export, plus the byte-wide twin used by the keyed byte helpers.
// A key owns its tables by value; secret strings and buffers only point to
// one. Not shared between threads; fresh tables draw from the C rand().
//
// Key file / key block (native little-endian int32, no padding):
//   int32 3 | int32 1, int32 N, N values | int32 2, int32 M, M signs
// The byte-wide twin stores one byte per entry (kind words and counts stay
// int32). Readers skip the kind words unchecked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace qxapi::certificate {

namespace detail {

// How one kind of table stores, draws and prints its entries.
struct ValueTraits {
  using Entry = int32_t;
  static constexpr int32_t kKind = 1;
  static Entry draw();  // 0 up to 2e9
  static void print(std::ostream& os, Entry e);
};
struct SignTraits {
  using Entry = int32_t;
  static constexpr int32_t kKind = 2;
  static Entry draw();  // 0 or 1 (2 when rand() hits RAND_MAX)
  static void print(std::ostream& os, Entry e);
};
struct MonoValueTraits {
  using Entry = char;
  static constexpr int32_t kKind = 1;
  static Entry draw();  // always 'A'
  static void print(std::ostream& os, Entry e);
};
struct MonoSignTraits {
  using Entry = unsigned char;
  static constexpr int32_t kKind = 2;
  static Entry draw();  // rand() % 2
  static void print(std::ostream& os, Entry e);
};

// One table of a key. "Absent" and "count 0" are the same state.
template <typename Traits>
class KeyTable {
 public:
  using Entry = typename Traits::Entry;

  KeyTable() = default;
  // Copies n entries; none when n is 0 or below.
  KeyTable(const Entry* entries, int n);
  // A copy holds the same entries and so keeps the version; a table moved
  // from is left empty under a new one.
  KeyTable(const KeyTable&) = default;
  KeyTable& operator=(const KeyTable&) = default;
  KeyTable(KeyTable&& o) noexcept : entries_(std::move(o.entries_)), version_(o.version_) {
    o.entries_.clear();
    o.version_ = nextVersion();
  }
  KeyTable& operator=(KeyTable&& o) noexcept {
    entries_ = std::move(o.entries_);
    version_ = o.version_;
    o.entries_.clear();
    o.version_ = nextVersion();
    return *this;
  }

  // Drops the entries; for n above 0 draws n fresh ones.
  void sizeTo(int n);

  // Block form: kind word, count, entries. 1 done, 0 for a null file, a file
  // that cannot be opened, a failed write, or a short / malformed block
  // (a failed read leaves the table as it was).
  int operator>>(FILE* f) const;
  int operator>>(const std::string& path) const;
  int operator<<(FILE* f);
  int operator<<(const std::string& path);

  // Memory image of the block; `p` holds getInMemorySize() bytes. The reader
  // is given the bytes available at `p` and refuses a count that does not fit.
  int saveToMemory(char* p) const;
  int loadFromMemory(const char* p, size_t available);
  long getInMemorySize() const { return 8 + static_cast<long>(sizeof(Entry) * entries_.size()); }

  int operator==(const KeyTable& o) const { return entries_ == o.entries_ ? 1 : 0; }
  int operator!=(const KeyTable& o) const { return entries_ == o.entries_ ? 0 : 1; }
  int empty() const { return entries_.empty() ? 1 : 0; }

  int32_t count() const { return static_cast<int32_t>(entries_.size()); }
  const Entry* data() const { return entries_.empty() ? nullptr : entries_.data(); }
  Entry at(size_t i) const { return entries_[i]; }  // caller keeps i below count()
  // Changes whenever the entries may have changed; tables with equal
  // versions hold equal entries, so work derived from a table can be kept
  // under its version (never 0).
  uint64_t version() const { return version_; }

  // Key-level helpers.
  bool readFrom(FILE* f);  // false on a short / malformed block; table unchanged
  bool writeTo(FILE* f) const;
  void print(std::ostream& os, bool valueLayout) const;

 private:
  static uint64_t nextVersion();

  std::vector<Entry> entries_;
  uint64_t version_ = nextVersion();
};

// A value table and a sign table, owned by the key.
template <typename Values, typename Signs>
class KeyPair {
 public:
  // The empty key (no values, no signs).
  KeyPair() = default;
  // Reads a key file. A table the file does not give (no file, a short or
  // malformed file, a count of 0) is drawn fresh: 1024 values, 64 signs.
  // isValid() then answers 0 and the key refuses to code, as an empty one.
  explicit KeyPair(const std::string& path);
  // Fresh random key of n values and m signs; (0, 0) is the empty key.
  KeyPair(int n, int m);
  KeyPair(const Values& values, const Signs& signs) : values_(values), signs_(signs) {}

  // Key file form; 1 done, 0 for a null / unopenable file, a failed write or
  // a short / malformed file (the key is then left as it was).
  int operator>>(FILE* f) const;
  int operator>>(const std::string& path) const;
  int operator<<(FILE* f);
  int operator<<(const std::string& path);

  int operator==(const KeyPair& o) const;
  int operator!=(const KeyPair& o) const { return operator==(o) ? 0 : 1; }
  int empty() const { return values_.empty() && signs_.empty() ? 1 : 0; }

  typename Values::Entry getValue(unsigned long i) const { return values_.at(i); }
  typename Signs::Entry getIterator(unsigned long i) const { return signs_.at(i); }
  unsigned long getLength() const { return static_cast<unsigned long>(values_.count()); }
  unsigned long getItrLength() const { return static_cast<unsigned long>(signs_.count()); }
  Values& getOscillation() { return values_; }
  const Values& getOscillation() const { return values_; }
  Signs& getOscillator() { return signs_; }
  const Signs& getOscillator() const { return signs_; }

  // True when coding is possible: at least one value and one sign, and not
  // a key whose file did not load (its fresh tables code nothing: a text
  // coded under them could never be read back).
  bool usable() const { return valid_ && values_.count() > 0 && signs_.count() > 0; }
  // 0 when the path constructor could not take the key from its file; a
  // later successful read of a key file makes it 1 again.
  int isValid() const { return valid_ ? 1 : 0; }

  void sizeTo(unsigned long n, unsigned long m);

  // Text dump of both tables (the only operations that print key material).
  void operator>>(std::ostream& os) const;
  // Source-code export: two array definitions.
  void operator>>(std::ofstream& os) const;

 protected:
  Values values_;
  Signs signs_;
  bool valid_ = true;
};

}  // namespace detail

class QX_Oscillation : public detail::KeyTable<detail::ValueTraits> {
 public:
  using KeyTable::KeyTable;
};
class QX_Oscillator : public detail::KeyTable<detail::SignTraits> {
 public:
  using KeyTable::KeyTable;
};

// The int32 key; also has a memory image identical to its key file.
class QX_CertKey : public detail::KeyPair<QX_Oscillation, QX_Oscillator> {
 public:
  using KeyPair::KeyPair;

  // `p` holds getInMemorySize() bytes; 1 done, 0 for a null pointer.
  int saveToMemory(char* p) const;
  // Reads an image from the `available` bytes at `p`; 0 for a null pointer or
  // an image that does not fit (the key is then left as it was).
  int loadFromMemory(const char* p, size_t available);
  long getInMemorySize() const { return 4 + values_.getInMemorySize() + signs_.getInMemorySize(); }
};

class QX_MonoBitsOscillation : public detail::KeyTable<detail::MonoValueTraits> {
 public:
  using KeyTable::KeyTable;
};
class QX_MonoBitsOscillator : public detail::KeyTable<detail::MonoSignTraits> {
 public:
  using KeyTable::KeyTable;
};
class QX_MonoBitsCertKey : public detail::KeyPair<QX_MonoBitsOscillation, QX_MonoBitsOscillator> {
 public:
  using KeyPair::KeyPair;
};

// Placeholders of the toolkit's interface; they hold nothing and answer 0.
class QX_Certificate {
 public:
  explicit QX_Certificate(const QX_CertKey&) {}
  int operator>>(const std::string&) const { return 0; }
  int operator<<(const std::string&) { return 0; }
  int operator==(const QX_Certificate&) const { return 0; }
  int operator!=(const QX_Certificate&) const { return 0; }
  int getAttributeByName(const std::string&) const { return 0; }
  int getAttributeByValue(const std::string&) const { return 0; }
  int removeAttribute(const std::string&) { return 0; }
  void addAttribute(const std::string&, const std::string&, const std::string&) {}

 private:
  [[maybe_unused]] std::list<std::string> attributes_;  // stays empty
};

class QX_Seal {
 public:
  std::string getAttribute(const std::string&) const { return ""; }
  int removeAttribute(const std::string&) { return 0; }
  void addAttribute(const std::string&, const std::string&) {}
  int operator>>(const std::string&) const { return 0; }
  int operator<<(const std::string&) { return 0; }
  void operator>>(std::ostream&) const {}
  void operator>>(std::ofstream&) const {}
  int operator==(const QX_Seal&) const { return 0; }
  int operator!=(const QX_Seal&) const { return 0; }
  int empty() const { return 0; }

 private:
  [[maybe_unused]] int32_t version_ = 1;
  [[maybe_unused]] std::list<std::string> attributes_;  // stays empty
};

class QX_MonoBitsCertificate {};

}  // namespace qxapi::certificate
