/*
 * Keeps timers in a map keyed by ids that increase from 1, each with its next due time and
 * interval. Start puts the first tick one interval after the manual clock's current time, and
 * Advance walks the clock forward from tick to tick.
 */
#include "platform/ui/virtualscheduler.h"

#include <limits>

namespace ui {

TVirtualScheduler::TVirtualScheduler(rtl::ManualClock& clock) : clock_(clock) {
  rtl::SetClock(&clock_);
  SetScheduler(this);
}

TVirtualScheduler::~TVirtualScheduler() {
  SetScheduler(nullptr);
  rtl::SetClock(nullptr);
}

TScheduler::TimerId TVirtualScheduler::Start(int intervalMs, std::function<void()> tick) {
  const TimerId id = next_++;
  timers_[id] = Entry{clock_.LocalMilliseconds() + intervalMs, intervalMs, std::move(tick)};
  return id;
}

void TVirtualScheduler::Stop(TimerId id) { timers_.erase(id); }

void TVirtualScheduler::Advance(std::int64_t ms) {
  const std::int64_t target = clock_.LocalMilliseconds() + ms;
  for (;;) {
    // The earliest due tick; among equal times, the timer started first.
    TimerId next = 0;
    std::int64_t due = std::numeric_limits<std::int64_t>::max();
    for (auto& [id, e] : timers_)
      if (e.due < due) {
        due = e.due;
        next = id;
      }
    // Ids start at 1, so a next of 0 means no timer is running.
    if (next == 0 || due > target) break;
    clock_.Set(due);
    Entry& e = timers_[next];
    // For a timer of interval 100 started at 0, Advance(350) runs ticks at 100, 200 and 300, and
    // the clock is then left at 350.
    e.due += e.interval;
    std::function<void()> tick = e.tick;  // the tick may stop its own timer
    tick();
  }
  clock_.Set(target);
}

}  // namespace ui
