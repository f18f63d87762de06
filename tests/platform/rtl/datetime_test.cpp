// Clock readings, whole minutes, the parts of a time, and the time and date
// texts with their reading back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

using rtl::EncodeDate;
using rtl::EncodeTime;
using rtl::TDateTime;

// Milliseconds in a day, 24 * 3600 * 1000. It bounds the starts so a reading plus k minutes stays
// inside one day.
constexpr std::int64_t kMsPerDay = 86400000;

TDateTime TimeOfMs(std::int64_t ms) {
  // The count is split into hours, minutes, seconds and ms for EncodeTime, and the hours are not
  // reduced modulo 24. For example, 3723004 ms is 1 h, 3723004 / 60000 % 60 = 2 min, 3723 % 60 = 3
  // s and 4 ms.
  return EncodeTime(static_cast<unsigned>(ms / 3600000), static_cast<unsigned>(ms / 60000 % 60),
                    static_cast<unsigned>(ms / 1000 % 60), static_cast<unsigned>(ms % 1000));
}

// A value `ms` milliseconds (possibly fractional) below a whole number of days.
TDateTime BelowDays(long double days, long double ms) {
  // The subtraction is done in long double and rounded to double once, so a gap of a fraction of a
  // millisecond below the day boundary survives. BelowDays(1, 0.4L) lies 0.4 ms short of 1.0.
  return static_cast<double>(days - ms / 86400000.0L);
}

// ConvertErrorOf returns the EConvertError message, or "(no error)" when f returns normally, so
// the expected failures compare as plain text. Exceptions of other types pass through.
std::string ConvertErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::EConvertError& e) {
    return e.Message();
  }
  return "(no error)";
}

// ---- Clock readings ---------------------------------------------------------

class ClockReadings : public ::testing::Test {
 protected:
  // Same pattern as the visit readings: the manual clock is installed for the test and nullptr is
  // handed over before it is destroyed.
  void SetUp() override { rtl::SetClock(&clock_); }
  void TearDown() override { rtl::SetClock(nullptr); }
  rtl::ManualClock clock_;
};

TEST_F(ClockReadings, TimeDateAndNowOfOneMoment) {
  // This single moment, 2010-03-05 14:07:09.500, is read every way. Date gives day 40242, Now is
  // date plus time summed in long double and rounded once, and the texts drop the half second.
  // DateToStr writes day-month-two-digit year without leading zeros.
  clock_.Set(2010, 3, 5, 14, 7, 9, 500);
  EXPECT_EQ(rtl::Date(), 40242.0);
  EXPECT_EQ(rtl::Date(), EncodeDate(2010, 3, 5));
  EXPECT_EQ(rtl::Time(), EncodeTime(14, 7, 9, 500));
  EXPECT_EQ(rtl::Now(), static_cast<double>(40242.0L + static_cast<long double>(EncodeTime(14, 7, 9, 500))));
  EXPECT_EQ(rtl::DateToStr(rtl::Date()), "5-3-10");
  EXPECT_EQ(rtl::TimeToStr(rtl::Time()), "14:07:09");
  EXPECT_EQ(rtl::DateTimeToStr(rtl::Now()), "5-3-10 14:07:09");
}

// Day numbers count 1899-12-30 as 0, so 1900-01-01 is 2 and 1970-01-01 is 25569. Time is the
// fraction of the day: 06:00 is 0.25 and 18:00 is 0.75.
TEST_F(ClockReadings, DayNumbersAroundEpochsAndMidnight) {
  struct Case {
    int y, mo, d, h, mi;
    double date, time;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0.0, 0.0},
      {1900, 1, 1, 6, 0, 2.0, 0.25},
      {1969, 12, 31, 18, 0, 25568.0, 0.75},  // before the clock's epoch
      {1970, 1, 1, 0, 0, 25569.0, 0.0},
      {2010, 3, 5, 0, 0, 40242.0, 0.0},
      {2010, 3, 5, 12, 0, 40242.0, 0.5},
  };
  for (const Case& c : cases) {
    clock_.Set(c.y, c.mo, c.d, c.h, c.mi);
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
    EXPECT_EQ(rtl::Date(), c.date);
    EXPECT_EQ(rtl::Time(), c.time);
    EXPECT_EQ(rtl::Now(), c.date + c.time);
  }
}

TEST_F(ClockReadings, EveryReadingIsNew) {
  // The clock is set 1 ms before midnight and then advanced 1 ms. The value read earlier stays
  // 23:59:59.999, while the new reads give time 0.0 and day 40243, so each call reads the clock
  // again.
  clock_.Set(2010, 3, 5, 23, 59, 59, 999);
  const TDateTime before = rtl::Time();
  clock_.Advance(1);
  EXPECT_EQ(before, EncodeTime(23, 59, 59, 999));
  EXPECT_EQ(rtl::Time(), 0.0);
  EXPECT_EQ(rtl::Date(), 40243.0);
}

