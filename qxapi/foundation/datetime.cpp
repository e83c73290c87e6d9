#include "qxapi/foundation/datetime.h"

#include <sys/time.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace qxapi::datetime {
namespace {

// Days in four consecutive years: every 48 months from any start hold this
// many days, since every fourth year is a leap year here.
constexpr int64_t kDaysPerFourYears = 1461;

int monthLength(int64_t month, int64_t fullYear) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int m = static_cast<int>(((month % 12) + 12) % 12);
  if (m == 1 && fullYear % 4 == 0) return 29;
  return kDays[m];
}

// Working copy of a point's fields in 64 bits, so that large intervals carry
// without signed overflow. Fields are stored back truncated to 32 bits.
struct Fields {
  explicit Fields(const std::tm& t)
      : second(t.tm_sec),
        minute(t.tm_min),
        hour(t.tm_hour),
        day(t.tm_mday),
        month(t.tm_mon),
        year(static_cast<int64_t>(t.tm_year) + 1900) {}

  bool operator==(const Fields& o) const {
    return second == o.second && minute == o.minute && hour == o.hour && day == o.day &&
           month == o.month && year == o.year;
  }

  // Changed fields stand for another time, whose daylight saving may differ:
  // a kept flag would move the point by an hour when it is normalised.
  void storeInto(std::tm* t) const {
    if (!(Fields(*t) == *this)) t->tm_isdst = -1;
    t->tm_sec = static_cast<int>(second);
    t->tm_min = static_cast<int>(minute);
    t->tm_hour = static_cast<int>(hour);
    t->tm_mday = static_cast<int>(day);
    t->tm_mon = static_cast<int>(month);
    t->tm_year = static_cast<int>(year - 1900);
  }

  int64_t second, minute, hour, day, month, year;
};

// Carries `*low` into `*high` while it is `base` or more.
void carryUp(int64_t* low, int64_t* high, int64_t base) {
  if (*low >= base) {
    *high += *low / base;
    *low %= base;
  }
}

// Borrows from `*high` while `*low` is below 0.
void borrowDown(int64_t* low, int64_t* high, int64_t base) {
  if (*low < 0) {
    int64_t k = (-*low + base - 1) / base;
    *low += k * base;
    *high -= k;
  }
}

// Month 1-12 and full year in 64 bits: a stored year near the int limit would
// overflow when 1900 is added back.
int64_t shownMonth(const std::tm& t) { return int64_t{t.tm_mon} + 1; }
int64_t shownYear(const std::tm& t) { return int64_t{t.tm_year} + 1900; }

// `format` holds the day, month, year, hour, minute and second in that order,
// the month and year as PRId64.
void printPoint(const char* format, const std::tm& t) {
  printf(format, t.tm_mday, shownMonth(t), shownYear(t), t.tm_hour, t.tm_min, t.tm_sec);
}

int clampToInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// a + b and a - b, held at the int64 limits instead of overflowing.
int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}
int64_t saturatingSub(int64_t a, int64_t b) {
  int64_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) return b < 0 ? INT64_MAX : INT64_MIN;
  return difference;
}

QX_TimePoint localPoint(time_t t) {
  std::tm out{};
  if (localtime_r(&t, &out) == nullptr) return QX_TimePoint();
  return QX_TimePoint(out);
}

}  // namespace

QX_Interval::QX_Interval(int y, int mo, int d, int h, int mi, int s)
    : seconds(s), minutes(mi), hours(h), days(d), months(mo), years(y) {}

int64_t QX_Interval::getAsTimeStamp() const {
  return int64_t{seconds} + 60 * int64_t{minutes} + 3600 * int64_t{hours} + 86400 * int64_t{days} +
         2592000 * int64_t{months} + 31536000 * int64_t{years};
}

QX_TimePoint::QX_TimePoint(int day, int month, int year, int hour, int minute, int second,
                           int weekday, int yearDay, int dst) {
  tm_.tm_sec = second;
  tm_.tm_min = minute;
  tm_.tm_hour = hour;
  tm_.tm_mday = day;
  tm_.tm_mon = static_cast<int>(int64_t{month} - 1);
  tm_.tm_year = static_cast<int>(int64_t{year} - 1900);
  tm_.tm_wday = weekday;
  tm_.tm_yday = yearDay;
  tm_.tm_isdst = dst;
}

int64_t QX_TimePoint::getTimeStamp() { return static_cast<int64_t>(mktime(&tm_)); }

std::string QX_TimePoint::getAsString() const {
  char buf[96];
  snprintf(buf, sizeof buf, "%" PRId64 "-%" PRId64 "-%d %d:%d:%d", shownYear(tm_), shownMonth(tm_),
           tm_.tm_mday, tm_.tm_hour, tm_.tm_min, tm_.tm_sec);
  return buf;
}

