#include "qxapi/library/right_components.h"

#include <iostream>

#include "qxapi/foundation/string_record.h"

namespace qxapi::right {

namespace {

bool readWords(FILE* f, int32_t* out, size_t n) { return f && std::fread(out, 4, n, f) == n; }
bool writeWords(FILE* f, const int32_t* in, size_t n) { return f && std::fwrite(in, 4, n, f) == n; }

}  // namespace

int QX_Age::operator>>(FILE* file) const {
  const int32_t w[4] = {cibled_, min_, max_, level_};
  return writeWords(file, w, 4) ? 1 : 0;
}

int QX_Age::operator<<(FILE* file) {
  int32_t w[4];
  if (!readWords(file, w, 4)) return 0;
  cibled_ = w[0];
  min_ = w[1];
  max_ = w[2];
  level_ = w[3];
  std::cout << "Age ciblee: " << cibled_ << "\n"
            << "Age minimum: " << min_ << "\n"
            << "Age maximum: " << max_ << "\n"
            << "Niveau de l'age: " << level_ << "\n";
  return 1;
}

int QX_Area::operator>>(FILE* file) const {
  const int32_t w[3] = {profession_, area_, mode_};
  return writeWords(file, w, 3) ? 1 : 0;
}

int QX_Area::operator<<(FILE* file) {
  int32_t w[3];
  if (!readWords(file, w, 3)) return 0;
  profession_ = w[0];
  area_ = w[1];
  mode_ = w[2];
  return 1;
}

int QX_Space::operator>>(FILE* file) const {
  if (!file) return 0;
  for (const std::string* s : {&language_, &continent_, &country_, &state_, &town_, &city_}) {
    const size_t n = std::char_traits<char>::length(s->c_str());
    if (io::writeString(file, *s) != 1 + n) return 0;
  }
  return area_ >> file;
}

int QX_Space::operator<<(FILE* file) {
  if (!file) return 0;
  static const char* const kLabels[] = {
      "Language loaded: ", "Continent loaded: ", "Country loaded: ",
      "State loaded: ",    "Town loaded: ",      "City loaded: "};
  std::string texts[6];
  for (int i = 0; i < 6; ++i) {
    if (!io::readStringChecked(file, texts[i])) return 0;
    std::cout << kLabels[i] << texts[i] << "\n";
  }
  std::cout << "Space loaded\n";
  QX_Area area;
  if ((area << file) != 1) return 0;
  language_ = texts[0];
  continent_ = texts[1];
  country_ = texts[2];
  state_ = texts[3];
  town_ = texts[4];
  city_ = texts[5];
  area_ = area;
  return 1;
}

int QX_Periode::operator>>(FILE* file) const {
  return file && std::fwrite(first_.data(), 1, kBlockBytes, file) == kBlockBytes &&
                 std::fwrite(second_.data(), 1, kBlockBytes, file) == kBlockBytes
             ? 1
             : 0;
}

int QX_Periode::operator<<(FILE* file) {
  Block a, b;
  if (!file || std::fread(a.data(), 1, kBlockBytes, file) != kBlockBytes ||
      std::fread(b.data(), 1, kBlockBytes, file) != kBlockBytes) {
    return 0;
  }
  first_ = a;
  second_ = b;
  return 1;
}

}  // namespace qxapi::right
