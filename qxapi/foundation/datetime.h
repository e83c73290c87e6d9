// Calendar values: local time points kept in the C library's broken-down
// form, field-by-field intervals, clock readings and small timers. Points
// convert to seconds through the C library's local-time conversion, so
// results depend on the process time zone (TZ). Plain values, no sharing;
// single-threaded like the C library's time-zone state they read.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace qxapi::datetime {

// A duration kept field by field (not normalised). The last three fields
// mirror the broken-down layout and are always 0.
struct QX_Interval {
  QX_Interval() = default;
  QX_Interval(int years, int months, int days, int hours, int minutes, int seconds);

  QX_Interval& getInterval() { return *this; }
  // Seconds, taking months as 30 days and years as 365 days.
  int64_t getAsTimeStamp() const;

  int32_t seconds = 0;
  int32_t minutes = 0;
  int32_t hours = 0;
  int32_t days = 0;
  int32_t months = 0;
  int32_t years = 0;
  int32_t unused[3] = {0, 0, 0};
};

// A local calendar time: exactly a std::tm (month 0-11, years since 1900).
// Comparisons and getTimeStamp normalise the fields in place.
class QX_TimePoint {
 public:
  // All fields zero, the platform's offset and zone name included.
  QX_TimePoint() = default;
  // Month 1-12 and the full year, as people write them; `dst` as in std::tm
  // (-1 lets the C library decide).
  QX_TimePoint(int day, int month, int year, int hour, int minute, int second, int weekday,
               int yearDay, int dst);
  explicit QX_TimePoint(const std::tm& t) : tm_(t) {}

  std::tm* getTime() { return &tm_; }
  const std::tm* getTime() const { return &tm_; }

  // Seconds since the epoch of this local time; normalises the fields.
  int64_t getTimeStamp();
  // "year-month-day hour:minute:second", month 1-12, no padding.
  std::string getAsString() const;

  int isGreater(QX_TimePoint& p);
  int isGreaterOrEqual(QX_TimePoint& p);
  int isEqual(QX_TimePoint& p);
  int isLesserOrEqual(QX_TimePoint& p);
  int isLesser(QX_TimePoint& p);

  // Adds field by field with carries and month lengths (February has 29 days
  // in every year divisible by 4). Prints the point before and after.
  void addInterval(const QX_Interval& i);
  void operator+=(const QX_Interval& i) { addInterval(i); }
  // Subtracts field by field with borrows into earlier months; returns `i`.
  const QX_Interval& subInterval(const QX_Interval& i);
  const QX_Interval& operator-=(const QX_Interval& i) { return subInterval(i); }
  // The difference this - p, field by field; a point minus itself is all
  // zero. Prints both points; changes neither.
  QX_Interval operator-=(const QX_TimePoint& p) const;

 private:
  std::tm tm_{};
};

bool operator<(QX_TimePoint& a, QX_TimePoint& b);
bool operator<=(QX_TimePoint& a, QX_TimePoint& b);
bool operator==(QX_TimePoint& a, QX_TimePoint& b);
bool operator>=(QX_TimePoint& a, QX_TimePoint& b);
bool operator>(QX_TimePoint& a, QX_TimePoint& b);
QX_TimePoint operator+(const QX_TimePoint& p, const QX_Interval& i);
QX_TimePoint operator-(const QX_TimePoint& p, const QX_Interval& i);
QX_Interval operator-(const QX_TimePoint& a, const QX_TimePoint& b);

// Selector of QX_Clock::now.
using QX_ClockMode = int32_t;
constexpr QX_ClockMode QX_CLOCK_YEAR = 1;        // local year, e.g. 2016
constexpr QX_ClockMode QX_CLOCK_MONTH = 2;       // local month, 1-12
constexpr QX_ClockMode QX_CLOCK_HALF_WEEKS = 3;  // seconds / 302400
constexpr QX_ClockMode QX_CLOCK_HALF_DAYS = 4;   // seconds / 43200
constexpr QX_ClockMode QX_CLOCK_HOURS = 5;       // seconds / 3600
constexpr QX_ClockMode QX_CLOCK_MINUTES = 6;     // seconds / 60
constexpr QX_ClockMode QX_CLOCK_SECONDS = 7;     // seconds since the epoch
constexpr QX_ClockMode QX_CLOCK_MILLISECONDS = 8;
constexpr QX_ClockMode QX_CLOCK_MICROSECONDS = 9;
constexpr QX_ClockMode QX_CLOCK_NANOSECONDS = 10;  // microsecond resolution
constexpr QX_ClockMode QX_CLOCK_EPOCH = 11;        // seconds, as mode 7

class QX_Clock {
 public:
  // The current time in the unit `mode` selects; -1 for an unknown mode.
  static int64_t now(QX_ClockMode mode);
  static QX_TimePoint makeNowTimePoint();
  // Month 0-11, full year; the C library decides daylight saving.
  static QX_TimePoint makeTimePoint(int day, int month, int year, int hour, int minute, int second);
  // Reads "year-month-day hour:minute:second" (month 1-12); ' ', '-' and ':'
  // separate, missing fields are 0.
  static QX_TimePoint makeTimePoint(const std::string& s);
  // The local time of `seconds` since the epoch; all zero when out of range.
  static QX_TimePoint makeTimePoint(int64_t seconds);
};

struct QX_Period {
  QX_Period();  // both 22 November 2016, 00:00:00
  QX_Period(const QX_TimePoint& s, const QX_TimePoint& e) : start(s), end(e) {}
  // Kept for callers that name them: change nothing.
  void operator+=(const QX_Period&) {}
  void operator-=(const QX_Period&) {}

  QX_TimePoint start;
  QX_TimePoint end;
};

// A one-shot timer on the microsecond clock.
class QX_Ticks {
 public:
  enum { kNew = 0, kRunning = 1, kElapsed = 2 };

  // Start = target = now, elapsed; returns now.
  int64_t now();
  // Start = now, target = start + d microseconds (held at the int64 limits),
  // running; returns start.
  int64_t setInterval(int64_t d);
  // Target + d / target - d, held at the int64 limits.
  void addInterval(int64_t d);
  void subInterval(int64_t d);
  int64_t getCurrent() const { return target_; }
  int64_t getRest() const { return rest_; }
  // Running while the clock is before the target, else elapsed; a new timer
  // stays new once its target has passed, and a state of 3 never changes.
  int32_t getState();

 private:
  int64_t start_ = 0;
  int64_t rest_ = 0;
  int64_t target_ = 0;
  int32_t state_ = kNew;
};

// Seconds since the epoch of a local time given as month 1-12, full year.
struct QX_Time {
  QX_Time(int month, int day, int year, int hour, int minute, int second);

  int32_t mode = QX_CLOCK_EPOCH;
  int64_t seconds = 0;
};

class QX_Date {
 public:
  QX_Date() {}
  ~QX_Date() {}
};

}  // namespace qxapi::datetime
