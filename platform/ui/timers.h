#pragma once
// Timers, and the schedulers that deliver their ticks: GLib timeouts in the
// program, a virtual scheduler (virtualscheduler.h) in tests.

#include <cstdint>
#include <functional>

#include "platform/ui/classes.h"

namespace ui {

// Delivers repeating ticks. Start makes a fresh interval from now; after Stop
// the tick of that id is never called again, not even one already due.
class TScheduler {
 public:
  using TimerId = std::uint64_t;
  virtual ~TScheduler() = default;
  virtual TimerId Start(int intervalMs, std::function<void()> tick) = 0;
  virtual void Stop(TimerId id) = 0;
};

// The scheduler in force: GLib's main loop unless a test installed another.
TScheduler& CurrentScheduler();
// Installs a scheduler (nullptr puts GLib's back); the caller keeps ownership.
// Timers that are running keep the scheduler that started them.
void SetScheduler(TScheduler* scheduler);

class TTimer : public TComponent {
 public:
  UI_CLASS_NAME(TTimer)
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  // Switching a stopped timer on starts a fresh interval; setting the value
  // the timer already has changes nothing; a timer switched off delivers no
  // further tick.
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(const bool& value);
  Prop<TTimer, bool, &TTimer::GetEnabled, &TTimer::SetEnabled> Enabled{this};

  // Milliseconds between ticks (1000 by default); a change restarts a running timer.
  int GetInterval() const { return interval_; }
  void SetInterval(const int& value);
  Prop<TTimer, int, &TTimer::GetInterval, &TTimer::SetInterval> Interval{this};

  TNotifyEvent OnTimer;

  void Loaded() override;

 private:
  void Restart();
  void Halt();
  void Tick();
  bool enabled_ = true;
  int interval_ = 1000;
  TScheduler* scheduler_ = nullptr;
  TScheduler::TimerId id_ = 0;
};

}  // namespace ui
