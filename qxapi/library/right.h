// The rights and targeting record: age part, place part, region boxes and
// periods, with flat accessors and the rights file. The record owns all its
// parts by value; it is the base of the workspace's user statement, hence the
// virtual destructor. Copied member-wise. Single-threaded; the reader echoes
// what it reads on standard output.
//
// Rights file (native little-endian int32): version 1 | age form | place form
// | box form | int32 N | N period forms. A default record takes 385 bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "qxapi/library/region_box.h"
#include "qxapi/library/right_components.h"

namespace qxapi::right {

class QX_Right {
 public:
  QX_Right() = default;
  virtual ~QX_Right() = default;
  QX_Right(const QX_Right&) = default;
  QX_Right& operator=(const QX_Right&) = default;

  void setAge(int v) { age_.setCibledAge(v); }
  void setMinAge(int v) { age_.setMinAcceptableAge(v); }
  void setMaxAge(int v) { age_.setMaxAcceptableAge(v); }
  void setLanguage(std::string v) { space_.setAreaLanguage(std::move(v)); }
  void setContinent(std::string v) { space_.setCibledContinent(std::move(v)); }
  void setCountry(std::string v) { space_.setCibledCountry(std::move(v)); }
  void setState(std::string v) { space_.setCibledState(std::move(v)); }
  void setTown(std::string v) { space_.setCibledTown(std::move(v)); }
  void setCity(std::string v) { space_.setCibledCity(std::move(v)); }
  void setArea(SPACE_EREA v) { space_.setSpaceArea(v); }
  void setProfession(AREA_PROFESSION v) { space_.setAreaProfession(v); }
  void setAreaMode(AREA_MODE v) { space_.setAreaMode(v); }

  int getAge() const { return age_.getCibledAge(); }
  int getMinAge() const { return age_.getMinAcceptableAge(); }
  int getMaxAge() const { return age_.getMaxAcceptableAge(); }
  std::string getLanguage() const { return space_.getAreaLanguage(); }
  std::string getContinent() const { return space_.getCibledContinent(); }
  std::string getCountry() const { return space_.getCibledCountry(); }
  std::string getState() const { return space_.getCibledState(); }
  std::string getTown() const { return space_.getCibledTown(); }
  std::string getCity() const { return space_.getCibledCity(); }
  SPACE_EREA getArea() const { return space_.getSpaceArea(); }
  AREA_PROFESSION getProfession() const { return space_.getAreaProfession(); }
  AREA_MODE getAreaMode() const { return space_.getAreaMode(); }

  // Writes the rights file; 1 done, 0 when the path cannot be opened or a
  // write or the close fails.
  int operator>>(const std::string& path) const;
  int operator>>(FILE* file) const;
  // Reads a rights file of version 1; its periods replace the record's.
  // 0, with the record unchanged, when the path cannot be opened, the version
  // is not 1, or the file ends early or holds counts it cannot supply.
  int operator<<(const std::string& path);
  int operator<<(FILE* file);

  // Parts without accessors of their own in the record's interface.
  const QX_Age& ageRight() const { return age_; }
  const QX_Space& spaceRight() const { return space_; }
  QX_Box& boxRight() { return box_; }
  const QX_Box& boxRight() const { return box_; }
  std::vector<QX_Periode>& periodes() { return periodes_; }
  const std::vector<QX_Periode>& periodes() const { return periodes_; }
  int32_t getVersion() const { return version_; }

  bool operator==(const QX_Right& o) const {
    return age_ == o.age_ && space_ == o.space_ && box_ == o.box_ && periodes_ == o.periodes_ &&
           version_ == o.version_;
  }

 private:
  QX_Age age_;
  QX_Space space_;
  QX_Box box_;
  std::vector<QX_Periode> periodes_;
  int32_t version_ = 1;
};

}  // namespace qxapi::right
