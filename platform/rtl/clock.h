#pragma once
// The one source of the current time. Every reading of the time in the program
// goes through CurrentClock(): the system clock in the program, a clock that the
// test sets and advances in tests.

#include <cstdint>

namespace rtl {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local time as milliseconds since 1970-01-01 00:00:00.000 local time.
  virtual std::int64_t LocalMilliseconds() const = 0;
};

// Universal time plus the local offset (daylight saving included) that held when
// the clock was made; the offset is never read again.
class SystemClock : public Clock {
 public:
  SystemClock();
  std::int64_t LocalMilliseconds() const override;
  std::int64_t OffsetMilliseconds() const { return offsetMs_; }

 private:
  std::int64_t offsetMs_;
};

// A clock that stands still until it is set or advanced.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t localMs = 0) : ms_(localMs) {}
  std::int64_t LocalMilliseconds() const override { return ms_; }
  void Set(std::int64_t localMs) { ms_ = localMs; }
  void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);
  void Advance(std::int64_t ms) { ms_ += ms; }

 private:
  std::int64_t ms_;
};

// Milliseconds since 1970-01-01 of a civil date and time (proleptic Gregorian).
std::int64_t LocalMillisecondsOf(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0, int msec = 0);

// The clock in force; the process's SystemClock unless a test installed another.
Clock& CurrentClock();
// Installs a clock (nullptr puts the system clock back). The caller keeps ownership.
void SetClock(Clock* clock);

}  // namespace rtl
