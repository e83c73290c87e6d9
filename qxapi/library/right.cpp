#include "qxapi/library/right.h"

#include <iostream>

#include "qxapi/foundation/string_record.h"
#include "qxapi/guard/path_guard.h"

namespace qxapi::right {

int QX_Right::operator>>(FILE* file) const {
  if (!file) return 0;
  const int32_t count = static_cast<int32_t>(periodes_.size());
  bool ok = std::fwrite(&version_, 4, 1, file) == 1 && (age_ >> file) && (space_ >> file) &&
            (box_ >> file) && std::fwrite(&count, 4, 1, file) == 1;
  for (const QX_Periode& p : periodes_) ok = ok && (p >> file);
  return ok ? 1 : 0;
}

int QX_Right::operator>>(const std::string& path) const {
  FILE* f = std::fopen(guard::toSystemPath(path).c_str(), "wb");
  if (!f) return 0;
  int ok = *this >> f;
  if (std::fclose(f) != 0) ok = 0;
  return ok;
}

int QX_Right::operator<<(FILE* file) {
  if (!file) return 0;
  int32_t version = 0;
  if (std::fread(&version, 4, 1, file) != 1) version = 0;
  std::cout << "Right loader version: " << version << "\n";
  if (version != 1) {
    std::cout << "File not recognize us an intelligent file\n";
    return 0;
  }
  // Read into a copy: a file that ends early leaves the record as it was.
  QX_Right read(*this);
  read.version_ = version;
  if (!(read.age_ << file) || !(read.space_ << file)) return 0;
  std::cout << "Right loaded\n";
  int32_t count = 0;
  if (!(read.box_ << file) || std::fread(&count, 4, 1, file) != 1 || count < 0) return 0;
  const long long left = io::remainingBytes(file);
  if (left >= 0 && static_cast<long long>(count) * 48 > left) return 0;
  read.periodes_.clear();
  for (int32_t i = 0; i < count; ++i) {
    QX_Periode p;
    if (!(p << file)) return 0;
    read.periodes_.push_back(p);
  }
  *this = read;
  return 1;
}

int QX_Right::operator<<(const std::string& path) {
  FILE* f = std::fopen(guard::toSystemPath(path).c_str(), "rb");
  if (!f) return 0;
  int ok = *this << f;
  std::fclose(f);
  return ok;
}

}  // namespace qxapi::right
