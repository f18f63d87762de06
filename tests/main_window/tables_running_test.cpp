// A running visit: the one-second refresh, the pre-paid minutes and the time
// left, the expiry alert and the blinking title, and how a release, a change
// of the pre-paid minutes and a modal box meet them.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/main_window/tables_fixture.h"

namespace tables_test {
namespace {

TEST_F(Tables, WithoutPrepaidMinutesEachTickRefreshesMinutesAndPeriodOnly) {
  Table& tb = Station(1);
  Press(tb);
  for (int s = 1; s <= 3; ++s) {
    Run(kSecond);
    EXPECT_EQ(Shown(tb.edmRez), "0");
    EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:05:1" + std::to_string(s - 1));
    EXPECT_EQ(Shown(tb.lbStatus), "");
  }
  Run(2 * kMinute - 3 * kSecond);
  EXPECT_EQ(Shown(tb.edmRez), "2");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:07:09");
  EXPECT_EQ(Shown(tb.lbStatus), "");
  EXPECT_FALSE(tb.Tend->Enabled());
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  EXPECT_EQ(t::ShownBackground(tb.edmin), themeField_);
}

TEST_F(Tables, OnePrepaidMinuteCountsDownThenBlinksEvery500ms) {
  Table& tb = Station(2);
  Press(tb);
  t::SpinSteps(tb.edmin, 1);  // the operator's arrow, right after the occupy
  EXPECT_EQ(tb.edmin->Value(), 1);
  EXPECT_EQ(tb.changes, 1);
  EXPECT_EQ(t::ShownBackground(tb.edmin), kGreen);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:01:00");
  EXPECT_EQ(t::ShownTextColor(tb.lbStatus), kGreen);
  Run(kSecond);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:00:59");
  Run(58 * kSecond);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:00:01");
  EXPECT_FALSE(tb.Tend->Enabled());
  Run(999);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:00:01");
  Run(1);  // the tick at one whole minute
  EXPECT_EQ(Shown(tb.lbStatus), kExpired);
  EXPECT_EQ(t::ShownTextColor(tb.lbStatus), kRed);
  EXPECT_TRUE(tb.Tend->Enabled());
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  EXPECT_EQ(t::ShownTextColor(tb.tbl), kRed);
  // Blue 500 ms later, then changing every 500 ms, blue first; the ticks at
  // every whole second switch the blink on again and leave its rhythm alone.
  std::vector<int> seen;
  for (int i = 0; i < 16; ++i) {
    Run(250);
    seen.push_back(t::ShownBackground(tb.tbl));
  }
  const std::vector<int> expected = {kNoBackground, kBlue, kBlue, kNoBackground, kNoBackground, kBlue, kBlue,
                                     kNoBackground, kNoBackground, kBlue, kBlue, kNoBackground, kNoBackground,
                                     kBlue, kBlue, kNoBackground};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(t::ShownTextColor(tb.tbl), kRed);
  EXPECT_EQ(Shown(tb.edmRez), "1");
}

// The operator changes the pre-paid minutes during the alert to another
// used-up value: the blink keeps its rhythm.
TEST_F(Tables, AChangeDuringTheAlertKeepsTheBlinksRhythm) {
  Table& tb = Station(3);
  EnterPrepaid(tb, 1);
  Press(tb);
  Run(3 * kMinute + 200);  // blinking since 60 s: no background from 180 s, blue from 180.5 s
  ASSERT_EQ(Shown(tb.edmRez), "3");
  ASSERT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  EnterPrepaid(tb, 2);
  EXPECT_EQ(Shown(tb.lbStatus), kExpired);
  EXPECT_EQ(tb.changes, 2);
  Run(299);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  Run(1);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kBlue);
  Run(500);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
}

TEST_F(Tables, PrepaidMinutesRaisedAboveTheVisitDuringTheAlert) {
  Table& tb = Station(4);
  EnterPrepaid(tb, 1);
  Press(tb);
  Run(kMinute + 500);
  ASSERT_EQ(t::ShownBackground(tb.tbl), kBlue);
  EnterPrepaid(tb, 5);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:03:59");  // 5 min less 60.5 s
  EXPECT_EQ(t::ShownTextColor(tb.lbStatus), kGreen);
  EXPECT_FALSE(tb.Tend->Enabled());
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  Run(2500);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:03:57");
}

TEST_F(Tables, PrepaidMinutesLoweredToTheVisitStartTheAlertAtOnce) {
  Table& tb = Station(5);
  Press(tb);
  EnterPrepaid(tb, 10);
  Run(3 * kMinute + 200);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:07:00");
  EnterPrepaid(tb, 3);
  EXPECT_EQ(Shown(tb.lbStatus), kExpired);
  EXPECT_TRUE(tb.Tend->Enabled());
  EXPECT_EQ(t::ShownBackground(tb.edmin), kGreen);
  Run(499);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  Run(1);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kBlue);
}

