#include "platform/ui/timers.h"

#include <glib.h>

#include <map>

#include "platform/ui/dispatch.h"

namespace ui {
namespace {

// Ticks from GLib's main loop, so they run in every loop, nested ones included.
class GLibScheduler : public TScheduler {
 public:
  TimerId Start(int intervalMs, std::function<void()> tick) override {
    const TimerId id = next_++;
    auto* entry = new Entry{this, id, std::move(tick)};
    entry->source = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(intervalMs), &Fire,
                                       entry, &Free);
    entries_[id] = entry;
    return id;
  }
  void Stop(TimerId id) override {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry* entry = it->second;
    entries_.erase(it);
    entry->stopped = true;
    g_source_remove(entry->source);  // frees entry
  }

 private:
  struct Entry {
    GLibScheduler* owner;
    TimerId id;
    std::function<void()> tick;
    guint source = 0;
    bool stopped = false;
  };
  static gboolean Fire(gpointer data) {
    auto* entry = static_cast<Entry*>(data);
    if (entry->stopped) return FALSE;
    // The tick may stop this timer (and so free entry); keep the callable alive.
    std::function<void()> tick = entry->tick;
    tick();
    return TRUE;  // a stopped timer's source is already removed
  }
  static void Free(gpointer data) { delete static_cast<Entry*>(data); }

  std::map<TimerId, Entry*> entries_;
  TimerId next_ = 1;
};

TScheduler* installed = nullptr;

}  // namespace

TScheduler& CurrentScheduler() {
  static GLibScheduler glib;
  return installed ? *installed : glib;
}

void SetScheduler(TScheduler* scheduler) { installed = scheduler; }

// A timer made by code runs at once (it is enabled by default); one made by
// a stored layout starts once the layout has been read.
TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (!(AOwner && AOwner->Loading())) Restart();
}

TTimer::~TTimer() { Halt(); }

void TTimer::SetEnabled(const bool& value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (value)
    Restart();
  else
    Halt();
}

void TTimer::SetInterval(const int& value) {
  if (interval_ == value) return;
  interval_ = value;
  if (id_ != 0) Restart();
}

void TTimer::Loaded() {
  if (enabled_ && id_ == 0) Restart();
}

void TTimer::Restart() {
  Halt();
  if (!enabled_ || interval_ <= 0 || Loading()) return;
  scheduler_ = &CurrentScheduler();
  id_ = scheduler_->Start(interval_, [this] { Tick(); });
}

void TTimer::Halt() {
  if (id_ == 0) return;
  scheduler_->Stop(id_);
  id_ = 0;
  scheduler_ = nullptr;
}

void TTimer::Tick() {
  if (!enabled_) return;
  Dispatch([this] {
    if (OnTimer) OnTimer(this);
  });
}

}  // namespace ui
