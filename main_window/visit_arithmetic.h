#pragma once
// The small arithmetic of a table's visit: its whole milliseconds and minutes
// from two date-and-time values, the duration text "hh:nn:ss" whose hours are
// not cut at 24 (the time total and the time left), and the money sums.
// Money is worked out in extended precision and rounded to a double once, so
// its text carries no binary noise (30 × 0.7 + 10 reads 31).

#include <cstdint>
#include <string>

#include "platform/rtl/sysutils.h"

namespace visit {

inline constexpr std::int64_t kMsPerMinute = 60000;

// The whole milliseconds between two date-and-time values: their difference,
// worked out in extended precision, in magnitude, rounded to the millisecond.
// The date counts: 23:50 of one day to 00:10 of the next is 20 minutes.
std::int64_t ElapsedMilliseconds(rtl::TDateTime from, rtl::TDateTime to);

// The whole minutes of a visit begun at start and measured at now: the whole
// milliseconds between them cut to whole minutes. Readings exactly k minutes
// apart give k, one millisecond short k - 1.
std::int64_t VisitMinutes(rtl::TDateTime start, rtl::TDateTime now);

// The duration text of whole seconds (0 or more): the hours in two digits or
// more, then ":", the minutes and ":", the seconds in two digits each. The
// hours are not cut at 24: 90000 seconds read "25:00:00".
std::string DurationText(std::int64_t seconds);

// Reads a duration text of the form DurationText writes (hours in one to 15
// digits, minutes and seconds in two digits each, below 60) back into whole
// seconds. Anything else raises rtl::EConvertError ("Invalid Time format").
std::int64_t DurationSeconds(const std::string& text);

// The time total after a visit of minutes: the total's duration text read back,
// the minutes added, written again; the hours are not cut at 24 ("23:30:00"
// and 45 minutes give "24:15:00").
std::string AddToTimeTotal(const std::string& total, std::int64_t minutes);

// The duration text of the time left of prepaidMinutes after elapsedMs of a
// visit: their difference in magnitude, cut to whole seconds (half a second
// left reads "00:00:00").
std::string RemainingText(std::int64_t prepaidMinutes, std::int64_t elapsedMs);

// The charge written when a table is occupied: the first-tariff charge plus
// minutes times the cost of one minute, the product rounded to a double and
// so is the sum.
double OpeningCharge(double firstTariff, std::int64_t minutes, double costPerMinute);

// The money of a finished visit: minutes times the cost of one minute plus the
// charge already shown, worked out in extended precision and rounded to a
// double.
double VisitMoney(long double minutes, double costPerMinute, long double charge);

// The money total after a visit: the old total plus the visit's money, added
// in extended precision and rounded to a double.
double MoneyTotal(long double total, long double visitMoney);

}  // namespace visit