int QX_TimePoint::isGreater(QX_TimePoint& p) { return getTimeStamp() > p.getTimeStamp(); }
int QX_TimePoint::isGreaterOrEqual(QX_TimePoint& p) { return getTimeStamp() >= p.getTimeStamp(); }
int QX_TimePoint::isEqual(QX_TimePoint& p) { return getTimeStamp() == p.getTimeStamp(); }
int QX_TimePoint::isLesserOrEqual(QX_TimePoint& p) { return getTimeStamp() <= p.getTimeStamp(); }
int QX_TimePoint::isLesser(QX_TimePoint& p) { return getTimeStamp() < p.getTimeStamp(); }

void QX_TimePoint::addInterval(const QX_Interval& i) {
  printPoint("%d %" PRId64 " %" PRId64 " :: %d %d %d\n", tm_);
  Fields f(tm_);
  f.second += i.seconds;
  carryUp(&f.second, &f.minute, 60);
  f.minute += i.minutes;
  carryUp(&f.minute, &f.hour, 60);
  f.hour += i.hours;
  carryUp(&f.hour, &f.day, 24);
  f.day += i.days;
  if (f.day > kDaysPerFourYears) {
    int64_t k = (f.day - 1) / kDaysPerFourYears;
    f.day -= k * kDaysPerFourYears;
    f.year += 4 * k;
  }
  while (f.day > monthLength(f.month, f.year)) {
    f.day -= monthLength(f.month, f.year);
    if (++f.month >= 12) {
      f.month -= 12;
      ++f.year;
    }
  }
  f.month += i.months;
  carryUp(&f.month, &f.year, 12);
  f.year += i.years;
  // A year step from 29 February lands on the last day of February, or in
  // March for a day beyond it.
  if (i.years > 0 && f.month == 1) {
    if (f.year % 4 != 0 && f.day == 29) {
      f.day = 28;
    } else if (f.day >= 30) {
      f.day -= 29;
      f.month = 2;
    }
  }
  f.storeInto(&tm_);
  printPoint("%d %" PRId64 " %" PRId64 " :: %d %d %d", tm_);
  fflush(stdout);
}

const QX_Interval& QX_TimePoint::subInterval(const QX_Interval& i) {
  Fields f(tm_);
  f.second -= i.seconds;
  borrowDown(&f.second, &f.minute, 60);
  f.minute -= i.minutes;
  borrowDown(&f.minute, &f.hour, 60);
  f.hour -= i.hours;
  borrowDown(&f.hour, &f.day, 24);
  f.day -= i.days;
  // Days of 0 and below move into the months before, each adding its own
  // length: 1 March minus one day is the last day of February.
  if (f.day <= -kDaysPerFourYears) {
    int64_t k = -f.day / kDaysPerFourYears;
    f.day += k * kDaysPerFourYears;
    f.year -= 4 * k;
  }
  while (f.day < 1) {
    if (--f.month < 0) {
      f.month += 12;
      --f.year;
    }
    f.day += monthLength(f.month, f.year);
  }
  f.month -= i.months;
  borrowDown(&f.month, &f.year, 12);
  f.year -= i.years;
  // Same landing rule as addInterval for a year step back onto February.
  if (i.years > 0 && f.month == 1) {
    if (f.year % 4 != 0 && f.day >= 29) {
      f.day = 28;
    } else if (f.year % 4 == 0 && f.day >= 30) {
      f.day -= 29;
      f.month = 2;
    }
  }
  f.storeInto(&tm_);
  return i;
}

QX_Interval QX_TimePoint::operator-=(const QX_TimePoint& p) const {
  printPoint("pTM time: %d/ %" PRId64 "/ %" PRId64 " %d:%d:%d\n", tm_);
  printPoint("__tm time: %d/ %" PRId64 "/ %" PRId64 " %d:%d:%d\n", p.tm_);
  fflush(stdout);
  Fields a(tm_);
  Fields b(p.tm_);
  int64_t years = a.year - b.year;
  int64_t months = a.month - b.month;
  int64_t days = a.day - b.day;
  int64_t hours = a.hour - b.hour;
  int64_t minutes = a.minute - b.minute;
  int64_t seconds = a.second - b.second;
  borrowDown(&days, &months, 30);
  borrowDown(&months, &years, 12);
  borrowDown(&seconds, &minutes, 60);
  borrowDown(&minutes, &hours, 60);
  borrowDown(&hours, &days, 24);
  return QX_Interval(static_cast<int>(years), static_cast<int>(months), static_cast<int>(days),
                     static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds));
}