// Pre-paid minutes set to 0: at once quiet, the field back to the window colour.
TEST_F(Tables, PrepaidMinutesSetToZeroGiveTheQuietLook) {
  Table& busy = Station(6);
  EnterPrepaid(busy, 1);
  Press(busy);
  Run(kMinute + 500);
  ASSERT_EQ(t::ShownBackground(busy.tbl), kBlue);
  EnterPrepaid(busy, 0);
  ExpectQuiet(busy);
  EXPECT_EQ(t::ShownBackground(busy.edmin), themeField_);
  Run(3000);
  EXPECT_EQ(t::ShownBackground(busy.tbl), kNoBackground);
  EXPECT_EQ(Shown(busy.lbStatus), "");

  Table& free = Station(1);
  EnterPrepaid(free, 30);
  EXPECT_EQ(Shown(free.lbStatus), kRemaining + "00:30:00");
  t::SpinSteps(free.edmin, -30);
  EXPECT_EQ(free.edmin->Value(), 0);
  ExpectQuiet(free);
  EXPECT_EQ(t::ShownBackground(free.edmin), themeField_);
}

// The time left is rounded to the millisecond, then cut to whole seconds.
TEST_F(Tables, TheTimeLeftIsCutToWholeSeconds) {
  struct Case {
    int prepaid;
    std::int64_t after;
    const char* left;
  };
  const Case cases[] = {{60, 10400, "00:59:49"}, {1, 59500, "00:00:00"}, {2, 59999, "00:01:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    Table& tb = Station(1);
    Press(tb);
    Run(c.after);
    EnterPrepaid(tb, c.prepaid);
    EXPECT_EQ(Shown(tb.lbStatus), kRemaining + c.left);
    EXPECT_FALSE(tb.Tend->Enabled());
    Press(tb);
  }
  // Half a second left: the next tick, at one whole minute, shows the alert.
  Table& tb = Station(2);
  Press(tb);
  Run(59500);
  EnterPrepaid(tb, 1);
  Run(500);
  EXPECT_EQ(Shown(tb.lbStatus), kExpired);
}

// Start holds the date: the visit's minutes count on across midnight.
TEST_F(Tables, AMidnightVisitCountsDownAcrossMidnight) {
  clock_.Set(2010, 3, 5, 23, 50, 0);
  Table& tb = Station(3);
  Press(tb);
  EnterPrepaid(tb, 30);
  Run(9 * kMinute);
  EXPECT_EQ(Shown(tb.edPeriod), "23:50:00 - 23:59:00");
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:21:00");
  Run(21 * kMinute - kSecond);
  EXPECT_EQ(Shown(tb.edPeriod), "23:50:00 - 00:19:59");
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:00:01");
  Run(kSecond);  // the tick at 00:20:00
  EXPECT_EQ(Shown(tb.lbStatus), kExpired);
  EXPECT_EQ(Shown(tb.edmRez), "30");
}

// A free table has no running visit: its pre-paid minutes show whole, without
// alert, until the first tick after an occupy.
TEST_F(Tables, PrepaidMinutesOnAFreeTable) {
  clock_.Set(2010, 3, 5, 14, 0, 0);
  Table& tb = Station(4);
  EnterPrepaid(tb, 30);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:30:00");
  EXPECT_EQ(t::ShownBackground(tb.edmin), kGreen);
  EXPECT_FALSE(tb.Tend->Enabled());
  Run(10 * kMinute);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:30:00");
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  EnterPrepaid(tb, 1440);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "24:00:00");
  EnterPrepaid(tb, 1000000);  // held as the largest value
  EXPECT_EQ(tb.edmin->Value(), 999999);
  EXPECT_EQ(Shown(tb.edmin), "999999");
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "16666:39:00");
  t::TypeAndEnter(tb.edmin, "-5");  // held as 0
  EXPECT_EQ(tb.edmin->Value(), 0);
  ExpectQuiet(tb);
  EXPECT_EQ(t::ShownBackground(tb.edmin), themeField_);
  EnterPrepaid(tb, 30);
  Run(5 * kMinute);
  Press(tb);  // the occupy leaves the status as it was ...
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:30:00");
  EXPECT_EQ(tb.edmin->Value(), 30);
  Run(kSecond);  // ... until its first tick
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:29:59");
}

