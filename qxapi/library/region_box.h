// Region boxes of a rights record: elements that allow some of five
// continents and list country ids, grouped in a bad box (18 elements), a
// good box (3) and a critic box (10). Plain values, copied member-wise.
// Single-threaded.
//
// Element form: 5 flag bytes (America, Africa, Asia, Europe, Australia; 1
// allowed), int32 count, count int32 ids. A box is its elements' forms in
// order; QX_Box is the bad, good and critic boxes (279 bytes by default).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace qxapi::right {

enum CONTINENT : int32_t {
  CONTINENT_AMERICA = 0,
  CONTINENT_AFRICA = 1,
  CONTINENT_ASIA = 2,
  CONTINENT_EUROPE = 3,
  CONTINENT_AUSTRALIA = 4,
};

class QX_BoxElement {
 public:
  QX_BoxElement() = default;
  QX_BoxElement(bool america, bool africa, bool asia, bool europe, bool australia);
  // Appends `count` ids from `ids` (none for a count of 0 or below).
  QX_BoxElement(bool america, bool africa, bool asia, bool europe, bool australia,
                const int32_t* ids, int count);
  virtual ~QX_BoxElement() = default;

  void allowAmerica(bool v) { allowed_[CONTINENT_AMERICA] = v; }
  void allowAfrica(bool v) { allowed_[CONTINENT_AFRICA] = v; }
  void allowAsia(bool v) { allowed_[CONTINENT_ASIA] = v; }
  void allowEurope(bool v) { allowed_[CONTINENT_EUROPE] = v; }
  void allowAustralia(bool v) { allowed_[CONTINENT_AUSTRALIA] = v; }
  // Codes 0 to 4; another code changes nothing.
  void allowContinent(CONTINENT c, bool v);
  bool isAmericaAllow() const { return allowed_[CONTINENT_AMERICA]; }
  bool isAfricaAllow() const { return allowed_[CONTINENT_AFRICA]; }
  bool isAsiaAllow() const { return allowed_[CONTINENT_ASIA]; }
  bool isEuropeAllow() const { return allowed_[CONTINENT_EUROPE]; }
  bool isAustraliaAllow() const { return allowed_[CONTINENT_AUSTRALIA]; }
  // False for a code outside 0 to 4.
  bool isContinentAllow(CONTINENT c) const;

  void formatCountry() { countries_.clear(); }
  // 1 when the id was added (not listed before), else 0.
  int addCountry(int id);
  // 1 when the id was listed and is removed, else 0.
  int removeCountry(int id);
  // 1 when the id is listed, else 0.
  int isCountryAllow(int id) const;
  const std::vector<int32_t>& getCountries() const { return countries_; }

  // 1 done; 0 for a failed write.
  int exportRight(FILE* file) const;
  // Replaces flags and list by the form read; 0 when the file ends first or
  // holds more ids than it has bytes for (the element is then left as it was).
  int loadRight(FILE* file);

  bool operator==(const QX_BoxElement& o) const {
    return allowed_ == o.allowed_ && countries_ == o.countries_;
  }

 private:
  std::array<bool, 5> allowed_{true, true, true, true, true};
  std::vector<int32_t> countries_;
};

// A fixed row of N elements with the row's forms.
template <size_t N>
class QX_BoxRow {
 public:
  static constexpr size_t kElements = N;
  virtual ~QX_BoxRow() = default;

  int exportRight(FILE* file) const {
    for (const QX_BoxElement& e : elements) {
      if (!e.exportRight(file)) return 0;
    }
    return 1;
  }
  int loadRight(FILE* file) {
    for (QX_BoxElement& e : elements) {
      if (!e.loadRight(file)) return 0;
    }
    return 1;
  }
  bool operator==(const QX_BoxRow& o) const { return elements == o.elements; }

  std::array<QX_BoxElement, N> elements;  // numbered 1 to N
};

class QX_BadBox : public QX_BoxRow<18> {};
class QX_GoodBox : public QX_BoxRow<3> {};
class QX_CriticBox : public QX_BoxRow<10> {};

class QX_Box {
 public:
  virtual ~QX_Box() = default;

  // Bad, good, then critic box. 1 done; 0 for a failed write or a short read
  // (a read stops at the first element that cannot be read).
  int operator>>(FILE* file) const;
  int operator<<(FILE* file);

  bool operator==(const QX_Box& o) const {
    return bad == o.bad && good == o.good && critic == o.critic;
  }

  QX_BadBox bad;
  QX_GoodBox good;
  QX_CriticBox critic;
};

}  // namespace qxapi::right
