#pragma once
// Dates, times and numbers, and their fixed text forms. No locale is consulted:
// the separators and patterns are the same on every machine for the whole run.

#include <cfloat>
#include <cstdint>
#include <string>

namespace rtl {

static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended type");

// A number of days since 30 December 1899, local time; the fraction is the
// time of day (0.5 is noon).
using TDateTime = double;

// The day number of 1 January 1970, the clock's epoch.
inline constexpr int kUnixDateDelta = 25569;

// Clock readings (through CurrentClock()).
TDateTime Time();  // the current time of day, to the millisecond
TDateTime Date();  // today's day number, fraction 0
TDateTime Now();   // today's day number plus the time of day, rounded to a double

// (h*3600000 + m*60000 + s*1000 + ms) / 86400000 in extended precision, rounded to a double.
TDateTime EncodeTime(unsigned hour, unsigned minute, unsigned second, unsigned msec);
// The day number of a Gregorian date.
TDateTime EncodeDate(int year, int month, int day);

// Whole minutes between two values: (|a - b| + eps) * 1440 cut toward zero.
std::int64_t MinutesBetween(TDateTime a, TDateTime b);

struct TimeParts {
  std::uint16_t hour, minute, second, msec;
};
// The time of day of a value, rounded to the millisecond; days and sign dropped.
TimeParts DecodeTime(TDateTime value);

std::string TimeToStr(TDateTime value);      // hh:nn:ss
std::string DateToStr(TDateTime value);      // d-m-yy
std::string DateTimeToStr(TDateTime value);  // date, then " " and time unless 00:00:00
// Reads hh:nn:ss (and the other forms the reading accepts); EConvertError on failure.
TDateTime StrToTime(const std::string& text);

std::string IntToStr(std::int32_t value);
std::string IntToStr(std::int64_t value);
// A signed 32-bit whole number; decimal, or $/x/X/0x hex, % binary, & octal.
std::int32_t StrToInt(const std::string& text);

// The general number text, 15 significant digits, of a value held as a double.
std::string FloatToStr(double value);
// The general number text of a value carried in extended precision (17 digits
// rounded, then cut to 15).
std::string FloatToStrExtended(long double value);
// Reads a number text in extended precision; EConvertError on failure.
long double StrToFloat(const std::string& text);

}  // namespace rtl