TEST_F(Tables, PrepaidMinutesOfMoreThanADayExpire) {
  Table& tb = Station(5);
  Press(tb);
  EnterPrepaid(tb, 1500);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "25:00:00");
  Run(kHour);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "24:00:00");
  Run(24 * kHour - kSecond);
  EXPECT_EQ(Shown(tb.lbStatus), kRemaining + "00:00:01");
  EXPECT_FALSE(tb.Tend->Enabled());
  Run(kSecond);
  EXPECT_EQ(Shown(tb.lbStatus), kExpired);
  EXPECT_EQ(Shown(tb.edmRez), "1500");
  EXPECT_TRUE(tb.Tend->Enabled());
}

// A release during the alert, with the title blue: the quiet look of a free
// table, the pre-paid minutes 0 without their change handler.
TEST_F(Tables, AReleaseDuringTheAlertLeavesTheTableQuiet) {
  Settings(10, 1, false);
  Table& tb = Station(6);
  EnterPrepaid(tb, 30);
  Press(tb);
  Run(30 * kMinute + 500);
  ASSERT_EQ(t::ShownBackground(tb.tbl), kBlue);
  ASSERT_EQ(tb.changes, 1);
  Press(tb);
  EXPECT_EQ(tb.changes, 1);
  EXPECT_EQ(tb.edmin->Value(), 0);
  EXPECT_EQ(Shown(tb.edmin), "0");
  EXPECT_EQ(tb.edmin->Color(), ui::clWindow);
  EXPECT_EQ(t::ShownBackground(tb.edmin), themeField_);
  ExpectQuiet(tb);
  EXPECT_EQ(t::ShownTextColor(tb.lbStatus), kRed);  // its colour is left as it was
  EXPECT_EQ(t::ShownTextColor(tb.tbl), kGreen);
  EXPECT_EQ(Shown(tb.eddRez), "40");
  Run(5000);
  EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
  EXPECT_EQ(scheduler_.Running(), 0);
}

TEST_F(Tables, AReleaseWithoutPrepaidMinutesLeavesThemAlone) {
  Table& tb = Station(1);
  Press(tb);
  Run(3 * kSecond);
  Press(tb);
  EXPECT_EQ(tb.changes, 0);
  EXPECT_EQ(Shown(tb.edmin), "0");
  EXPECT_EQ(t::ShownBackground(tb.edmin), themeField_);
  ExpectQuiet(tb);
}

// A tick that fell due just as the release switched the timer off never runs.
TEST_F(Tables, ATickDueAtTheReleaseDoesNotRun) {
  Settings(10, 1, false);
  Table& tb = Station(2);
  Press(tb);
  Run(59 * kSecond);
  EXPECT_EQ(Shown(tb.edmRez), "0");
  clock_.Advance(kSecond);  // the tick of one whole minute is due, not yet run
  Press(tb);
  Run(2 * kSecond);
  EXPECT_EQ(Shown(tb.edmRez), "0");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:06:08");
  EXPECT_EQ(Shown(tb.eddRez), "10");
  EXPECT_EQ(TimeTotal(), "00:00:00");
}

// While the exit question is up, the tables' ticks and blinks go on.
TEST_F(Tables, TicksAndBlinksGoOnWhileAModalBoxIsUp) {
  Table& tb = Station(3);
  EnterPrepaid(tb, 1);
  Press(tb);
  Run(59 * kSecond);
  struct Seen {
    std::string minutes, period, status;
    int background;
  };
  std::vector<Seen> seen;
  t::ScriptNextBox([&](const ui::TBoxInfo& info) {
    EXPECT_EQ(info.Kind, ui::TBoxKind::Question);
    for (int i = 0; i < 4; ++i) {
      scheduler_.Advance(i == 0 ? 1500 : 500);  // 60.5 s, 61 s, 61.5 s, 62 s
      seen.push_back({Shown(tb.edmRez), Shown(tb.edPeriod), Shown(tb.lbStatus), t::ShownBackground(tb.tbl)});
    }
    return ui::mrCancel;
  });
  t::Choose(Form1->mExit);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].minutes, "1");
  EXPECT_EQ(seen[0].period, "14:05:09 - 14:06:09");
  EXPECT_EQ(seen[0].status, kExpired);
  EXPECT_EQ(seen[3].period, "14:05:09 - 14:06:11");
  EXPECT_EQ((std::vector<int>{seen[0].background, seen[1].background, seen[2].background, seen[3].background}),
            (std::vector<int>{kBlue, kNoBackground, kBlue, kNoBackground}));
  EXPECT_FALSE(ui::Application->Terminated());
  Run(kSecond);
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:06:12");
}

}  // namespace
}  // namespace tables_test
