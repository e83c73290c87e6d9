#include "qxapi/foundation/datetime.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <ctime>
#include <string>

using namespace qxapi::datetime;

namespace {

// Pins the process time zone for one test and puts the old one back.
class TimeZone : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!saved_) return;
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void pin(const char* tz) {
    if (!saved_) {
      const char* old = getenv("TZ");
      hadTz_ = old != nullptr;
      if (old) oldTz_ = old;
      saved_ = true;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  // A zone with daylight saving: Paris, from the zone files when present.
  void pinParis() {
    pin(access("/usr/share/zoneinfo/Europe/Paris", R_OK) == 0 ? "Europe/Paris"
                                                              : "CET-1CEST,M3.5.0,M10.5.0/3");
  }
  void pinUtc() { pin("UTC0"); }

 private:
  bool saved_ = false;
  bool hadTz_ = false;
  std::string oldTz_;
};

// The fields of a point as "year-month-day hour:minute:second", month 1-12.
std::string fields(const QX_TimePoint& p) { return p.getAsString(); }

QX_TimePoint point(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  return QX_TimePoint(day, month, year, hour, minute, second, 0, 0, -1);
}

// Adds without letting the trace lines reach the test output.
QX_TimePoint added(QX_TimePoint p, const QX_Interval& i) {
  testing::internal::CaptureStdout();
  p.addInterval(i);
  testing::internal::GetCapturedStdout();
  return p;
}

QX_Interval difference(const QX_TimePoint& a, const QX_TimePoint& b) {
  testing::internal::CaptureStdout();
  QX_Interval d = a - b;
  testing::internal::GetCapturedStdout();
  return d;
}

void expectInterval(const QX_Interval& d, int years, int months, int days, int hours, int minutes,
                    int seconds) {
  EXPECT_EQ(d.years, years);
  EXPECT_EQ(d.months, months);
  EXPECT_EQ(d.days, days);
  EXPECT_EQ(d.hours, hours);
  EXPECT_EQ(d.minutes, minutes);
  EXPECT_EQ(d.seconds, seconds);
  EXPECT_EQ(d.unused[0] | d.unused[1] | d.unused[2], 0);
}

}  // namespace

TEST(Clock, Modes) {
  EXPECT_EQ(QX_Clock::now(0), -1);
  EXPECT_EQ(QX_Clock::now(12), -1);
  EXPECT_EQ(QX_Clock::now(-3), -1);
  const int64_t s7 = QX_Clock::now(7);
  const int64_t s11 = QX_Clock::now(11);
  EXPECT_LE(s11 - s7, 1);
  EXPECT_GE(QX_Clock::now(1), 2016);
  EXPECT_GE(QX_Clock::now(2), 1);
  EXPECT_LE(QX_Clock::now(2), 12);
  // The coarse units are plain divisions of the seconds.
  const int64_t s = QX_Clock::now(7);
  EXPECT_NEAR(QX_Clock::now(3), s / 302400, 1);
  EXPECT_NEAR(QX_Clock::now(4), s / 43200, 1);
  EXPECT_NEAR(QX_Clock::now(5), s / 3600, 1);
  EXPECT_NEAR(QX_Clock::now(6), s / 60, 1);
  EXPECT_NEAR(QX_Clock::now(8) / 1000, s, 2);
  EXPECT_NEAR(QX_Clock::now(9) / 1000000, s, 2);
  EXPECT_NEAR(QX_Clock::now(10) / 1000000000, s, 2);
}

