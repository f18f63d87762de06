/*
 * Gives each test a freshly created Form1 driven by a manual clock and a virtual scheduler. SetUp
 * zeroes the shared start values, shows the form and looks up each table's widgets by name into a
 * Table. It then wraps every pre-paid minutes field's change handler so its runs are counted.
 * Tests act through Press, EnterPrepaid, Settings and Run, and read back through Shown, LookOf and
 * ExpectQuiet. TearDown deletes the form and checks that every scripted box was used and no halt
 * was asked for.
 */
#pragma once
// The main window with its six tables under a virtual clock and scheduler:
// each table's members found by their stored names, the operator's actions
// on them through the toolkit, and what the panel shows read back from the
// widgets.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "main_window/fmmain.h"
#include "platform/rtl/clock.h"
#include "platform/ui/dispatch.h"
#include "platform/ui/testing.h"
#include "platform/ui/virtualscheduler.h"
#include "tests/support/testutil.h"

namespace tables_test {

namespace t = ui::testing;

// RGB values as ShownTextColor and ShownBackground report them; kNoBackground is what the tests
// expect from ShownBackground when no background is drawn.
inline constexpr int kGreen = 0x008000, kRed = 0xFF0000, kBlue = 0x0000FF, kNoBackground = -1;
// Prefix of the status text, followed by the time left as hh:mm:ss.
inline const std::string kRemaining = "Осталось: ";
// Status text once the pre-paid minutes are used up.
inline const std::string kExpired = "Время истекло!!!!";

// One table's members as the stored layout names them.
struct Table {
  // Table number from 1 to 6; it builds the numbered names and indexes tables_ through Station.
  int n;
  ui::TPanel* panel;
  ui::TLabel* tbl;
  ui::TBitBtn* btn;
  ui::TLabel* minutesLabel;
  ui::TSpinEdit* edmin;
  ui::TLabel* periodLabel;
  ui::TEdit* edPeriod;
  ui::TLabel* lbStatus;
  ui::TGroupBox* itog;
  ui::TGroupBox* vremya;
  ui::TEdit* edmRez;
  ui::TGroupBox* dengi;
  ui::TEdit* eddRez;
  // One-second tick timer whose Enabled state counts as "occupied" in Look.
  ui::TTimer* T;
  // 500 ms blink timer whose Enabled state counts as "alert" in Look.
  ui::TTimer* Tend;
  // Points at the form's global Start_n, which is 0 while the table is free.
  double* Start;
  int changes = 0;  // runs of the pre-paid minutes' change handler
};

// The names of the unnumbered members, by table.
struct TableNames {
  const char* panel;
  const char* minutesLabel;
  const char* periodLabel;
  const char* itog;
  const char* vremya;
  const char* dengi;
};
// Indexed by table number less one; these names do not follow the table number, e.g. table 4's
// panel is Panel6.
inline const TableNames kNames[6] = {
    {"Panel5", "Label11", "Label10", "GroupBox1", "GroupBox2", "GroupBox3"},
    {"Panel9", "Label12", "Label13", "GroupBox5", "GroupBox6", "GroupBox7"},
    {"Panel7", "Label14", "Label15", "GroupBox8", "GroupBox9", "GroupBox10"},
    {"Panel6", "Label16", "Label21", "GroupBox11", "GroupBox12", "GroupBox13"},
    {"Panel10", "Label18", "Label19", "GroupBox14", "GroupBox15", "GroupBox16"},
    {"Panel8", "Label20", "Label17", "GroupBox17", "GroupBox18", "GroupBox19"},
};

template <class C>
C* Named(const std::string& name) {
  // A missing name or a wrong type gives null, and EXPECT_NE lets the test go on, so a null member
  // can still be stored.
  C* c = dynamic_cast<C*>(Form1->FindComponent(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

// What one table shows, for comparing a table before and after.
struct Look {
  std::string title, button, prepaid, period, status, minutes, money;
  int titleColor, titleBackground, prepaidBackground, statusColor;
  bool occupied, alert;
  double start;
  // Compares every field, so any visible change on another table makes the Looks differ.
  bool operator==(const Look&) const = default;
};

// Lets gtest print both Looks when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << "{" << l.title << "|" << l.button << "|" << l.prepaid << "|" << l.period << "|" << l.status
            << "|" << l.minutes << "|" << l.money << "|" << l.titleColor << "|" << l.titleBackground << "|"
            << l.prepaidBackground << "|" << l.statusColor << "|" << l.occupied << "|" << l.alert << "|"
            << l.start << "}";
}

class Tables : public ::testing::Test {
 protected:
  static constexpr std::int64_t kSecond = 1000, kMinute = 60000, kHour = 3600000;

  void SetUp() override {
    // Records halt codes instead of halting; TearDown expects none.
    ui::SetHaltHandler([this](int code) { halts_.push_back(code); });
    // The Start values are globals shared across tests, so a previous test's visit must not carry
    // over.
    for (double* s : {&Start_1, &Start_2, &Start_3, &Start_4, &Start_5, &Start_6}) *s = 0;
    ui::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    // Processes the show before anything reads shown colours or fonts.
    t::PumpEvents();
    double* const starts[6] = {&Start_1, &Start_2, &Start_3, &Start_4, &Start_5, &Start_6};
    // The wrappers below capture references to these elements, so tables_ must not reallocate
    // afterwards.
    tables_.reserve(6);
    for (int n = 1; n <= 6; ++n) {
      const std::string s = std::to_string(n);
      const TableNames& names = kNames[n - 1];
      tables_.push_back(Table{n,
                              Named<ui::TPanel>(names.panel),
                              Named<ui::TLabel>("tbl_" + s),
                              Named<ui::TBitBtn>("btn_" + s),
                              Named<ui::TLabel>(names.minutesLabel),
                              Named<ui::TSpinEdit>("edmin_" + s),
                              Named<ui::TLabel>(names.periodLabel),
                              Named<ui::TEdit>("edPeriod_" + s),
                              Named<ui::TLabel>("lbStatus_" + s),
                              Named<ui::TGroupBox>(names.itog),
                              Named<ui::TGroupBox>(names.vremya),
                              Named<ui::TEdit>("edmRez_" + s),
                              Named<ui::TGroupBox>(names.dengi),
                              Named<ui::TEdit>("eddRez_" + s),
                              Named<ui::TTimer>("T_" + s),
                              Named<ui::TTimer>("Tend_" + s),
                              starts[n - 1]});
    }
    // Count the runs of each change handler, which stays the stored one.
    for (Table& tb : tables_) {
      // Copied by value so the wrapper still calls the form's own handler after OnChange is
      // replaced.
      ui::TNotifyEvent stored = tb.edmin->OnChange;
      ASSERT_TRUE(static_cast<bool>(stored));
      tb.edmin->OnChange = [&tb, stored](ui::TObject* sender) {
        ++tb.changes;
        stored(sender);
      };
    }
    // The theme's field background, used later as the expected look of a pre-paid field back at
    // clWindow.
    themeField_ = t::ShownBackground(tables_[0].edPeriod);
  }

  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    ui::SetHaltHandler(nullptr);
    // Each box scripted with ScriptNextBox must have been shown.
    EXPECT_EQ(t::PendingBoxScripts(), 0);
    t::ClearBoxScripts();
    EXPECT_TRUE(halts_.empty());
  }

  // at() throws for any n outside 1 to 6.
  Table& Station(int n) { return tables_.at(static_cast<std::size_t>(n - 1)); }

  // The operator's actions.
  void Press(Table& tb) { t::Click(tb.btn); }
  // Goes through the typed text and Enter, so the spin edit applies its own 0 to 999999 limits.
  void EnterPrepaid(Table& tb, int minutes) { t::TypeAndEnter(tb.edmin, std::to_string(minutes)); }
  void Settings(double firstTariff, double costPerMinute, bool rounding) {
    Form1->FirstTarif->Value = firstTariff;
    Form1->Stoimost1Min->Value = costPerMinute;
    Form1->cbxOkrugl->Checked = rounding;
  }
  // Moves the virtual clock on, running the ticks and blinks that fall due.
  void Run(std::int64_t ms) {
    // Due ticks and blinks run in time order, e.g. Run(1500) from a whole second runs blinks at
    // 0.5 s and 1 s plus the tick at 1 s.
    scheduler_.Advance(ms);
    t::PumpEvents();
  }

  // What the widgets show.
  static std::string Shown(ui::TControl* c) { return t::ShownText(c); }
  // Field order must match Look's members.
  Look LookOf(const Table& tb) const {
    return Look{t::ShownText(tb.tbl),      t::ShownText(tb.btn),      t::ShownText(tb.edmin),
                t::ShownText(tb.edPeriod), t::ShownText(tb.lbStatus), t::ShownText(tb.edmRez),
                t::ShownText(tb.eddRez),   t::ShownTextColor(tb.tbl), t::ShownBackground(tb.tbl),
                t::ShownBackground(tb.edmin), t::ShownTextColor(tb.lbStatus), tb.T->Enabled(),
                tb.Tend->Enabled(),        *tb.Start};
  }
  // A free table without pre-paid minutes, status or blink.
  void ExpectQuiet(const Table& tb) const {
    EXPECT_FALSE(tb.Tend->Enabled());
    EXPECT_EQ(tb.tbl->Color(), ui::clNone);
    EXPECT_EQ(t::ShownBackground(tb.tbl), kNoBackground);
    EXPECT_EQ(t::ShownText(tb.lbStatus), "");
  }
  std::string Total() const { return t::ShownText(Form1->edRezultatRub); }
  std::string TimeTotal() const { return t::ShownText(Form1->edRezultatM); }

  testutil::TempDir dir_;
  // Visits start at 14:05:09 local time, which every expected period text assumes.
  rtl::ManualClock clock_{rtl::LocalMillisecondsOf(2010, 3, 5, 14, 5, 9)};
  ui::TVirtualScheduler scheduler_{clock_};
  std::vector<int> halts_;
  std::vector<Table> tables_;
  int themeField_ = 0;
};

}  // namespace tables_test
