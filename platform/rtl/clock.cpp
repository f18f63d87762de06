/*
 * Implements the clocks. The system clock reads CLOCK_REALTIME in whole milliseconds and adds a
 * local offset taken once at construction. CurrentClock returns an installed test clock when one
 * is set, and otherwise a process-wide SystemClock built on first use.
 */
#include "platform/rtl/clock.h"

#include <ctime>
#include <sys/time.h>

#include "platform/rtl/civil.h"

namespace rtl {
namespace {

std::int64_t UtcMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  // Nanoseconds are truncated: 999999999 ns adds 999 ms.
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Clock* installed = nullptr;

}  // namespace

SystemClock::SystemClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC, so an offset of +3 hours stores 10800000.
  offsetMs_ = static_cast<std::int64_t>(local.tm_gmtoff) * 1000;
}

std::int64_t SystemClock::LocalMilliseconds() const { return UtcMilliseconds() + offsetMs_; }

std::int64_t LocalMillisecondsOf(int year, int month, int day, int hour, int minute, int second,
                                 int msec) {
  const std::int64_t days =
      detail::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  return ((days * 24 + hour) * 60 + minute) * 60000 + static_cast<std::int64_t>(second) * 1000 + msec;
}

void ManualClock::Set(int year, int month, int day, int hour, int minute, int second, int msec) {
  ms_ = LocalMillisecondsOf(year, month, day, hour, minute, second, msec);
}

Clock& CurrentClock() {
  static SystemClock system;
  return installed ? *installed : system;
}

void SetClock(Clock* clock) { installed = clock; }

}  // namespace rtl