// The date and time shows the same clock time as the time of day read at the
// same moment, for current dates.
TEST_F(ClockReadings, NowShowsTheSameClockTimeAsTime) {
  // With seed 11, the test draws random moments over a century. Now's time text and milliseconds
  // must equal those of Time at the same moment, and truncating Now must give Date. The day part
  // folded into Now must never move the shown second or millisecond.
  std::mt19937_64 rng(11);
  const std::int64_t from = rtl::LocalMillisecondsOf(2000, 1, 1);
  const std::int64_t to = rtl::LocalMillisecondsOf(2100, 1, 1);
  std::uniform_int_distribution<std::int64_t> moment(from, to);
  for (int i = 0; i < 20000; ++i) {
    clock_.Set(moment(rng));
    const TDateTime now = rtl::Now();
    ASSERT_EQ(rtl::TimeToStr(now), rtl::TimeToStr(rtl::Time())) << clock_.LocalMilliseconds();
    const rtl::TimeParts a = rtl::DecodeTime(now);
    const rtl::TimeParts b = rtl::DecodeTime(rtl::Time());
    ASSERT_EQ(a.msec, b.msec);
    ASSERT_EQ(std::trunc(now), rtl::Date());
  }
}

// ---- Whole minutes ----------------------------------------------------------

TEST(MinutesBetween, EdgeCases) {
  // MinutesBetween gives whole minutes cut down and ignores the order of its arguments. 10:00 to
  // 10:00:59.999 gives 0. 23:50 and 00:10 of the same day are 1420 minutes apart either way round.
  struct Case {
    TDateTime a, b;
    std::int64_t minutes;
  };
  const Case cases[] = {
      {EncodeTime(10, 0, 0, 0), EncodeTime(10, 0, 59, 999), 0},
      {EncodeTime(10, 0, 0, 0), EncodeTime(10, 1, 0, 0), 1},
      {EncodeTime(10, 1, 0, 0), EncodeTime(10, 0, 0, 0), 1},
      {EncodeTime(23, 50, 0, 0), EncodeTime(0, 10, 0, 0), 1420},
      {EncodeTime(0, 10, 0, 0), EncodeTime(23, 50, 0, 0), 1420},
      {0.0, EncodeTime(12, 0, 0, 0), 720},
      {0.0, EncodeTime(23, 59, 59, 999), 1439},
      {0.0, 0.0, 0},
      // The sign cases: half a day off when a > 0 > b, half a day on when a < -1 < b.
      {0.5, -0.25, 360},
      {-1.5, 0.0, 1440},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::MinutesBetween(c.a, c.b), c.minutes) << c.a << " " << c.b;
  }
}

// Readings exactly k minutes apart give k, in either order, wherever they lie
// in the day; one millisecond short gives k - 1.
TEST(MinutesBetween, WholeMinutesAnywhereInTheDay) {
  // For each k from 0 to 1439, forty starts are tried. The first is midnight, the second is the
  // latest start whose later reading still falls inside the day, and the rest are drawn with seed
  // 3. Both argument orders are checked, and a reading one millisecond short gives k - 1.
  std::mt19937_64 rng(3);
  for (std::int64_t k = 0; k < 1440; ++k) {
    // The upper bound keeps s + k minutes below kMsPerDay, so TimeOfMs never needs an hour of 24.
    std::uniform_int_distribution<std::int64_t> start(0, kMsPerDay - 1 - k * 60000);
    for (int i = 0; i < 40; ++i) {
      const std::int64_t s = i == 0 ? 0 : (i == 1 ? kMsPerDay - 1 - k * 60000 : start(rng));
      const TDateTime a = TimeOfMs(s);
      const TDateTime b = TimeOfMs(s + k * 60000);
      ASSERT_EQ(rtl::MinutesBetween(a, b), k) << s << " +" << k;
      ASSERT_EQ(rtl::MinutesBetween(b, a), k) << s << " +" << k;
      if (k > 0) {
        const TDateTime shortOne = TimeOfMs(s + k * 60000 - 1);
        ASSERT_EQ(rtl::MinutesBetween(a, shortOne), k - 1) << s << " +" << k;
        ASSERT_EQ(rtl::MinutesBetween(shortOne, a), k - 1) << s << " +" << k;
      }
    }
  }
}

// ---- Parts of a time and the time text -----------------------------------------