TEST_F(TimeZone, TextForm) {
  pinUtc();
  QX_TimePoint p(22, 11, 2016, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(p.getAsString(), "2016-11-22 0:0:0");
  QX_TimePoint back = QX_Clock::makeTimePoint(p.getAsString());
  EXPECT_TRUE(back == p);
  EXPECT_EQ(fields(QX_Clock::makeTimePoint("2016-11-22")), "2016-11-22 0:0:0");
  QX_TimePoint partial = QX_Clock::makeTimePoint("2016--11");
  EXPECT_EQ(partial.getTime()->tm_year, 116);
  EXPECT_EQ(partial.getTime()->tm_mon, 10);
  EXPECT_EQ(partial.getTime()->tm_mday, 0);
  EXPECT_EQ(fields(QX_Clock::makeTimePoint("1999-12-31 23:59:59 extra 7")), "1999-12-31 23:59:59");
  EXPECT_EQ(fields(QX_Clock::makeTimePoint("2020-x-1")), "2020-0-1 0:0:0");
  EXPECT_EQ(fields(QX_Clock::makeTimePoint("")), "0-0-0 0:0:0");
  EXPECT_EQ(fields(QX_Clock::makeTimePoint("99999999999-1-1")).substr(0, 10), "2147483647");
}

TEST_F(TimeZone, SummerDatesKeepTheirHour) {
  pinParis();
  // 1 July 2020 12:00 in Paris is 10:00 UTC.
  const int64_t expected = 1593597600;
  QX_TimePoint made = QX_Clock::makeTimePoint(1, 6, 2020, 12, 0, 0);
  EXPECT_EQ(made.getTimeStamp(), expected);
  EXPECT_EQ(made.getTime()->tm_hour, 12);
  EXPECT_EQ(QX_Clock::makeTimePoint("2020-7-1 12:0:0").getTimeStamp(), expected);
  EXPECT_EQ(QX_Time(7, 1, 2020, 12, 0, 0).seconds, expected);
  // Winter: 1 January 2020 12:00 in Paris is 11:00 UTC.
  EXPECT_EQ(QX_Clock::makeTimePoint(1, 0, 2020, 12, 0, 0).getTimeStamp(), 1577876400);
  // A stored summer date reads back as the same instant.
  QX_TimePoint fromSeconds = QX_Clock::makeTimePoint(int64_t{expected});
  EXPECT_EQ(fromSeconds.getAsString(), "2020-7-1 12:0:0");
  EXPECT_EQ(QX_Clock::makeTimePoint(fromSeconds.getAsString()).getTimeStamp(), expected);
}

TEST_F(TimeZone, IntervalsAcrossTheChangeKeepTheHour) {
  pinParis();
  // Points read from the clock carry the flag of their own season.
  const int64_t summer = 1603533600;  // 24 October 2020, 12:00 summer time
  const int64_t winter = 1603710000;  // 26 October 2020, 12:00 winter time
  QX_TimePoint later = added(QX_Clock::makeTimePoint(summer), QX_Interval(0, 0, 2, 0, 0, 0));
  EXPECT_EQ(later.getTimeStamp(), winter);
  EXPECT_EQ(fields(later), "2020-10-26 12:0:0");
  QX_TimePoint earlier = QX_Clock::makeTimePoint(winter) - QX_Interval(0, 0, 2, 0, 0, 0);
  EXPECT_EQ(earlier.getTimeStamp(), summer);
  EXPECT_EQ(fields(earlier), "2020-10-24 12:0:0");
}

TEST_F(TimeZone, PointFromSeconds) {
  pinUtc();
  QX_TimePoint epoch = QX_Clock::makeTimePoint(int64_t{0});
  EXPECT_EQ(epoch.getAsString(), "1970-1-1 0:0:0");
  EXPECT_EQ(epoch.getTime()->tm_wday, 4);  // a Thursday
  // 29 February 2016, 23:59:59 UTC.
  QX_TimePoint leap = QX_Clock::makeTimePoint(int64_t{1456790399});
  EXPECT_EQ(leap.getAsString(), "2016-2-29 23:59:59");
  EXPECT_EQ(leap.getTime()->tm_yday, 59);
  pinParis();
  EXPECT_EQ(QX_Clock::makeTimePoint(int64_t{0}).getAsString(), "1970-1-1 1:0:0");
  QX_TimePoint now = QX_Clock::makeNowTimePoint();
  EXPECT_NEAR(static_cast<double>(now.getTimeStamp()), static_cast<double>(time(nullptr)), 2);
}

TEST(TimePoint, ZoneFieldsStartZeroed) {
  QX_TimePoint p(1, 1, 2020, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(p.getTime()->tm_gmtoff, 0);
  EXPECT_EQ(p.getTime()->tm_zone, nullptr);
  QX_TimePoint q;
  EXPECT_EQ(q.getTime()->tm_gmtoff, 0);
  EXPECT_EQ(q.getTime()->tm_zone, nullptr);
}

TEST_F(TimeZone, YearsPastTheIntLimitShowWhole) {
  pinUtc();
  QX_TimePoint p = QX_Clock::makeTimePoint("2147483647-12-31");
  testing::internal::CaptureStdout();
  p += QX_Interval(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "31 12 2147483647 :: 0 0 0\n31 12 2147483648 :: 0 0 0");
  EXPECT_EQ(p.getAsString(), "2147483648-12-31 0:0:0");
}

TEST_F(TimeZone, Comparisons) {
  pinParis();
  QX_TimePoint a = point(2020, 3, 29, 1, 59, 59);  // just before the spring change
  QX_TimePoint b = point(2020, 3, 29, 3, 0, 0);    // just after it
  EXPECT_EQ(b.getTimeStamp() - a.getTimeStamp(), 1);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a <= b);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(b >= a);
  EXPECT_TRUE(b > a);
  EXPECT_EQ(a.isLesser(b), 1);
  EXPECT_EQ(a.isLesserOrEqual(b), 1);
  EXPECT_EQ(a.isEqual(b), 0);
  EXPECT_EQ(b.isGreater(a), 1);
  EXPECT_EQ(b.isGreaterOrEqual(a), 1);
  // Unnormalised fields compare by the instant they stand for.
  QX_TimePoint overflow = point(2020, 1, 32);
  QX_TimePoint feb = point(2020, 2, 1);
  EXPECT_TRUE(overflow == feb);
  EXPECT_EQ(overflow.getAsString(), "2020-2-1 0:0:0");  // normalised in place
}

TEST_F(TimeZone, AddInterval) {
  pinUtc();
  struct Case {
    QX_TimePoint from;
    QX_Interval add;
    const char* expected;
  };
  const Case kCases[] = {
      {point(2015, 2, 28), QX_Interval(0, 0, 1, 0, 0, 0), "2015-3-1 0:0:0"},
      {point(2016, 2, 28), QX_Interval(0, 0, 1, 0, 0, 0), "2016-2-29 0:0:0"},
      {point(2016, 2, 29), QX_Interval(1, 0, 0, 0, 0, 0), "2017-2-28 0:0:0"},
      {point(2016, 2, 29), QX_Interval(4, 0, 0, 0, 0, 0), "2020-2-29 0:0:0"},
      {point(2016, 1, 1, 10, 0, 45), QX_Interval(0, 0, 0, 0, 0, 30), "2016-1-1 10:1:15"},
      {point(2017, 1, 31), QX_Interval(0, 1, 0, 0, 0, 0), "2017-2-31 0:0:0"},
      {point(2019, 12, 31, 23, 59, 59), QX_Interval(0, 0, 0, 0, 0, 1), "2020-1-1 0:0:0"},
      {point(2019, 12, 31), QX_Interval(0, 0, 1, 0, 0, 0), "2020-1-1 0:0:0"},
      {point(2019, 11, 15), QX_Interval(0, 3, 0, 0, 0, 0), "2020-2-15 0:0:0"},
      {point(2019, 1, 1), QX_Interval(0, 0, 0, 49, 0, 0), "2019-1-3 1:0:0"},
      {point(2019, 1, 1), QX_Interval(0, 0, 0, 0, 0, -30), "2019-1-1 0:0:-30"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(fields(added(c.from, c.add)), c.expected) << fields(c.from);
  }
  // 31 January + 1 month normalises to 3 March when compared or stamped.
  QX_TimePoint p = added(point(2017, 1, 31), QX_Interval(0, 1, 0, 0, 0, 0));
  QX_TimePoint march = point(2017, 3, 3);
  EXPECT_TRUE(p == march);
}

TEST_F(TimeZone, AddIntervalPrintsBeforeAndAfter) {
  pinUtc();
  QX_TimePoint p = point(2016, 2, 28, 10, 0, 45);
  testing::internal::CaptureStdout();
  p += QX_Interval(0, 0, 1, 0, 0, 30);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "28 2 2016 :: 10 0 45\n29 2 2016 :: 10 1 15");
  // The free operator leaves its operand alone.
  testing::internal::CaptureStdout();
  QX_TimePoint q = p + QX_Interval(0, 0, 1, 0, 0, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(fields(p), "2016-2-29 10:1:15");
  EXPECT_EQ(fields(q), "2016-3-1 10:1:15");
}

TEST_F(TimeZone, LongIntervalsFollowTheCalendar) {
  pinUtc();
  // Between 1901 and 2099 every fourth year is a leap year, as the rule has it.
  for (int days : {365, 1461, 3000, 20000, 36000}) {
    QX_TimePoint start = point(2001, 3, 15, 6, 0, 0);
    const int64_t t0 = start.getTimeStamp();
    QX_TimePoint later = added(start, QX_Interval(0, 0, days, 0, 0, 0));
    EXPECT_EQ(later.getTimeStamp(), t0 + int64_t{days} * 86400) << days;
    EXPECT_EQ(later.getTime()->tm_mday <= 31, true);
    QX_TimePoint earlier = later;
    earlier.subInterval(QX_Interval(0, 0, days, 0, 0, 0));
    EXPECT_EQ(fields(earlier), "2001-3-15 6:0:0") << days;
  }
  QX_TimePoint far = added(point(2000, 1, 1), QX_Interval(0, 0, 2000000000, 0, 0, 0));
  EXPECT_LE(far.getTime()->tm_mday, 31);
}

TEST_F(TimeZone, SubInterval) {
  pinUtc();
  struct Case {
    QX_TimePoint from;
    QX_Interval sub;
    const char* expected;
  };
  const Case kCases[] = {
      {point(2015, 3, 1), QX_Interval(0, 0, 1, 0, 0, 0), "2015-2-28 0:0:0"},
      {point(2016, 3, 1), QX_Interval(0, 0, 1, 0, 0, 0), "2016-2-29 0:0:0"},
      {point(2020, 1, 1), QX_Interval(0, 0, 0, 0, 0, 1), "2019-12-31 23:59:59"},
      {point(2020, 1, 1), QX_Interval(0, 0, 1, 0, 0, 0), "2019-12-31 0:0:0"},
      {point(2020, 3, 31), QX_Interval(0, 0, 31, 0, 0, 0), "2020-2-29 0:0:0"},
      {point(2020, 1, 15), QX_Interval(0, 2, 0, 0, 0, 0), "2019-11-15 0:0:0"},
      {point(2016, 2, 29), QX_Interval(1, 0, 0, 0, 0, 0), "2015-2-28 0:0:0"},
      {point(2020, 2, 29), QX_Interval(4, 0, 0, 0, 0, 0), "2016-2-29 0:0:0"},
      {point(2016, 3, 30), QX_Interval(0, 1, 0, 0, 0, 0), "2016-2-30 0:0:0"},
      {point(2020, 3, 30), QX_Interval(4, 1, 0, 0, 0, 0), "2016-3-1 0:0:0"},
      {point(2020, 1, 1, 0, 0, 10), QX_Interval(0, 0, 0, 0, 0, 3661), "2019-12-31 22:59:9"},
  };
  for (const Case& c : kCases) {
    QX_TimePoint p = c.from;
    testing::internal::CaptureStdout();
    const QX_Interval& r = p.subInterval(c.sub);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(&r, &c.sub);
    EXPECT_EQ(fields(p), c.expected) << fields(c.from);
  }
  QX_TimePoint a = point(2020, 1, 1);
  QX_TimePoint b = a - QX_Interval(0, 0, 1, 0, 0, 0);
  EXPECT_EQ(fields(a), "2020-1-1 0:0:0");
  EXPECT_EQ(fields(b), "2019-12-31 0:0:0");
  a -= QX_Interval(0, 0, 0, 1, 0, 0);
  EXPECT_EQ(fields(a), "2019-12-31 23:0:0");
}

TEST_F(TimeZone, DifferenceOfPoints) {
  pinUtc();
  QX_TimePoint p = point(2016, 11, 22, 10, 30, 0);
  expectInterval(difference(p, p), 0, 0, 0, 0, 0, 0);
  QX_TimePoint q = point(2016, 11, 21, 11, 0, 0);
  expectInterval(difference(p, q), 0, 0, 0, 23, 30, 0);
  expectInterval(difference(point(2017, 1, 1), point(2016, 12, 1)), 0, 1, 0, 0, 0, 0);
  expectInterval(difference(point(2017, 3, 1), point(2016, 1, 31)), 1, 1, 0, 0, 0, 0);
  expectInterval(difference(point(2016, 3, 1), point(2016, 2, 5)), 0, 0, 26, 0, 0, 0);
  expectInterval(difference(point(2017, 1, 1, 0, 0, 0), point(2016, 12, 31, 23, 59, 59)), 0, 0, -1,
                 0, 0, 1);

  testing::internal::CaptureStdout();
  QX_Interval d = p - q;
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "pTM time: 22/ 11/ 2016 10:30:0\n__tm time: 21/ 11/ 2016 11:0:0\n");
  EXPECT_EQ(fields(p), "2016-11-22 10:30:0");
  EXPECT_EQ(fields(q), "2016-11-21 11:0:0");
  EXPECT_EQ(d.hours, 23);
}

TEST(Interval, TimeStamp) {
  EXPECT_EQ(QX_Interval(0, 0, 0, 0, 0, 90).getAsTimeStamp(), 90);
  EXPECT_EQ(QX_Interval(1, 0, 0, 0, 0, 0).getAsTimeStamp(), 31536000);
  EXPECT_EQ(QX_Interval(1, 1, 1, 1, 1, 1).getAsTimeStamp(),
            31536000 + 2592000 + 86400 + 3600 + 60 + 1);
  // Beyond 32 bits.
  EXPECT_EQ(QX_Interval(100, 0, 0, 0, 0, 0).getAsTimeStamp(), 3153600000LL);
  EXPECT_EQ(QX_Interval(0, 0, 0, 0, 0, -5).getAsTimeStamp(), -5);
  QX_Interval i(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(&i.getInterval(), &i);
}

TEST(Period, DefaultsAndNoOps) {
  QX_Period p;
  EXPECT_EQ(p.start.getAsString(), "2016-11-22 0:0:0");
  EXPECT_EQ(p.end.getAsString(), "2016-11-22 0:0:0");
  QX_Period q(point(2020, 1, 1), point(2020, 2, 1));
  p += q;
  p -= q;
  EXPECT_EQ(p.end.getAsString(), "2016-11-22 0:0:0");
  EXPECT_EQ(q.end.getAsString(), "2020-2-1 0:0:0");
}

TEST(Ticks, States) {
  QX_Ticks t;
  EXPECT_EQ(t.getState(), 0);  // a new timer stays new
  EXPECT_EQ(t.getCurrent(), 0);
  EXPECT_EQ(t.getRest(), 0);
  const int64_t start = t.setInterval(1000000);
  EXPECT_EQ(t.getCurrent(), start + 1000000);
  EXPECT_EQ(t.getState(), 1);
  t.subInterval(1000000);
  EXPECT_EQ(t.getState(), 2);
  t.addInterval(1000000);
  EXPECT_EQ(t.getState(), 1);

  t.setInterval(20000);
  usleep(40000);
  EXPECT_EQ(t.getState(), 2);

  // Far targets stay in the future instead of wrapping into the past.
  t.setInterval(INT64_MAX);
  EXPECT_EQ(t.getCurrent(), INT64_MAX);
  EXPECT_EQ(t.getState(), 1);
  t.addInterval(INT64_MAX);
  EXPECT_EQ(t.getCurrent(), INT64_MAX);
  t.subInterval(INT64_MIN);
  EXPECT_EQ(t.getCurrent(), INT64_MAX);
  t.subInterval(INT64_MAX);
  EXPECT_EQ(t.getState(), 2);

  const int64_t now = t.now();
  EXPECT_EQ(t.getCurrent(), now);
  EXPECT_EQ(t.getState(), 2);
}
