#include "qxapi/workspace/id_arch.h"

#include <algorithm>
#include <cstring>

#include "qxapi/foundation/string_record.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/workspace/workspace_files.h"

namespace qxapi::workspace {

int32_t QX_Arch::addKey() {
  const int32_t top = getTopUsed();
  int32_t id = -1;
  if (!freed_.empty()) {
    id = freed_.front();
    freed_.pop_front();
  }
  if (id < 0) id = top < 0 ? 1 : top + 1;
  used_.push_back(id);
  return id;
}

void QX_Arch::deleteKey(int id) {
  auto it = std::find(used_.begin(), used_.end(), id);
  if (it == used_.end()) return;
  used_.erase(it);
  freed_.push_back(id);
}

int32_t QX_Arch::popDeletedKey() {
  if (freed_.empty()) return -1;
  const int32_t id = freed_.front();
  freed_.pop_front();
  return id;
}

int32_t QX_Arch::getTopUsed() const {
  if (used_.empty()) return -1;
  return *std::max_element(used_.begin(), used_.end());
}

int QX_Arch::exportData(FILE* file) const {
  if (file == nullptr) return 0;
  bool ok = detail::writeInt32(file, static_cast<int32_t>(freed_.size()));
  for (int32_t id : freed_) ok = ok && detail::writeInt32(file, id);
  ok = ok && detail::writeInt32(file, static_cast<int32_t>(used_.size()));
  for (int32_t id : used_) ok = ok && detail::writeInt32(file, id);
  for (const std::string* t : {&first_, &second_}) {
    ok = ok && io::writeString(file, *t) == 1 + strlen(t->c_str());
  }
  return ok ? 1 : 0;
}

int QX_Arch::loadData(FILE* file) {
  if (file == nullptr) return 0;
  freed_.clear();
  used_.clear();
  // Ids are taken one read at a time, so a count larger than the file
  // allocates nothing: reading simply stops at the end.
  int32_t count = 0;
  if (!detail::readInt32(file, &count)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!detail::readInt32(file, &id)) return 0;
    freed_.push_back(id);
  }
  if (!detail::readInt32(file, &count)) return 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!detail::readInt32(file, &id)) return 0;
    used_.push_back(id);
  }
  // A text whose count is there replaces the stored one, even cut short.
  std::string text;
  if (io::readString(file, text) == 0) return 0;
  first_ = text;
  if (io::readString(file, text) == 0) return 0;
  second_ = text;
  return 1;
}

int QX_Arch::saveArch(const std::string& path) const {
  detail::saveWhole(path, [this](FILE* f) { return exportData(f) == 1; });
  return 0;
}

int QX_Arch::loadArch(const std::string& path) {
  FILE* f = detail::openRegularFile(path);
  if (f == nullptr) return 0;
  loadData(f);
  fclose(f);
  return 0;
}

void QX_Arch::echo() const {
  for (int32_t id : freed_) printf("%d ", id);
  printf("\n");
  for (int32_t id : used_) printf("%d ", id);
  printf("\n");
  fflush(stdout);
}

}  // namespace qxapi::workspace