bool operator<(QX_TimePoint& a, QX_TimePoint& b) { return a.getTimeStamp() < b.getTimeStamp(); }
bool operator<=(QX_TimePoint& a, QX_TimePoint& b) { return a.getTimeStamp() <= b.getTimeStamp(); }
bool operator==(QX_TimePoint& a, QX_TimePoint& b) { return a.getTimeStamp() == b.getTimeStamp(); }
bool operator>=(QX_TimePoint& a, QX_TimePoint& b) { return a.getTimeStamp() >= b.getTimeStamp(); }
bool operator>(QX_TimePoint& a, QX_TimePoint& b) { return a.getTimeStamp() > b.getTimeStamp(); }

QX_TimePoint operator+(const QX_TimePoint& p, const QX_Interval& i) {
  QX_TimePoint out = p;
  out.addInterval(i);
  return out;
}

QX_TimePoint operator-(const QX_TimePoint& p, const QX_Interval& i) {
  QX_TimePoint out = p;
  out.subInterval(i);
  return out;
}

QX_Interval operator-(const QX_TimePoint& a, const QX_TimePoint& b) { return a -= b; }

int64_t QX_Clock::now(QX_ClockMode mode) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  const int64_t s = tv.tv_sec;
  const int64_t us = tv.tv_usec;
  switch (mode) {
    case QX_CLOCK_YEAR:
    case QX_CLOCK_MONTH: {
      std::tm t{};
      time_t now = tv.tv_sec;
      if (localtime_r(&now, &t) == nullptr) return -1;
      return mode == QX_CLOCK_YEAR ? t.tm_year + 1900 : t.tm_mon + 1;
    }
    case QX_CLOCK_HALF_WEEKS:
      return s / 302400;
    case QX_CLOCK_HALF_DAYS:
      return s / 43200;
    case QX_CLOCK_HOURS:
      return s / 3600;
    case QX_CLOCK_MINUTES:
      return s / 60;
    case QX_CLOCK_SECONDS:
      return s;
    case QX_CLOCK_MILLISECONDS:
      return (s * 1000000 + us) / 1000;
    case QX_CLOCK_MICROSECONDS:
      return s * 1000000 + us;
    case QX_CLOCK_NANOSECONDS:
      return s * 1000000000 + us * 1000;
    case QX_CLOCK_EPOCH:
      return s;
    default:
      return -1;
  }
}

QX_TimePoint QX_Clock::makeNowTimePoint() { return localPoint(time(nullptr)); }

QX_TimePoint QX_Clock::makeTimePoint(int day, int month, int year, int hour, int minute,
                                     int second) {
  // -1: a summer date must not be read as winter time and move by an hour.
  return QX_TimePoint(day, static_cast<int>(int64_t{month} + 1), year, hour, minute, second, 0, 0,
                      -1);
}

QX_TimePoint QX_Clock::makeTimePoint(const std::string& s) {
  int fields[6] = {0, 0, 0, 0, 0, 0};  // year, month, day, hour, minute, second
  int filled = 0;
  std::string token;
  const char* p = s.c_str();
  for (;; ++p) {
    const char c = *p;
    if (c != ' ' && c != '-' && c != ':' && c != '\0') {
      token.push_back(c);
      continue;
    }
    if (!token.empty()) {
      if (filled < 6) fields[filled++] = clampToInt(strtoll(token.c_str(), nullptr, 10));
      token.clear();
    }
    if (c == '\0') break;
  }
  // -1 for the same reason as above: stored dates must read back unchanged.
  return QX_TimePoint(fields[2], fields[1], fields[0], fields[3], fields[4], fields[5], 0, 0, -1);
}

QX_TimePoint QX_Clock::makeTimePoint(int64_t seconds) {
  return localPoint(static_cast<time_t>(seconds));
}

QX_Period::QX_Period()
    : start(22, 11, 2016, 0, 0, 0, 0, 0, -1), end(22, 11, 2016, 0, 0, 0, 0, 0, -1) {}

int64_t QX_Ticks::now() {
  start_ = target_ = QX_Clock::now(QX_CLOCK_MICROSECONDS);
  state_ = kElapsed;
  return start_;
}

int64_t QX_Ticks::setInterval(int64_t d) {
  start_ = QX_Clock::now(QX_CLOCK_MICROSECONDS);
  target_ = saturatingAdd(start_, d);
  state_ = kRunning;
  return start_;
}

void QX_Ticks::addInterval(int64_t d) { target_ = saturatingAdd(target_, d); }

void QX_Ticks::subInterval(int64_t d) { target_ = saturatingSub(target_, d); }

int32_t QX_Ticks::getState() {
  if (state_ == 3) return state_;
  if (QX_Clock::now(QX_CLOCK_MICROSECONDS) < target_) {
    state_ = kRunning;
  } else if (state_ != kNew) {
    state_ = kElapsed;
  }
  return state_;
}

QX_Time::QX_Time(int month, int day, int year, int hour, int minute, int second) {
  QX_TimePoint p(day, month, year, hour, minute, second, 0, 0, -1);
  seconds = p.getTimeStamp();
}

}  // namespace qxapi::datetime
