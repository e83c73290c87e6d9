#include "qxapi/library/region_box.h"

#include <algorithm>

#include "qxapi/foundation/string_record.h"

namespace qxapi::right {

QX_BoxElement::QX_BoxElement(bool america, bool africa, bool asia, bool europe, bool australia)
    : allowed_{america, africa, asia, europe, australia} {}

QX_BoxElement::QX_BoxElement(bool america, bool africa, bool asia, bool europe, bool australia,
                             const int32_t* ids, int count)
    : QX_BoxElement(america, africa, asia, europe, australia) {
  if (ids && count > 0) countries_.assign(ids, ids + count);
}

void QX_BoxElement::allowContinent(CONTINENT c, bool v) {
  if (c >= CONTINENT_AMERICA && c <= CONTINENT_AUSTRALIA) allowed_[static_cast<size_t>(c)] = v;
}

bool QX_BoxElement::isContinentAllow(CONTINENT c) const {
  return c >= CONTINENT_AMERICA && c <= CONTINENT_AUSTRALIA && allowed_[static_cast<size_t>(c)];
}

int QX_BoxElement::addCountry(int id) {
  if (isCountryAllow(id)) return 0;
  countries_.push_back(id);
  return 1;
}

int QX_BoxElement::removeCountry(int id) {
  auto it = std::find(countries_.begin(), countries_.end(), id);
  if (it == countries_.end()) return 0;
  countries_.erase(it);
  return 1;
}

int QX_BoxElement::isCountryAllow(int id) const {
  return std::find(countries_.begin(), countries_.end(), id) != countries_.end() ? 1 : 0;
}

int QX_BoxElement::exportRight(FILE* file) const {
  if (!file) return 0;
  unsigned char flags[5];
  for (size_t i = 0; i < 5; ++i) flags[i] = allowed_[i] ? 1 : 0;
  const int32_t count = static_cast<int32_t>(countries_.size());
  bool ok = std::fwrite(flags, 1, 5, file) == 5 && std::fwrite(&count, 4, 1, file) == 1;
  if (ok && count > 0)
    ok = std::fwrite(countries_.data(), 4, countries_.size(), file) == countries_.size();
  return ok ? 1 : 0;
}

int QX_BoxElement::loadRight(FILE* file) {
  if (!file) return 0;
  unsigned char flags[5];
  int32_t count = 0;
  if (std::fread(flags, 1, 5, file) != 5 || std::fread(&count, 4, 1, file) != 1) return 0;
  std::vector<int32_t> ids;
  if (count > 0) {
    // The ids must be in the file before room is made for them.
    const long long left = io::remainingBytes(file);
    if (left >= 0 && static_cast<long long>(count) * 4 > left) return 0;
    // Over a stream of unknown size room grows only with what was read.
    constexpr size_t kChunk = size_t{1} << 16;
    for (size_t done = 0, want = static_cast<size_t>(count); done < want;) {
      const size_t step = std::min(kChunk, want - done);
      ids.resize(done + step);
      if (std::fread(ids.data() + done, 4, step, file) != step) return 0;
      done += step;
    }
  }
  for (size_t i = 0; i < 5; ++i) allowed_[i] = flags[i] != 0;
  countries_.swap(ids);
  return 1;
}

int QX_Box::operator>>(FILE* file) const {
  return bad.exportRight(file) && good.exportRight(file) && critic.exportRight(file) ? 1 : 0;
}

int QX_Box::operator<<(FILE* file) {
  return bad.loadRight(file) && good.loadRight(file) && critic.loadRight(file) ? 1 : 0;
}

}  // namespace qxapi::right
