// A visit's minutes from two date-and-time readings, the duration texts of the
// time total and the time left, and the money sums, as tables of cases.

#include "main_window/visit_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

using rtl::TDateTime;

// The date and time as the program reads it at a given local moment.
class Readings : public ::testing::Test {
 protected:
  // SetUp installs clock_ so that each rtl::Now() read in these tests returns the moment last set
  // on it. TearDown hands rtl::SetClock nullptr before clock_ is destroyed with the fixture.
  void SetUp() override { rtl::SetClock(&clock_); }
  void TearDown() override { rtl::SetClock(nullptr); }
  // At sets a local calendar moment, with seconds and milliseconds defaulting to 0, and returns
  // what rtl::Now reads at that moment. The tests therefore get their readings the way the program
  // does, not by encoding dates themselves.
  TDateTime At(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0) {
    clock_.Set(y, mo, d, h, mi, s, ms);
    return rtl::Now();
  }
  // AtMs does the same from a count of local milliseconds, the form the random test draws between
  // two rtl::LocalMillisecondsOf bounds.
  TDateTime AtMs(std::int64_t localMs) {
    clock_.Set(localMs);
    return rtl::Now();
  }
  rtl::ManualClock clock_;
};

// Each case holds two seven-part readings (year, month, day, hour, minute, second, ms) and the
// expected elapsed milliseconds and whole minutes. In the worked example, 14:05:09 to 14:12:40 is
// 7 min 31 s = 451000 ms, which gives 7 minutes. The 59.999 s case gives 0, so minutes are cut
// down, not rounded. Swapping the readings gives the same positive result.
TEST_F(Readings, VisitMinutesAndMilliseconds) {
  struct Case {
    const char* what;
    int from[7];
    int to[7];
    std::int64_t ms, minutes;
  };
  const Case cases[] = {
      {"worked example", {2010, 3, 5, 14, 5, 9, 0}, {2010, 3, 5, 14, 12, 40, 0}, 451000, 7},
      {"the occupy's own readings", {2010, 3, 5, 14, 5, 9, 0}, {2010, 3, 5, 14, 5, 9, 0}, 0, 0},
      {"59.999 seconds", {2010, 3, 5, 10, 0, 0, 0}, {2010, 3, 5, 10, 0, 59, 999}, 59999, 0},
      {"one minute", {2010, 3, 5, 10, 0, 0, 0}, {2010, 3, 5, 10, 1, 0, 0}, 60000, 1},
      {"order does not count", {2010, 3, 5, 10, 1, 0, 0}, {2010, 3, 5, 10, 0, 0, 0}, 60000, 1},
      {"10.4 seconds", {2010, 3, 5, 14, 0, 0, 0}, {2010, 3, 5, 14, 0, 10, 400}, 10400, 0},
      {"across midnight", {2010, 3, 5, 23, 50, 0, 0}, {2010, 3, 6, 0, 10, 0, 0}, 1200000, 20},
      {"across a new year", {2009, 12, 31, 23, 59, 30, 0}, {2010, 1, 1, 0, 0, 30, 0}, 60000, 1},
      {"one ms short of a day", {2010, 3, 5, 8, 0, 0, 0}, {2010, 3, 6, 7, 59, 59, 999}, 86399999, 1439},
      {"a whole day", {2010, 3, 5, 8, 0, 0, 0}, {2010, 3, 6, 8, 0, 0, 0}, 86400000, 1440},
      {"25 hours", {2010, 3, 5, 14, 0, 0, 0}, {2010, 3, 6, 15, 0, 0, 0}, 90000000, 1500},
      {"three days", {2010, 2, 27, 12, 0, 0, 0}, {2010, 3, 2, 12, 0, 0, 0}, 259200000, 4320},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE adds the case name to any failure inside this iteration.
    SCOPED_TRACE(c.what);
    const TDateTime from = At(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4], c.from[5], c.from[6]);
    const TDateTime to = At(c.to[0], c.to[1], c.to[2], c.to[3], c.to[4], c.to[5], c.to[6]);
    EXPECT_EQ(visit::ElapsedMilliseconds(from, to), c.ms);
    EXPECT_EQ(visit::VisitMinutes(from, to), c.minutes);
  }
}

