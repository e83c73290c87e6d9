#include "qxapi/foundation/key_table.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "qxapi/foundation/string_record.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::io {
namespace {

bool writeInt(FILE* file, int32_t v) { return fwrite(&v, sizeof v, 1, file) == 1; }

bool readInt(FILE* file, int32_t* v) { return fread(v, sizeof *v, 1, file) == 1; }

std::string prefix(const std::string& s, unsigned long n) {
  return n == 0 ? s : s.substr(0, std::min<size_t>(n, s.size()));
}

// False when `count` items of at least `itemBytes` each cannot be in what is
// left of the file; a count of 0 or below always fits (it stands for none).
bool fits(FILE* file, int32_t count, long long itemBytes) {
  if (count <= 0) return true;
  const long long left = remainingBytes(file);
  return left < 0 || count <= left / itemBytes;
}

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};

}  // namespace

const QX_Key* QX_Arch::find(int id, const std::string* name) const {
  for (const QX_Key& k : entries_) {
    if (k.id == id && (name == nullptr || k.name == *name)) return &k;
  }
  return nullptr;
}

int32_t QX_Arch::addKey(const std::string& name, const std::string& value, std::string comment) {
  int32_t id = -1;
  if (!freed_.empty() && freed_.front() >= 0) {
    id = freed_.front();
  } else {
    // Past the top the next id would wrap to a negative one, which the
    // table's readers take for "no id".
    id = getNewId();
    if (id < 0) return -1;
  }
  if (!freed_.empty()) freed_.pop_front();
  entries_.push_back(QX_Key{id, name, value, std::move(comment)});
  return id;
}

void QX_Arch::deleteKey(int id) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const QX_Key& k) { return k.id == id; });
  if (it == entries_.end()) return;
  entries_.erase(it);
  freed_.push_back(id);
}

int32_t QX_Arch::getNewId() const {
  int32_t highest = 0;
  for (const QX_Key& k : entries_) highest = std::max(highest, k.id);
  // Wraps like the 32-bit field it is stored in.
  return static_cast<int32_t>(static_cast<uint32_t>(highest) + 1u);
}

int32_t QX_Arch::popDeletedId() {
  if (freed_.empty()) return -1;
  int32_t id = freed_.front();
  freed_.pop_front();
  return id;
}

int32_t QX_Arch::getId(const std::string& name) const {
  for (const QX_Key& k : entries_) {
    if (k.name == name) return k.id;
  }
  return -1;
}

int32_t QX_Arch::getId(const std::string& name, const std::string& value) const {
  for (const QX_Key& k : entries_) {
    if (k.name == name && k.value == value) return k.id;
  }
  return -1;
}

std::string QX_Arch::getValue(int id) const {
  const QX_Key* k = find(id, nullptr);
  return k ? k->value : std::string();
}

std::string QX_Arch::getValue(int id, const std::string& name) const {
  const QX_Key* k = find(id, &name);
  return k ? k->value : std::string();
}

std::string QX_Arch::getComment(int id) const {
  const QX_Key* k = find(id, nullptr);
  return k ? k->comment : std::string();
}

std::string QX_Arch::getComment(int id, const std::string& name) const {
  const QX_Key* k = find(id, &name);
  return k ? k->comment : std::string();
}

QX_Key* QX_Arch::getKey(int id) { return const_cast<QX_Key*>(find(id, nullptr)); }

QX_Key* QX_Arch::getKey(int id, const std::string& name) {
  return const_cast<QX_Key*>(find(id, &name));
}

int QX_Arch::setName(int id, const std::string& s, unsigned long n) {
  QX_Key* k = getKey(id);
  if (!k) return 0;
  k->name = prefix(s, n);
  return 1;
}

int QX_Arch::setValue(int id, const std::string& s, unsigned long n) {
  QX_Key* k = getKey(id);
  if (!k) return 0;
  k->value = prefix(s, n);
  return 1;
}

int QX_Arch::setComment(int id, const std::string& s) {
  QX_Key* k = getKey(id);
  if (!k) return 0;
  k->comment = s;
  return 1;
}

int QX_Arch::setKey(int id, std::string name, const std::string& value,
                    const std::string& comment) {
  QX_Key* k = getKey(id);
  if (!k) return 0;
  k->name = std::move(name);
  k->value = value;
  k->comment = comment;
  return 1;
}

