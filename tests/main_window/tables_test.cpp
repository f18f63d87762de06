// The six table panels: how they stand and look at start, the Tab key's way
// through them, occupying and releasing a table with the money and time of
// each visit and the window's totals, and the independence of the tables.

#include <gdk/gdkkeysyms.h>

#include <string>
#include <vector>

#include "tests/main_window/tables_fixture.h"

namespace tables_test {
namespace {

using ui::TRect;

TEST_F(Tables, AtStartEveryPanelIsFreeAndQuiet) {
  for (Table& tb : tables_) {
    SCOPED_TRACE("table " + std::to_string(tb.n));
    EXPECT_EQ(Shown(tb.tbl), "СТОЛ " + std::to_string(tb.n));
    EXPECT_EQ(t::ShownTextColor(tb.tbl), kGreen);
    EXPECT_EQ(tb.tbl->Color(), ui::clNone);
    EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
    EXPECT_EQ(Shown(tb.btn), "ЗАНЯТЬ");
    EXPECT_EQ(tb.btn->Glyph.ResourceName(), "table_button");
    EXPECT_EQ(tb.btn->Glyph.Width(), 24);
    EXPECT_EQ(tb.btn->Glyph.Height(), 24);
    EXPECT_EQ(Shown(tb.minutesLabel), "Минуты");
    EXPECT_EQ(Shown(tb.periodLabel), "Период");
    EXPECT_EQ(tb.edmin->Value(), 0);
    EXPECT_EQ(Shown(tb.edmin), "0");
    EXPECT_EQ(tb.edmin->Color(), ui::clWindow);
    EXPECT_EQ(t::ShownBackground(tb.edmin), themeField_);
    EXPECT_EQ(tb.edmin->MinValue(), 0);
    EXPECT_EQ(tb.edmin->MaxValue(), 999999);
    EXPECT_EQ(tb.edmin->Increment(), 1);
    EXPECT_EQ(Shown(tb.edPeriod), "");
    EXPECT_TRUE(tb.edPeriod->ReadOnly());
    EXPECT_EQ(Shown(tb.lbStatus), "");
    EXPECT_EQ(Shown(tb.itog), "Итог");
    EXPECT_EQ(Shown(tb.vremya), "Время");
    EXPECT_EQ(Shown(tb.dengi), "Деньги (руб)");
    for (ui::TEdit* result : {tb.edmRez, tb.eddRez}) {
      EXPECT_EQ(Shown(result), "0");
      EXPECT_EQ(result->Color(), ui::clForm);
      EXPECT_EQ(t::ShownTextColor(result), kBlue);
      EXPECT_EQ(result->Alignment(), ui::taCenter);
      EXPECT_TRUE(result->ReadOnly());
      EXPECT_FALSE(result->CanFocus());
    }
    EXPECT_FALSE(tb.edPeriod->CanFocus());
    EXPECT_FALSE(tb.T->Enabled());
    EXPECT_EQ(tb.T->Interval(), 1000);
    EXPECT_FALSE(tb.Tend->Enabled());
    EXPECT_EQ(tb.Tend->Interval(), 500);
    EXPECT_EQ(*tb.Start, 0.0);
  }
  EXPECT_EQ(scheduler_.Running(), 0);
}

TEST_F(Tables, MembersHaveTheirOwnFonts) {
  for (Table& tb : tables_) {
    SCOPED_TRACE("table " + std::to_string(tb.n));
    const struct {
      ui::TControl* control;
      int px;
    } cases[] = {{tb.tbl, 16},      {tb.btn, 13},    {tb.minutesLabel, 13}, {tb.periodLabel, 13},
                 {tb.edmin, 12},    {tb.edPeriod, 12}, {tb.lbStatus, 11},   {tb.itog, 11},
                 {tb.vremya, 11},   {tb.dengi, 11},  {tb.edmRez, 16},       {tb.eddRez, 16}};
    for (const auto& c : cases) {
      EXPECT_EQ(t::ShownFont(c.control).PixelSize, c.px) << c.control->GetName();
      EXPECT_TRUE(t::ShownFont(c.control).Bold) << c.control->GetName();
      EXPECT_FALSE(c.control->ParentFont()) << c.control->GetName();
    }
    for (ui::TControl* group : {static_cast<ui::TControl*>(tb.itog), static_cast<ui::TControl*>(tb.vremya),
                                static_cast<ui::TControl*>(tb.dengi)}) {
      EXPECT_EQ(t::ShownTextColor(group), kBlue) << group->GetName();
    }
    EXPECT_EQ(tb.tbl->Alignment(), ui::taCenter);
    EXPECT_EQ(tb.edPeriod->Alignment(), ui::taCenter);
    EXPECT_EQ(tb.lbStatus->Alignment(), ui::taLeftJustify);
  }
}

// Every panel and member stands where the stored layout puts it: the middle
// panels one pixel wider, the upper row two pixels lower.
TEST_F(Tables, PanelsAndMembersStandAtTheirStoredPixels) {
  EXPECT_EQ(t::Allocation(Form1->Panel4), (TRect{1, 1, 810, 187}));
  EXPECT_EQ(t::Allocation(Form1->Panel3), (TRect{1, 188, 810, 189}));
  struct Place {
    int n, left, width, height;
  };
  const Place places[] = {{1, 1, 269, 185},   {2, 270, 270, 185}, {3, 540, 269, 185},
                          {4, 1, 269, 187},   {5, 270, 270, 187}, {6, 540, 269, 187}};
  for (const Place& p : places) {
    const Table& tb = Station(p.n);
    SCOPED_TRACE("table " + std::to_string(p.n));
    const int w = p.width - 2;         // the panel's inner width
    const int itogTop = p.height - 73;  // docked at the bottom, 72 high
    EXPECT_EQ(tb.panel->GetParent(), p.n <= 3 ? Form1->Panel4 : Form1->Panel3);
    const struct {
      ui::TControl* control;
      TRect expected;
    } cases[] = {
        {tb.panel, {p.left, 1, p.width, p.height}},
        {tb.tbl, {1, 1, w, 20}},
        {tb.btn, {1, 21, w, 30}},
        {tb.minutesLabel, {17, 55, 74, 17}},
        {tb.periodLabel, {110, 55, 142, 17}},
        {tb.edmin, {17, 76, 74, 25}},
        {tb.edPeriod, {110, 76, 142, 25}},
        {tb.lbStatus, {17, 101, 235, 14}},
        {tb.itog, {1, itogTop, w, 72}},
        {tb.vremya, {0, 0, 123, 57}},
        {tb.dengi, {123, 0, w - 127, 57}},
        {tb.edmRez, {0, 13, 119, 29}},
        {tb.eddRez, {0, 13, w - 131, 29}},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(t::Allocation(c.control), c.expected) << c.control->GetName();
      EXPECT_EQ(c.control->BoundsRect(), c.expected) << c.control->GetName();
    }
  }
}

TEST_F(Tables, TabReachesTheTablesInTheOrder465132) {
  Form1->cbxOkrugl->SetFocus();
  t::PumpEvents();
  ASSERT_EQ(t::FocusedControl(Form1), Form1->cbxOkrugl);
  std::vector<ui::TControl*> expected;
  for (int n : {4, 6, 5, 1, 3, 2}) {
    expected.push_back(Station(n).btn);
    expected.push_back(Station(n).edmin);
  }
  std::vector<ui::TControl*> order;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    t::SendKey(Form1, GDK_Tab);
    order.push_back(t::FocusedControl(Form1));
  }
  auto names = [](const std::vector<ui::TControl*>& v) {
    std::string s;
    for (ui::TControl* c : v) s += (c ? c->GetName() : std::string("(none)")) + " ";
    return s;
  };
  EXPECT_EQ(names(order), names(expected));
  // The stored tab orders: table 1 orders its members otherwise.
  EXPECT_EQ(Form1->Panel3->TabOrder(), 0);
  EXPECT_EQ(Form1->Panel4->TabOrder(), 1);
  EXPECT_EQ(Station(1).itog->TabOrder(), 1);
  EXPECT_EQ(Station(1).edmin->TabOrder(), 2);
  EXPECT_EQ(Station(2).edmin->TabOrder(), 1);
  EXPECT_EQ(Station(2).itog->TabOrder(), 3);
}

// The worked example: occupied at 14:05:09 with a charge of 10 and 1.5 a
// minute, released after the tick of 14:12:40.
class WorkedExample : public Tables, public ::testing::WithParamInterface<bool> {};

TEST_P(WorkedExample, OccupyThenReleaseAfterSevenMinutes) {
  const bool rounding = GetParam();
  Settings(10, 1.5, rounding);
  Table& tb = Station(1);
  Press(tb);
  EXPECT_EQ(Shown(tb.eddRez), "10");
  EXPECT_EQ(Shown(tb.edmRez), "0");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:05:09");
  EXPECT_EQ(Shown(tb.btn), "ОСВОБОДИТЬ");
  EXPECT_EQ(t::ShownTextColor(tb.tbl), kRed);
  EXPECT_TRUE(tb.T->Enabled());
  EXPECT_NE(*tb.Start, 0.0);
  ExpectQuiet(tb);  // the occupy leaves the status, pre-paid minutes and blink alone
  EXPECT_EQ(Shown(tb.edmin), "0");

  Run(7 * kMinute + 31 * kSecond);  // the tick of 14:12:40
  EXPECT_EQ(Shown(tb.edmRez), "7");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:12:40");
  Run(700);
  Press(tb);
  EXPECT_EQ(Shown(tb.edmRez), rounding ? "8" : "7");
  EXPECT_EQ(Shown(tb.eddRez), rounding ? "22" : "20.5");
  EXPECT_EQ(Total(), rounding ? "22" : "20.5");
  EXPECT_EQ(TimeTotal(), rounding ? "00:08:00" : "00:07:00");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:12:40");
  EXPECT_EQ(Shown(tb.btn), "ЗАНЯТЬ");
  EXPECT_EQ(t::ShownTextColor(tb.tbl), kGreen);
  EXPECT_FALSE(tb.T->Enabled());
  EXPECT_EQ(*tb.Start, 0.0);
  ExpectQuiet(tb);

  // The finished visit stays on the panel while the table is free ...
  Run(10 * kSecond);
  EXPECT_EQ(Shown(tb.edmRez), rounding ? "8" : "7");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:12:40");
  // ... until the next occupy replaces it, with the charge back in the money field.
  Press(tb);
  EXPECT_EQ(Shown(tb.edPeriod), "14:12:50 - 14:12:50");
  EXPECT_EQ(Shown(tb.edmRez), "0");
  EXPECT_EQ(Shown(tb.eddRez), "10");
  EXPECT_EQ(Total(), rounding ? "22" : "20.5");
}

TEST_P(WorkedExample, ReleaseBeforeTheFirstTick) {
  const bool rounding = GetParam();
  Settings(10, 1.5, rounding);
  Table& tb = Station(4);
  Press(tb);
  Run(999);
  Press(tb);
  EXPECT_EQ(Shown(tb.edmRez), rounding ? "1" : "0");
  EXPECT_EQ(Shown(tb.eddRez), rounding ? "11.5" : "10");
  EXPECT_EQ(Total(), rounding ? "11.5" : "10");
  EXPECT_EQ(TimeTotal(), rounding ? "00:01:00" : "00:00:00");
  EXPECT_EQ(Shown(tb.edPeriod), "14:05:09 - 14:05:09");  // as the occupy wrote it
}

INSTANTIATE_TEST_SUITE_P(Rounding, WorkedExample, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rounded" : "NotRounded"; });

TEST_F(Tables, RoundingAddsAMinuteAlsoToAWholeMinuteVisit) {
  Settings(10, 1.5, true);
  Table& tb = Station(2);
  Press(tb);
  Run(5 * kMinute);  // the tick at exactly five minutes
  EXPECT_EQ(Shown(tb.edmRez), "5");
  Press(tb);
  EXPECT_EQ(Shown(tb.edmRez), "6");
  EXPECT_EQ(Shown(tb.eddRez), "19");
  EXPECT_EQ(TimeTotal(), "00:06:00");
}

// The charge stays the one shown since the occupy; the cost of one minute
// is the one at the release, for all minutes.
TEST_F(Tables, SettingsChangedDuringAVisit) {
  Settings(10, 1.5, false);
  Table& tb = Station(3);
  Press(tb);
  Run(kMinute);
  Form1->FirstTarif->Value = 50;
  Form1->Stoimost1Min->Value = 2;
  Run(2 * kMinute + 500);
  Press(tb);
  EXPECT_EQ(Shown(tb.eddRez), "16");
  EXPECT_EQ(Total(), "16");
  Press(tb);
  EXPECT_EQ(Shown(tb.eddRez), "50");
}

TEST_F(Tables, TwoVisitsSumTheirMoneyAndMinutes) {
  Settings(10, 1.5, false);
  Press(Station(1));
  Run(7 * kMinute + 500);
  Press(Station(1));
  Form1->cbxOkrugl->Checked = true;
  Press(Station(6));
  Run(7 * kMinute + 500);
  Press(Station(6));
  EXPECT_EQ(Shown(Station(1).eddRez), "20.5");
  EXPECT_EQ(Shown(Station(6).eddRez), "22");
  EXPECT_EQ(Total(), "42.5");
  EXPECT_EQ(TimeTotal(), "00:15:00");
}

// Money is worked in extended precision and rounded to a double once: no
// binary noise reaches the fields.
TEST_F(Tables, MoneyWithoutBinaryNoise) {
  struct Case {
    double firstTariff, cost;
    int minutes;
    const char* opening;
    const char* money;
  };
  const Case cases[] = {
      {10, 0.7, 30, "10", "31"},
      {0, 0.15, 100, "0", "15"},
      {0.15, 0.15, 100, "0.15", "15.15"},
      {0.1, 0.2, 1, "0.1", "0.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    Settings(c.firstTariff, c.cost, false);
    Table& tb = Station(5);
    Press(tb);
    EXPECT_EQ(Shown(tb.eddRez), c.opening);
    Run(c.minutes * kMinute + 500);
    Press(tb);
    EXPECT_EQ(Shown(tb.edmRez), std::to_string(c.minutes));
    EXPECT_EQ(Shown(tb.eddRez), c.money);
  }
  EXPECT_EQ(Total(), "61.45");
}

class MidnightVisit : public Tables, public ::testing::WithParamInterface<bool> {};

// Start holds the date: a visit from 23:50 to 00:10 is charged its 20 minutes.
TEST_P(MidnightVisit, IsChargedItsMinutes) {
  const bool rounding = GetParam();
  clock_.Set(2010, 3, 5, 23, 50, 0);
  Settings(0, 1, rounding);
  Table& tb = Station(2);
  Press(tb);
  Run(20 * kMinute + 500);
  EXPECT_EQ(Shown(tb.edmRez), "20");
  EXPECT_EQ(Shown(tb.edPeriod), "23:50:00 - 00:10:00");
  Press(tb);
  EXPECT_EQ(Shown(tb.edmRez), rounding ? "21" : "20");
  EXPECT_EQ(Shown(tb.eddRez), rounding ? "21" : "20");
  EXPECT_EQ(TimeTotal(), rounding ? "00:21:00" : "00:20:00");
}

INSTANTIATE_TEST_SUITE_P(Rounding, MidnightVisit, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Rounded" : "NotRounded"; });

// A visit longer than a day counts all its minutes, and the time total goes
// on past 24 hours.
TEST_F(Tables, LongVisitsAndATimeTotalPastADay) {
  Settings(10, 0.5, false);
  clock_.Set(2010, 3, 5, 14, 0, 0);
  Press(Station(1));
  Run(25 * kHour + 500);
  EXPECT_EQ(Shown(Station(1).edmRez), "1500");
  EXPECT_EQ(Shown(Station(1).edPeriod), "14:00:00 - 15:00:00");
  Press(Station(1));
  EXPECT_EQ(Shown(Station(1).eddRez), "760");
  EXPECT_EQ(TimeTotal(), "25:00:00");
  Press(Station(3));
  Run(5 * kHour + 500);
  Press(Station(3));
  EXPECT_EQ(TimeTotal(), "30:00:00");
  EXPECT_EQ(Total(), "920");
}

TEST_F(Tables, TheTimeTotalReadsItsOwnTextBack) {
  Form1->edRezultatM->Text = "23:30:00";
  Settings(0, 0, false);
  Press(Station(6));
  Run(45 * kMinute + 500);
  Press(Station(6));
  EXPECT_EQ(TimeTotal(), "24:15:00");
}

// A run on one table changes nothing on the others.
TEST_F(Tables, TheSixTablesAreIndependent) {
  Settings(10, 1.5, false);
  for (Table& tb : tables_) {
    SCOPED_TRACE("table " + std::to_string(tb.n));
    std::vector<Look> before;
    for (const Table& other : tables_) before.push_back(LookOf(other));
    EnterPrepaid(tb, 1);
    Press(tb);
    Run(kMinute + 600);  // in alert, the title blue
    EXPECT_EQ(Shown(tb.lbStatus), kExpired);
    EXPECT_EQ(t::ShownBackground(tb.tbl), kBlue);
    EXPECT_EQ(Shown(tb.edmRez), "1");
    Press(tb);
    EXPECT_EQ(Shown(tb.eddRez), "11.5");
    ExpectQuiet(tb);
    for (std::size_t i = 0; i < tables_.size(); ++i) {
      if (tables_[i].n != tb.n) {
        EXPECT_EQ(LookOf(tables_[i]), before[i]) << "table " << tables_[i].n;
      }
    }
    EXPECT_EQ(tb.changes, 1);
  }
  EXPECT_EQ(Total(), "69");
  EXPECT_EQ(TimeTotal(), "00:06:00");
}

}  // namespace
}  // namespace tables_test