// Readings exactly k minutes apart give k wherever they lie in a century,
// one millisecond short k - 1: the double of a date and time is fine enough.
TEST_F(Readings, WholeMinutesFromAnyTwoReadings) {
  // The fixed seed 7 makes the 20000 draws the same on every run. Start moments span 2000 to 2100
  // in local milliseconds, and k spans 0 to three days of minutes.
  std::mt19937_64 rng(7);
  std::uniform_int_distribution<std::int64_t> moment(rtl::LocalMillisecondsOf(2000, 1, 1),
                                                     rtl::LocalMillisecondsOf(2100, 1, 1));
  std::uniform_int_distribution<std::int64_t> minutes(0, 3 * 1440);
  for (int i = 0; i < 20000; ++i) {
    const std::int64_t start = moment(rng);
    const std::int64_t k = minutes(rng);
    const TDateTime from = AtMs(start);
    // Readings exactly k * 60000 ms apart must give k minutes. Adding 999 ms must keep the
    // milliseconds exact. One ms short gives k - 1, checked only when k > 0. ASSERT stops at the
    // first failing draw instead of reporting thousands.
    ASSERT_EQ(visit::VisitMinutes(from, AtMs(start + k * 60000)), k) << start << " + " << k;
    ASSERT_EQ(visit::ElapsedMilliseconds(from, AtMs(start + k * 60000 + 999)), k * 60000 + 999);
    if (k > 0) {
      ASSERT_EQ(visit::VisitMinutes(from, AtMs(start + k * 60000 - 1)), k - 1) << start;
    }
  }
}

// Each case is checked both ways, DurationText then DurationSeconds. Hours are not taken modulo
// 24: 87300 s = 24 h 15 min gives "24:15:00", and 360000 s widens the hours to three digits. The
// last case is 59999940 s = 16666 h 39 min.
TEST(DurationText, HoursAreNotCutAtADay) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},          {59, "00:00:59"},          {60, "00:01:00"},
      {420, "00:07:00"},        {3599, "00:59:59"},        {3600, "01:00:00"},
      {86399, "23:59:59"},      {86400, "24:00:00"},       {87300, "24:15:00"},
      {90000, "25:00:00"},      {108000, "30:00:00"},      {359999, "99:59:59"},
      {360000, "100:00:00"},    {59999940, "16666:39:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visit::DurationText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(visit::DurationSeconds(c.text), c.seconds) << c.text;
  }
}

// DurationSeconds accepts one or more hour digits ("7" and up to fifteen digits), then exactly
// two-digit minutes and seconds, each below 60. Signs, spaces, other separators, letters, a
// sixteenth hour digit, or a two-field text raise EConvertError with "Invalid Time format".
// "24:00:60" fails on its seconds, not on its hour.
TEST(DurationText, ReadingBackTakesOnlyItsOwnForm) {
  EXPECT_EQ(visit::DurationSeconds("7:05:09"), 7 * 3600 + 5 * 60 + 9);
  EXPECT_EQ(visit::DurationSeconds("999999999999999:59:59"), 999999999999999LL * 3600 + 3599);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"", "Invalid Time format"},
      {"00:00", "Invalid Time format"},
      {":00:00", "Invalid Time format"},
      {"00:0:00", "Invalid Time format"},
      {"00:00:000", "Invalid Time format"},
      {" 00:00:00", "Invalid Time format"},
      {"00:00:00 ", "Invalid Time format"},
      {"+1:00:00", "Invalid Time format"},
      {"-1:00:00", "Invalid Time format"},
      {"00-00-00", "Invalid Time format"},
      {"0a:00:00", "Invalid Time format"},
      {"1000000000000000:00:00", "Invalid Time format"},  // 16 digits of hours
      {"00:60:00", "Invalid Time format"},
      {"24:00:60", "Invalid Time format"},
  };
  for (const Case& c : cases) {
    // If no exception comes, ADD_FAILURE records it and the loop goes on to the next case. An
    // exception of another type would leave the loop and fail the whole test.
    try {
      visit::DurationSeconds(c.text);
      ADD_FAILURE() << "no error for \"" << c.text << "\"";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
    }
  }
}

// AddToTimeTotal adds a visit's whole minutes to a total text and returns the new text. Each case
// chains three visits from its start text. "23:30:00" + 45 gives "24:15:00" rather than wrapping.
// "99:59:00" + 1 + 1 + 59 goes to 100:00, then 100:01, then 101:00. A zero-minute visit leaves the
// text unchanged.
TEST(DurationText, TimeTotalGrowsPastADay) {
  struct Case {
    const char* what;
    const char* start;
    std::int64_t visits[3];
    const char* total;
  };
  const Case cases[] = {
      {"first visit", "00:00:00", {7, 0, 0}, "00:07:00"},
      {"two visits of a day", "00:00:00", {1000, 440, 0}, "24:00:00"},
      {"past 24 hours", "23:30:00", {45, 0, 0}, "24:15:00"},
      {"a 30-hour total", "00:00:00", {1500, 300, 0}, "30:00:00"},
      {"a visit of no minutes", "24:15:00", {0, 0, 0}, "24:15:00"},
      {"three visits", "99:59:00", {1, 1, 59}, "101:00:00"},
  };
  for (const Case& c : cases) {
    std::string total = c.start;
    for (std::int64_t m : c.visits) total = visit::AddToTimeTotal(total, m);
    EXPECT_EQ(total, c.total) << c.what;
  }
}