TEST(DecodeTime, RoundsToTheMillisecondAndDropsDaysAndSign) {
  // DecodeTime rounds to the nearest millisecond. 0.4 ms below a day rounds up to hour 24 with no
  // wrap, while 0.6 ms below gives 23:59:59.999. Whole days, as in 3.0 + 01:02:03.004, and a minus
  // sign are dropped.
  struct Case {
    TDateTime value;
    unsigned h, m, s, ms;
  };
  const Case cases[] = {
      {EncodeTime(14, 5, 9, 999), 14, 5, 9, 999},
      {-EncodeTime(14, 5, 9, 999), 14, 5, 9, 999},
      {3.0 + EncodeTime(1, 2, 3, 4), 1, 2, 3, 4},
      {BelowDays(1, 0.4L), 24, 0, 0, 0},
      {BelowDays(1, 0.6L), 23, 59, 59, 999},
      {static_cast<double>(EncodeTime(0, 0, 1, 0) + 0.4L / 86400000), 0, 0, 1, 0},
      {static_cast<double>(EncodeTime(0, 0, 1, 0) + 0.6L / 86400000), 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const rtl::TimeParts t = rtl::DecodeTime(c.value);
    EXPECT_EQ(t.hour, c.h) << c.value;
    EXPECT_EQ(t.minute, c.m) << c.value;
    EXPECT_EQ(t.second, c.s) << c.value;
    EXPECT_EQ(t.msec, c.ms) << c.value;
  }
}

TEST(TimeToStr, EdgeCases) {
  struct Case {
    TDateTime value;
    const char* text;
  };
  // TimeToStr shows those parts without milliseconds, cut and not rounded, so -00:14:59.400 shows
  // "00:14:59". -1.25 and 1.25 both show 06:00:00, the 0.25 day left after dropping days and sign.
  // 0.4 ms below day 3 still rounds to "24:00:00".
  const Case cases[] = {
      {0.0, "00:00:00"},
      {EncodeTime(14, 5, 9, 999), "14:05:09"},
      {-EncodeTime(0, 15, 0, 0), "00:15:00"},
      {-EncodeTime(0, 14, 59, 400), "00:14:59"},
      {1.25, "06:00:00"},
      {-1.25, "06:00:00"},
      {25.0 / 24.0, "01:00:00"},
      {BelowDays(1, 0.4L), "24:00:00"},
      {BelowDays(3, 0.3L), "24:00:00"},
      {BelowDays(1, 0.6L), "23:59:59"},
      {EncodeTime(23, 59, 59, 999), "23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::TimeToStr(c.value), c.text) << c.value;
}

TEST(TimeToStr, TimeTotalWrapsAfterADay) {
  // A total kept as a TDateTime loses whole days: 23:30 + 45 minutes is 1 day and 15 minutes, and
  // TimeToStr shows only the 00:15:00.
  const TDateTime total = rtl::StrToTime("23:30:00") + EncodeTime(0, 45, 0, 0);
  EXPECT_EQ(rtl::TimeToStr(total), "00:15:00");
}

// ---- Date texts ------------------------------------------------------------

TEST(DateToStr, DayMonthAndTwoDigitYear) {
  struct Case {
    TDateTime value;
    const char* text;
  };
  // Day 0.0 is 1899-12-30, which shows as "30-12-99", and day 2.0 shows as "1-1-00". A fraction of
  // a day, even 0.999, leaves the date unchanged.
  const Case cases[] = {
      {EncodeDate(2010, 3, 5), "5-3-10"},
      {EncodeDate(2009, 12, 25), "25-12-09"},
      {EncodeDate(2000, 1, 1), "1-1-00"},
      {EncodeDate(2005, 1, 9), "9-1-05"},
      {EncodeDate(2024, 2, 29), "29-2-24"},
      {EncodeDate(2010, 3, 5) + 0.999, "5-3-10"},
      {0.0, "30-12-99"},
      {2.0, "1-1-00"},
      {-0.5, "30-12-99"},  // the day is cut toward zero
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::DateToStr(c.value), c.text) << c.value;
}

TEST(DateTimeToStr, TimeLeftOutAtMidnightToTheSecond) {
  struct Case {
    TDateTime value;
    const char* text;
  };
  const TDateTime day = EncodeDate(2010, 3, 5);
  // DateTimeToStr leaves the time out when it would show as 00:00:00. So 400 ms after midnight
  // prints the date alone, while one second after prints both.
  const Case cases[] = {
      {day + EncodeTime(14, 7, 9, 500), "5-3-10 14:07:09"},
      {day + EncodeTime(0, 0, 0, 400), "5-3-10"},
      {day, "5-3-10"},
      {day + EncodeTime(0, 0, 1, 0), "5-3-10 00:00:01"},
      {day + EncodeTime(23, 59, 59, 999), "5-3-10 23:59:59"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::DateTimeToStr(c.value), c.text) << c.value;
}

TEST(EncodeDate, RejectsDatesNotInTheCalendar) {
  // 2000 is a leap year, so February 29 exists and is day 36585. In 2010 it does not exist. Month
  // 13, April 31, year 0 and day 0 also throw EConvertError.
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
  struct Case {
    int y, m, d;
  };
  for (const Case& c : {Case{2010, 2, 29}, Case{2010, 13, 1}, Case{2010, 4, 31}, Case{0, 1, 1}, Case{2010, 1, 0}}) {
    EXPECT_THROW(EncodeDate(c.y, c.m, c.d), rtl::EConvertError) << c.y << "-" << c.m << "-" << c.d;
  }
}

// ---- Reading time texts --------------------------------------------------------

TEST(StrToTime, ReadsTimesOfDay) {
  struct Case {
    const char* text;
    TDateTime value;
  };
  // StrToTime reads empty or blank text as midnight. Numbers are split by colons or spaces, with
  // empty fields skipped, and up to four numbers are hour, minute, second and ms. A following
  // letter a or p marks AM or PM: 12 AM is hour 0, 1 pm is 13 and 11p is 23.
  const Case cases[] = {
      {"", 0.0},
      {"::", 0.0},
      {"   ", 0.0},
      {"00:00:00", 0.0},
      {"06:00:00", 0.25},
      {"12:00:00", 0.5},
      {"23:59:59", EncodeTime(23, 59, 59, 0)},
      {"7:5", EncodeTime(7, 5, 0, 0)},
      {"007:05", EncodeTime(7, 5, 0, 0)},
      {"1:2:3:4", EncodeTime(1, 2, 3, 4)},
      {"1 2 3", EncodeTime(1, 2, 3, 0)},
      {" : 10 :: 20", EncodeTime(10, 20, 0, 0)},
      {"1:2:3:4:99999", EncodeTime(1, 2, 3, 4)},  // a fifth number is ignored
      {"12:30 PM", EncodeTime(12, 30, 0, 0)},
      {"12:30 AM", EncodeTime(0, 30, 0, 0)},
      {"1:15 pm", EncodeTime(13, 15, 0, 0)},
      {"11p", EncodeTime(23, 0, 0, 0)},
      {"9 a.m. or so", EncodeTime(9, 0, 0, 0)},  // nothing after the marker is looked at
      {"10:00 Px!", EncodeTime(22, 0, 0, 0)},
      {"A", 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::StrToTime(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToTime, Failures) {
  struct Case {
    const char* text;
    const char* message;
  };
  // An out-of-range field is reported as hour:minute:second.ms as read: "0099" shows 99, and 13 PM
  // shows 25 because the 12 is added before the check. A dot, a sign, a tab, an unknown letter or
  // six numbers give "Invalid Time format" instead.
  const Case cases[] = {
      {"24:00:00", "24:0:0.0 is not a valid time specification"},
      {"12:60", "12:60:0.0 is not a valid time specification"},
      {"0:0:60", "0:0:60.0 is not a valid time specification"},
      {"0:0:0:1000", "0:0:0.1000 is not a valid time specification"},
      {"13 PM", "25:0:0.0 is not a valid time specification"},
      {"0099:00", "99:0:0.0 is not a valid time specification"},
      {"123456789012345678901234567890:1",
       "123456789012345678901234567890:1:0.0 is not a valid time specification"},
      {"99999999999999999999 pm", "100000000000000000011:0:0.0 is not a valid time specification"},
      {"10.30", "Invalid Time format"},
      {"-1:00", "Invalid Time format"},
      {"10:00:00.500", "Invalid Time format"},
      {"\t10:00", "Invalid Time format"},
      {"10h", "Invalid Time format"},
      {"1:2:3:4:5:6", "Invalid Time format"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { rtl::StrToTime(c.text); }), c.message) << '"' << c.text << '"';
  }
}

// Every time text below 24:00:00 reads back to the time of day it shows.
TEST(StrToTime, EveryTimeTextReadsBackToTheSecond) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<unsigned> ms(0, 999);
  // For every second of the day, the text of that second plus a random 0 to 999 ms must read back
  // to exactly the whole second. Writing it again must give the same text, so a shown time never
  // rounds up into the next second.
  for (std::int64_t second = 0; second < 86400; ++second) {
    const TDateTime shown = TimeOfMs(second * 1000);
    const std::string text = rtl::TimeToStr(static_cast<double>(shown + ms(rng) / 86400000.0L));
    ASSERT_EQ(rtl::StrToTime(text), shown) << text;
    ASSERT_EQ(rtl::TimeToStr(rtl::StrToTime(text)), text);
  }
}

}  // namespace
