// Key tables: a persistent list of numbered entries (id, name, value,
// comment) that hands out ids and reuses freed ones first in, first out. The
// file form is the freed ids and the entries, counts first, texts as string
// records. A table owns its entries; callers use one table at a time, with no
// locking between load and save.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace qxapi::io {

struct QX_Key {
  int32_t id = 0;
  std::string name;
  std::string value;
  std::string comment;
};

// Look-ups compare texts byte for byte and take the first matching entry in
// list order; ids are not kept unique (a loaded file may repeat them).
class QX_Arch {
 public:
  QX_Arch() = default;
  virtual ~QX_Arch() = default;

  // Appends an entry and returns its id: the front freed id when there is one
  // and it is not negative, else the highest id + 1 (1 for an empty table).
  // When the highest id is INT32_MAX and no freed id serves, nothing is
  // added and the answer is -1.
  int32_t addKey(const std::string& name, const std::string& value, std::string comment);
  // Removes the first entry with `id` and queues the id for reuse; nothing
  // when no entry has it.
  void deleteKey(int id);
  // Highest id + 1 (1 when empty); ignores the freed list, changes nothing.
  int32_t getNewId() const;
  // Removes and returns the front freed id; -1 when none.
  int32_t popDeletedId();

  // The table's own entries; pointers and references into it stay valid only
  // until the next change of the table.
  std::vector<QX_Key>& getArch() { return entries_; }

  int32_t getId(const std::string& name) const;                            // -1 when none
  int32_t getId(const std::string& name, const std::string& value) const;  // -1 when none
  std::string getValue(int id) const;                                      // "" when none
  std::string getValue(int id, const std::string& name) const;
  std::string getComment(int id) const;
  std::string getComment(int id, const std::string& name) const;
  QX_Key* getKey(int id);  // null when none; owned by the table
  QX_Key* getKey(int id, const std::string& name);

  // Setters change the first entry with `id` and answer 1, or 0 when no entry
  // has it. With n != 0 only the first n bytes of `s` are taken.
  int setName(int id, const std::string& s, unsigned long n);
  int setValue(int id, const std::string& s, unsigned long n);
  int setComment(int id, const std::string& s);
  int setKey(int id, std::string name, const std::string& value, const std::string& comment);

  // Removes every entry; the freed list stays.
  void formate() { entries_.clear(); }

  // Write the file form to an open file; the second form gives every text of
  // every entry the fixed byte count of its field (cut or NUL-padded).
  // 1 when every write succeeded, else 0.
  int exportData(FILE* file) const;
  int exportData(FILE* file, unsigned long nameBytes, unsigned long valueBytes,
                 unsigned long commentBytes) const;
  // Replaces the content with the form read from an open file; an empty file
  // is an empty table. A file cut short anywhere else answers 0 and leaves the
  // table as it was, so that saving it back loses no ids.
  int loadData(FILE* file);

  // The same on a path ("wb" / "rb"); a file that cannot be opened changes
  // nothing and answers 0.
  int saveArch(const std::string& path) const;
  int saveArch(const std::string& path, unsigned long nameBytes, unsigned long valueBytes,
               unsigned long commentBytes) const;
  int loadArch(const std::string& path);

  // Prints the freed ids on one line, then "id. {\tname :: \tvalue}" per
  // entry and a final empty line, on standard output.
  void echo() const;

 private:
  const QX_Key* find(int id, const std::string* name) const;

  std::vector<QX_Key> entries_;
  std::deque<int32_t> freed_;
};

}  // namespace qxapi::io
