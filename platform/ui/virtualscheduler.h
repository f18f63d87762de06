#pragma once
// A scheduler for tests: time stands still until Advance moves the clock, and
// the ticks that fall due meanwhile run in time order, each with the clock set
// to its own due time, through the same dispatcher as in the program.

#include <cstdint>
#include <functional>
#include <map>

#include "platform/rtl/clock.h"
#include "platform/ui/timers.h"

namespace ui {

class TVirtualScheduler : public TScheduler {
 public:
  // Uses clock as the time; installs clock as the program's clock and itself as
  // the scheduler while it lives.
  explicit TVirtualScheduler(rtl::ManualClock& clock);
  ~TVirtualScheduler() override;

  TimerId Start(int intervalMs, std::function<void()> tick) override;
  void Stop(TimerId id) override;

  // Moves the clock by ms, running every tick due up to the new time.
  void Advance(std::int64_t ms);
  // The number of running timers.
  int Running() const { return static_cast<int>(timers_.size()); }
  rtl::ManualClock& Clock() { return clock_; }

 private:
  struct Entry {
    std::int64_t due;
    int interval;
    std::function<void()> tick;
  };
  rtl::ManualClock& clock_;
  std::map<TimerId, Entry> timers_;
  TimerId next_ = 1;
};

}  // namespace ui