// RemainingText takes pre-paid minutes and elapsed milliseconds and shows whole seconds left. For
// 60 minutes after 10400 ms: 3600000 - 10400 = 3589600 ms, which is 3589 s, shown as "00:59:49".
// For 1 minute after 59001 ms, 999 ms are left and shown as "00:00:00". For 1 minute after 61000
// ms, the result is -1000 ms, shown as "00:00:01".
TEST(RemainingText, TimeLeftRoundedToTheMillisecondThenCut) {
  struct Case {
    std::int64_t prepaid, elapsedMs;
    const char* text;
  };
  const Case cases[] = {
      {30, 0, "00:30:00"},             // a free table shows the whole pre-paid time
      {1, 0, "00:01:00"},              // right after the occupy
      {1, 1000, "00:00:59"},           //
      {60, 10400, "00:59:49"},         // 10.4 s after the start
      {1, 59500, "00:00:00"},          // half a second left
      {1, 59001, "00:00:00"},          //
      {1, 58999, "00:00:01"},          //
      {30, 540000, "00:21:00"},        // 23:50 to 23:59
      {1500, 0, "25:00:00"},           // not cut at a day
      {1500, 89999000, "00:00:01"},    //
      {999999, 0, "16666:39:00"},      // the largest pre-paid minutes
      {1, 61000, "00:00:01"},          // past the end: its magnitude
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visit::RemainingText(c.prepaid, c.elapsedMs), c.text) << c.prepaid << " " << c.elapsedMs;
  }
}

// The cases fit firstTariff + minutes * cost: 10 + 1 * 1.5 shows "11.5", and 0.1 + 1 * 0.2 shows
// "0.3" with no binary noise. With zero minutes the cost drops out, so 12.34 stays "12.34".
TEST(Money, OpeningChargeIsTheFirstTariffCleanly) {
  struct Case {
    double firstTariff;
    std::int64_t minutes;
    double cost;
    const char* text;
  };
  const Case cases[] = {
      {10, 0, 1.5, "10"},     {0.15, 0, 0.7, "0.15"}, {0, 0, 0, "0"},
      {10, 1, 1.5, "11.5"},   {0.1, 1, 0.2, "0.3"},   {999999, 0, 999999, "999999"},
      {12.34, 0, 0.01, "12.34"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::FloatToStr(visit::OpeningCharge(c.firstTariff, c.minutes, c.cost)), c.text)
        << c.firstTariff << " + " << c.minutes << " x " << c.cost;
  }
}

// The release reads the minutes and the charge back from their texts and
// works in extended precision; rounding the result to a double once leaves
// no binary noise in the text.
TEST(Money, VisitMoneyWithoutBinaryNoise) {
  // Minutes and charge are given as texts and read with rtl::StrToFloat, and the expected text is
  // minutes * cost + charge. For example, 7 * 1.5 + 10 = 20.5. In the largest case, 1440 * 999999
  // = 1439998560, plus 999999 gives 1440998559.
  struct Case {
    const char* minutes;
    double cost;
    const char* charge;
    const char* text;
  };
  const Case cases[] = {
      {"7", 1.5, "10", "20.5"},        // the worked example
      {"8", 1.5, "10", "22"},          // the same with rounding
      {"0", 1.5, "10", "10"},          // released before the first tick
      {"1", 1.5, "10", "11.5"},        // the same with rounding
      {"30", 0.7, "10", "31"},         // 30.9999999999999 when written from extended precision
      {"100", 0.15, "0", "15"},        // 14.9999999999999 likewise
      {"3", 33.33, "0", "99.99"},      //
      {"1", 0.1, "0.2", "0.3"},        //
      {"1500", 0.7, "10", "1060"},     // a 25-hour visit
      {"1421", 1, "0", "1421"},        //
      {"1440", 999999, "999999", "1440998559"},  // the largest amounts of a day
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtl::FloatToStr(visit::VisitMoney(rtl::StrToFloat(c.minutes), c.cost,
                                                rtl::StrToFloat(c.charge))),
              c.text)
        << c.minutes << " x " << c.cost << " + " << c.charge;
  }
}

// The running total starts as "0". Each non-null amount is added through MoneyTotal, and the total
// goes through FloatToStr and StrToFloat between additions. nullptr ends the shorter lists.
// 999999999999999 + 1 is 1e15, which FloatToStr writes as "1E15".
TEST(Money, MoneyTotalWithoutBinaryNoise) {
  struct Case {
    const char* amounts[3];
    const char* total;
  };
  const Case cases[] = {
      {{"20.5", "22", nullptr}, "42.5"},
      {{"31", "15", nullptr}, "46"},
      {{"0.1", "0.2", nullptr}, "0.3"},
      {{"0.1", "0.2", "0.3"}, "0.6"},
      {{"10", nullptr, nullptr}, "10"},
      {{"999999999999999", "1", nullptr}, "1E15"},  // the total never wraps
  };
  for (const Case& c : cases) {
    std::string total = "0";
    for (const char* amount : c.amounts) {
      if (amount) total = rtl::FloatToStr(visit::MoneyTotal(rtl::StrToFloat(total), rtl::StrToFloat(amount)));
    }
    EXPECT_EQ(total, c.total);
  }
}

}  // namespace