int QX_Arch::exportData(FILE* file) const {
  bool ok = writeInt(file, static_cast<int32_t>(freed_.size()));
  for (int32_t id : freed_) ok = writeInt(file, id) && ok;
  ok = writeInt(file, static_cast<int32_t>(entries_.size())) && ok;
  for (const QX_Key& k : entries_) {
    ok = writeInt(file, k.id) && ok;
    ok = writeString(file, k.name) == 1 + strlen(k.name.c_str()) && ok;
    ok = writeString(file, k.value) == 1 + strlen(k.value.c_str()) && ok;
    ok = writeString(file, k.comment) == 1 + strlen(k.comment.c_str()) && ok;
  }
  return ok ? 1 : 0;
}

int QX_Arch::exportData(FILE* file, unsigned long nameBytes, unsigned long valueBytes,
                        unsigned long commentBytes) const {
  // A fixed size writes its bytes only when its count reads back as positive.
  auto expected = [](unsigned long n) -> size_t {
    int32_t count = static_cast<int32_t>(static_cast<uint32_t>(n));
    return 1 + (count > 0 ? static_cast<size_t>(count) : 0);
  };
  bool ok = writeInt(file, static_cast<int32_t>(freed_.size()));
  for (int32_t id : freed_) ok = writeInt(file, id) && ok;
  ok = writeInt(file, static_cast<int32_t>(entries_.size())) && ok;
  for (const QX_Key& k : entries_) {
    ok = writeInt(file, k.id) && ok;
    ok = writeString(file, k.name, nameBytes) == expected(nameBytes) && ok;
    ok = writeString(file, k.value, valueBytes) == expected(valueBytes) && ok;
    ok = writeString(file, k.comment, commentBytes) == expected(commentBytes) && ok;
  }
  return ok ? 1 : 0;
}

int QX_Arch::loadData(FILE* file) {
  // Read into fresh lists and keep them only when the whole file was there:
  // counts come from the file, so every element is read before it is kept.
  std::deque<int32_t> freed;
  std::vector<QX_Key> entries;
  int32_t count = 0;
  size_t got = fread(&count, 1, sizeof count, file);
  if (got == 0) {
    // A read error (a folder, an unreadable file) is not an empty file.
    if (ferror(file)) return 0;
    // An empty file is an empty table.
    freed_.clear();
    entries_.clear();
    return 1;
  }
  if (got != sizeof count) return 0;
  // Smallest file image of one freed id and of one entry (id and three empty
  // string records); counts that the rest of the file cannot hold are refused.
  constexpr long long kIdBytes = 4;
  constexpr long long kMinEntryBytes = 16;
  if (!fits(file, count, kIdBytes)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!readInt(file, &id)) return 0;
    freed.push_back(id);
  }
  if (!readInt(file, &count)) return 0;
  if (!fits(file, count, kMinEntryBytes)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    QX_Key k;
    if (!readInt(file, &k.id) || !readStringChecked(file, k.name) ||
        !readStringChecked(file, k.value) || !readStringChecked(file, k.comment)) {
      return 0;
    }
    entries.push_back(std::move(k));
  }
  freed_ = std::move(freed);
  entries_ = std::move(entries);
  return 1;
}

int QX_Arch::saveArch(const std::string& path) const {
  std::unique_ptr<FILE, FileCloser> f(fopen(guard::toSystemPath(path).c_str(), "wb"));
  if (!f) return 0;
  int ok = exportData(f.get());
  return fclose(f.release()) == 0 ? ok : 0;
}

int QX_Arch::saveArch(const std::string& path, unsigned long nameBytes, unsigned long valueBytes,
                      unsigned long commentBytes) const {
  std::unique_ptr<FILE, FileCloser> f(fopen(guard::toSystemPath(path).c_str(), "wb"));
  if (!f) return 0;
  int ok = exportData(f.get(), nameBytes, valueBytes, commentBytes);
  return fclose(f.release()) == 0 ? ok : 0;
}

int QX_Arch::loadArch(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> f(fopen(guard::toSystemPath(path).c_str(), "rb"));
  if (!f) return 0;
  return loadData(f.get());
}

void QX_Arch::echo() const {
  for (int32_t id : freed_) printf("%d ", id);
  printf("\n");
  fflush(stdout);
  for (const QX_Key& k : entries_) {
    printf("%d. {\t%s :: \t%s}\n", k.id, k.name.c_str(), k.value.c_str());
    fflush(stdout);
  }
  printf("\n");
  fflush(stdout);
}

}  // namespace qxapi::io
