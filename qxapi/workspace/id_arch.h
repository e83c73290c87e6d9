// Id-only tables: freed ids (first in, first out), used ids in the order they
// were handed out, and two texts. A table owns its lists; one caller at a time.
//
// File form (native little-endian):
//   int32 F | F x int32 freed | int32 U | U x int32 used | string record | string record
// A count of 0 or below stands for no ids.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace qxapi::workspace {

class QX_Arch {
 public:
  QX_Arch(std::string first, std::string second)
      : first_(std::move(first)), second_(std::move(second)) {}
  virtual ~QX_Arch() = default;

  // The front freed id when there is one and it is not negative, else the
  // highest used id + 1 (1 when none is used); appended to the used ids.
  int32_t addKey();
  // Moves the first used `id` to the back of the freed ids; nothing when unused.
  void deleteKey(int id);
  // Removes and answers the front freed id; -1 when none.
  int32_t popDeletedKey();
  // Highest used id; -1 when none.
  int32_t getTopUsed() const;

  // 1 when everything was written. Reading empties both lists and then keeps
  // the ids and texts that are there: a short file gives the ids it holds.
  int exportData(FILE* file) const;
  int loadData(FILE* file);
  // The same on a path; answer 0 in every case. A save rewrites the file
  // whole through a temporary (a link or anything but a regular file there
  // is left alone); a load reads a regular file only, never waiting on one.
  int saveArch(const std::string& path) const;
  int loadArch(const std::string& path);

  // Freed ids, each followed by a blank, a line end, then the used ids the same way.
  void echo() const;

  const std::deque<int32_t>& freedIds() const { return freed_; }
  const std::vector<int32_t>& usedIds() const { return used_; }
  const std::string& firstText() const { return first_; }
  const std::string& secondText() const { return second_; }

 private:
  std::deque<int32_t> freed_;
  std::vector<int32_t> used_;
  std::string first_;
  std::string second_;
};

// The twin table: the same fields and behaviour.
class QX_WorkspaceArch : public QX_Arch {
 public:
  using QX_Arch::QX_Arch;
};

}  // namespace qxapi::workspace
