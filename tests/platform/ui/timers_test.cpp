// Timers on the virtual scheduler: ticks in time order at their due times, a
// fresh interval when switched on, no tick once switched off, and the same
// value of Enabled leaving the rhythm alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/ui/timers.h"
#include "platform/ui/virtualscheduler.h"

namespace {

// Each test runs its own scheduler on a manual clock that starts at 0. Advance moves the clock and
// fires the ticks that fall due, so all times below are milliseconds from the start.
class Timers : public ::testing::Test {
 protected:
  rtl::ManualClock clock_{0};
  ui::TVirtualScheduler scheduler_{clock_};
  struct Tick {
    std::string timer;
    std::int64_t at;
    bool operator==(const Tick&) const = default;
  };
  std::vector<Tick> ticks_;

  // A running timer that records each tick with the clock's time.
  ui::TTimer* Make(const std::string& name, int interval) {
    auto* t = new ui::TTimer(&owner_);
    t->Name = name;
    t->Interval = interval;
    // Tests that replace OnTimer record clock_ directly instead.
    t->OnTimer = [this, t](ui::TObject*) { ticks_.push_back({t->GetName(), rtl::CurrentClock().LocalMilliseconds()}); };
    return t;
  }
  std::vector<std::int64_t> TimesOf(const std::string& name) const {
    std::vector<std::int64_t> out;
    for (const auto& t : ticks_)
      if (t.timer == name) out.push_back(t.at);
    return out;
  }
  // Declared last, owner_ is destroyed first, before scheduler_ and clock_.
  ui::TComponent owner_{nullptr};
};

// A falls due at 300, 600 and 900, and B at 500 and 1000. The ticks interleave by time, and A's
// next tick at 1200 lies past the advance.
TEST_F(Timers, TicksRunInTimeOrderEachAtItsDueTime) {
  Make("A", 300);
  Make("B", 500);
  scheduler_.Advance(1000);
  const std::vector<Tick> expected{{"A", 300}, {"B", 500}, {"A", 600}, {"A", 900}, {"B", 1000}};
  EXPECT_EQ(ticks_, expected);
  EXPECT_EQ(clock_.LocalMilliseconds(), 1000);
}

// Switched on again at 800, the timer waits a full 1000 from then: nothing through 1799, then the
// tick at 1800.
TEST_F(Timers, SwitchingOnStartsAFreshInterval) {
  ui::TTimer* t = Make("T", 1000);
  scheduler_.Advance(700);
  t->Enabled = false;
  scheduler_.Advance(100);
  t->Enabled = true;  // at 800
  scheduler_.Advance(999);
  EXPECT_TRUE(ticks_.empty());
  scheduler_.Advance(1);
  EXPECT_EQ(TimesOf("T"), (std::vector<std::int64_t>{1800}));
}

// Setting true on a running timer at 600 keeps the due times 1000 and 2000. Switching off twice
// leaves no later tick.
TEST_F(Timers, SettingEnabledToItsValueKeepsTheRhythm) {
  ui::TTimer* t = Make("T", 1000);
  scheduler_.Advance(600);
  t->Enabled = true;
  scheduler_.Advance(1400);
  EXPECT_EQ(TimesOf("T"), (std::vector<std::int64_t>{1000, 2000}));
  t->Enabled = false;
  t->Enabled = false;
  scheduler_.Advance(5000);
  EXPECT_EQ(TimesOf("T"), (std::vector<std::int64_t>{1000, 2000}));
}

// Both are due at each 1000. A runs first and switches B off before B's tick runs.
TEST_F(Timers, ASwitchedOffTimerMissesEvenATickAlreadyDue) {
  ui::TTimer* a = Make("A", 1000);
  ui::TTimer* b = Make("B", 1000);
  // A's tick falls due together with B's and switches B off first.
  a->OnTimer = [&](ui::TObject*) {
    ticks_.push_back({"A", clock_.LocalMilliseconds()});
    b->Enabled = false;
  };
  scheduler_.Advance(3000);
  EXPECT_EQ(TimesOf("A"), (std::vector<std::int64_t>{1000, 2000, 3000}));
  EXPECT_TRUE(TimesOf("B").empty());
}

// Running counts timers still switched on; it drops to 0 after the handler switches the timer off.
TEST_F(Timers, ATimerThatSwitchesItselfOffTicksOnce) {
  ui::TTimer* t = Make("T", 500);
  t->OnTimer = [&](ui::TObject*) {
    ticks_.push_back({"T", clock_.LocalMilliseconds()});
    t->Enabled = false;
  };
  scheduler_.Advance(5000);
  EXPECT_EQ(TimesOf("T"), (std::vector<std::int64_t>{500}));
  EXPECT_EQ(scheduler_.Running(), 0);
}

// The new interval counts from 900, giving ticks at 1400 and 1900 and none at 1000.
TEST_F(Timers, ChangingTheIntervalRestartsARunningTimer) {
  ui::TTimer* t = Make("T", 1000);
  scheduler_.Advance(900);
  t->Interval = 500;  // at 900
  scheduler_.Advance(1100);
  EXPECT_EQ(TimesOf("T"), (std::vector<std::int64_t>{1400, 1900}));
}

// After the delete, Running is 0 and no further tick is recorded.
TEST_F(Timers, AFreedTimerTicksNoMore) {
  ui::TTimer* t = Make("T", 100);
  scheduler_.Advance(100);
  delete t;
  scheduler_.Advance(1000);
  EXPECT_EQ(TimesOf("T"), (std::vector<std::int64_t>{100}));
  EXPECT_EQ(scheduler_.Running(), 0);
}

}  // namespace
