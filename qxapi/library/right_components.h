// The small value parts of a rights record: the age part, the place part
// with its area part, and the opaque periods, with the binary forms the
// rights file holds one after another. Plain values, copied member-wise.
// The readers of the age and place parts echo what they read on standard
// output. Single-threaded.
//
// Forms (native little-endian int32, no separators):
//   QX_Age     targeted, minimum, maximum age, age level       16 bytes
//   QX_Area    profession, area, mode                          12 bytes
//   QX_Space   six string records (language ... city), QX_Area
//   QX_Periode two opaque 24-byte blocks                       48 bytes
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace qxapi::right {

using AGE_LEVEL = int32_t;
using AREA_PROFESSION = int32_t;
using SPACE_EREA = int32_t;
using AREA_MODE = int32_t;

// Readers answer 1, or 0 when the file ends before the whole form (the part
// is then left as it was); writers answer 1, or 0 when a write fails.

class QX_Age {
 public:
  virtual ~QX_Age() = default;

  void setCibledAge(int v) { cibled_ = v; }
  void setMinAcceptableAge(int v) { min_ = v; }
  void setMaxAcceptableAge(int v) { max_ = v; }
  void setAgeLevel(AGE_LEVEL v) { level_ = v; }
  int getCibledAge() const { return cibled_; }
  int getMinAcceptableAge() const { return min_; }
  int getMaxAcceptableAge() const { return max_; }
  AGE_LEVEL getAgeLevel() const { return level_; }

  int operator>>(FILE* file) const;
  // Prints "Age ciblee: ", "Age minimum: ", "Age maximum: ", "Niveau de l'age: " lines.
  int operator<<(FILE* file);

  bool operator==(const QX_Age& o) const {
    return cibled_ == o.cibled_ && min_ == o.min_ && max_ == o.max_ && level_ == o.level_;
  }

 private:
  int32_t cibled_ = -1;
  int32_t min_ = -1;
  int32_t max_ = -1;
  AGE_LEVEL level_ = 4;
};

class QX_Area {
 public:
  virtual ~QX_Area() = default;

  void setCibledProfession(AREA_PROFESSION v) { profession_ = v; }
  void setCibledArea(SPACE_EREA v) { area_ = v; }
  void setAreaMode(AREA_MODE v) { mode_ = v; }
  AREA_PROFESSION getCibledProfession() const { return profession_; }
  SPACE_EREA getCibledArea() const { return area_; }
  AREA_MODE getAreaMode() const { return mode_; }

  int operator>>(FILE* file) const;
  int operator<<(FILE* file);

  bool operator==(const QX_Area& o) const {
    return profession_ == o.profession_ && area_ == o.area_ && mode_ == o.mode_;
  }

 private:
  AREA_PROFESSION profession_ = 2;
  SPACE_EREA area_ = 2;
  AREA_MODE mode_ = 0;
};

class QX_Space {
 public:
  virtual ~QX_Space() = default;

  void setAreaLanguage(std::string v) { language_ = std::move(v); }
  void setCibledContinent(std::string v) { continent_ = std::move(v); }
  void setCibledCountry(std::string v) { country_ = std::move(v); }
  void setCibledState(std::string v) { state_ = std::move(v); }
  void setCibledTown(std::string v) { town_ = std::move(v); }
  void setCibledCity(std::string v) { city_ = std::move(v); }
  std::string getAreaLanguage() const { return language_; }
  std::string getCibledContinent() const { return continent_; }
  std::string getCibledCountry() const { return country_; }
  std::string getCibledState() const { return state_; }
  std::string getCibledTown() const { return town_; }
  std::string getCibledCity() const { return city_; }

  void setAreaProfession(AREA_PROFESSION v) { area_.setCibledProfession(v); }
  void setSpaceArea(SPACE_EREA v) { area_.setCibledArea(v); }
  void setAreaMode(AREA_MODE v) { area_.setAreaMode(v); }
  AREA_PROFESSION getAreaProfession() const { return area_.getCibledProfession(); }
  SPACE_EREA getSpaceArea() const { return area_.getCibledArea(); }
  AREA_MODE getAreaMode() const { return area_.getAreaMode(); }

  // Texts are written up to their first NUL.
  int operator>>(FILE* file) const;
  // Reads texts of any stored length the file holds; prints one
  // "... loaded: " line per text, then "Space loaded".
  int operator<<(FILE* file);

  bool operator==(const QX_Space& o) const {
    return language_ == o.language_ && continent_ == o.continent_ && country_ == o.country_ &&
           state_ == o.state_ && town_ == o.town_ && city_ == o.city_ && area_ == o.area_;
  }

 private:
  std::string language_ = "en-US";
  std::string continent_ = "America";
  std::string country_ = "USA";
  std::string state_ = "California";
  std::string town_ = "Bekerly";
  std::string city_ = "Silicon valley";
  QX_Area area_;
};

class QX_Periode {
 public:
  static constexpr size_t kBlockBytes = 24;
  using Block = std::array<unsigned char, kBlockBytes>;

  virtual ~QX_Periode() = default;

  int operator>>(FILE* file) const;
  int operator<<(FILE* file);

  const Block& first() const { return first_; }
  const Block& second() const { return second_; }
  bool operator==(const QX_Periode& o) const { return first_ == o.first_ && second_ == o.second_; }

 private:
  Block first_{};
  Block second_{};
};

}  // namespace qxapi::right
