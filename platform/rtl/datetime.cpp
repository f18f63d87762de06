// Clock readings, time arithmetic, and the time and date texts.

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/civil.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {
namespace {

constexpr std::int64_t kMsPerDay = 86400000;
constexpr long double kMsPerDayExt = 86400000.0L;
// The constant added to a magnitude of days before it is turned into minutes:
// 2.2204460493e-16 held in extended precision, a shade above 2^-52.
constexpr long double kMinutesEpsilon = 2.2204460493e-16L;

// Floors instead of truncating: FloorDiv(-1, 86400000) is -1, so a moment before the epoch of the
// millisecond scale falls in the previous day and keeps a non-negative time of day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Divides in extended precision and rounds once: 43200000 ms gives 0.5.
TDateTime TimeOfDayFromMs(std::int64_t msOfDay) {
  return static_cast<double>(static_cast<long double>(msOfDay) / kMsPerDayExt);
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Writes only the last two digits: 123 gives "23".
void AppendTwoDigits(std::string& out, unsigned v) {
  out += static_cast<char>('0' + v / 10 % 10);
  out += static_cast<char>('0' + v % 10);
}

void AppendUnsigned(std::string& out, std::uint64_t v) {
  char buf[24];
  char* p = buf + sizeof buf;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  out.append(p, buf + sizeof buf);
}

// A number of a time text, kept as its digits (leading zeros dropped) so that
// the message shows it whatever its size.
struct TimeNumber {
  // A number missing from the text reads as zero, so "7" parses as 07:00:00.
  std::string digits = "0";
  // Nine digits at most: the value fits in 32 bits.
  bool Small() const { return digits.size() <= 9; }
  unsigned Value() const {
    unsigned v = 0;
    for (const char c : digits) v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
  }
  bool Below(unsigned bound) const { return Small() && Value() < bound; }
};

void AddTwelve(TimeNumber& n) {
  std::string& d = n.digits;
  int carry = 12;
  for (auto it = d.rbegin(); it != d.rend() && carry != 0; ++it) {
    const int sum = (*it - '0') + carry % 10;
    // Adds 12 digit by digit from the right, carrying in decimal: "99" becomes "111", so hours of
    // any length keep an exact text for the error message.
    carry = carry / 10 + sum / 10;
    *it = static_cast<char>('0' + sum % 10);
  }
  if (carry != 0) d.insert(d.begin(), static_cast<char>('0' + carry));
}

[[noreturn]] void InvalidTimeFormat() { throw EConvertError("Invalid Time format"); }

}  // namespace

TDateTime Time() {
  const std::int64_t ms = CurrentClock().LocalMilliseconds();
  return TimeOfDayFromMs(ms - FloorDiv(ms, kMsPerDay) * kMsPerDay);
}

TDateTime Date() {
  const std::int64_t ms = CurrentClock().LocalMilliseconds();
  return static_cast<double>(FloorDiv(ms, kMsPerDay) + kUnixDateDelta);
}

TDateTime Now() {
  // One reading for both parts, so date and time belong to the same moment.
  const std::int64_t ms = CurrentClock().LocalMilliseconds();
  const std::int64_t day = FloorDiv(ms, kMsPerDay);
  const TDateTime time = TimeOfDayFromMs(ms - day * kMsPerDay);
  // The whole day and the fraction are added in extended precision and rounded to a double once.
  return static_cast<double>(static_cast<long double>(day + kUnixDateDelta) +
                             static_cast<long double>(time));
}

// There is no range check here: 25 hours gives a value above 1, and StrToTime checks its numbers
// before calling.
TDateTime EncodeTime(unsigned hour, unsigned minute, unsigned second, unsigned msec) {
  const std::uint64_t ms = std::uint64_t{hour} * 3600000 + std::uint64_t{minute} * 60000 +
                           std::uint64_t{second} * 1000 + msec;
  return static_cast<double>(static_cast<long double>(ms) / kMsPerDayExt);
}

TDateTime EncodeDate(int year, int month, int day) {
  // The bool adds one day to February in leap years: 2000 allows day 29, 1900 does not.
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool valid = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                     day <= kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year));
  if (!valid) {
    throw EConvertError(IntToStr(std::int32_t{year}) + "-" + IntToStr(std::int32_t{month}) + "-" +
                        IntToStr(std::int32_t{day}) + " is not a valid date");
  }
  return static_cast<double>(
      detail::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixDateDelta);
}

std::int64_t MinutesBetween(TDateTime a, TDateTime b) {
  double d = static_cast<double>(static_cast<long double>(a) - static_cast<long double>(b));
  // When a is above 0 and b below it, half a day comes off the signed difference before its
  // magnitude is taken; when a is below -1 and b above -1, half a day is added. For a = 1 and b =
  // -0.5, the difference 1.5 becomes 1.0, which gives 1440 minutes.
  if (a > 0 && b < 0) {
    d = static_cast<double>(static_cast<long double>(d) - 0.5L);
  } else if (a < -1 && b > -1) {
    d = static_cast<double>(static_cast<long double>(d) + 0.5L);
  }
  // The small constant lifts a difference a hair short of a whole minute before truncation, so
  // that minute still counts.
  const long double minutes = (std::fabs(static_cast<long double>(d)) + kMinutesEpsilon) * 1440.0L;
  // Out of the 64-bit range only for values no clock gives; held at the bound.
  if (!(minutes < 9223372036854775808.0L)) {
    // NaN fails the comparison above and gives 0; any other value too large gives INT64_MAX.
    return std::isnan(minutes) ? 0 : INT64_MAX;
  }
  return static_cast<std::int64_t>(minutes);
}

TimeParts DecodeTime(TDateTime value) {
  if (!std::isfinite(value)) return {0, 0, 0, 0};
  // Only the magnitude of the fraction counts: -1.25 decodes as 06:00:00.
  const double fraction = std::fabs(value - std::trunc(value));
  // Rounded to the nearest millisecond, so a fraction within half a millisecond of 1 gives
  // 86400000 and hour 24.
  const long double ms = std::nearbyint(static_cast<long double>(fraction) * kMsPerDayExt);
  const std::uint32_t n = static_cast<std::uint32_t>(ms);
  return {static_cast<std::uint16_t>(n / 3600000), static_cast<std::uint16_t>(n % 3600000 / 60000),
          static_cast<std::uint16_t>(n % 60000 / 1000), static_cast<std::uint16_t>(n % 1000)};
}

// Always eight characters; milliseconds are dropped, never rounded into the seconds.
std::string TimeToStr(TDateTime value) {
  const TimeParts t = DecodeTime(value);
  std::string out;
  out.reserve(8);
  AppendTwoDigits(out, t.hour);
  out += ':';
  AppendTwoDigits(out, t.minute);
  out += ':';
  AppendTwoDigits(out, t.second);
  return out;
}

// Day and month are written without padding, and the year as its last two digits, zero-padded.
std::string DateToStr(TDateTime value) {
  // Day numbers beyond any calendar are held at a bound; no clock gives them.
  constexpr double kDayBound = 1e15;
  double day = std::isnan(value) ? 0 : std::trunc(value);
  if (day > kDayBound) day = kDayBound;
  if (day < -kDayBound) day = -kDayBound;
  const detail::CivilDate c = detail::CivilFromDays(static_cast<std::int64_t>(day) - kUnixDateDelta);
  std::string out;
  AppendUnsigned(out, c.day);
  out += '-';
  AppendUnsigned(out, c.month);
  out += '-';
  // The double modulo keeps years before 0 positive: year -1 writes "99".
  AppendTwoDigits(out, static_cast<unsigned>((c.year % 100 + 100) % 100));
  return out;
}

std::string DateTimeToStr(TDateTime value) {
  std::string out = DateToStr(value);
  const TimeParts t = DecodeTime(value);
  // The time part is added only when it is not midnight to the second; milliseconds alone do not
  // count.
  if (t.hour != 0 || t.minute != 0 || t.second != 0) {
    out += ' ';
    out += TimeToStr(value);
  }
  return out;
}

// Colons and spaces both separate numbers and may repeat. The first A or P ends the scan and marks
// morning or afternoon, and anything after it is ignored, so "1 pm" reads 13:00:00 and "12 am"
// reads 00:00:00.
TDateTime StrToTime(const std::string& text) {
  // Hours, minutes, seconds, milliseconds, and a fifth number read and ignored.
  constexpr int kNumbers = 5;
  TimeNumber numbers[kNumbers];
  int count = 0;
  bool morning = false;
  bool afternoon = false;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (true) {
    while (i < n && (text[i] == ':' || text[i] == ' ')) ++i;
    if (i == n) break;
    const char c = text[i];
    if (c == 'A' || c == 'a') {
      morning = true;
      break;
    }
    if (c == 'P' || c == 'p') {
      afternoon = true;
      break;
    }
    // A sign, a decimal point or any other character throws here, so "12:30.5" fails at the point.
    if (c < '0' || c > '9') InvalidTimeFormat();
    // A sixth number is no time this system writes.
    if (count == kNumbers) InvalidTimeFormat();
    std::size_t end = i;
    while (end < n && text[end] >= '0' && text[end] <= '9') ++end;
    // Leading zeros are dropped so that Small() counts only significant digits: "0007" is kept as
    // "7".
    std::size_t first = i;
    while (first + 1 < end && text[first] == '0') ++first;  // keep one digit of a zero
    numbers[count++].digits.assign(text, first, end - first);
    i = end;
  }
  TimeNumber& hours = numbers[0];
  if (afternoon && hours.digits != "12") AddTwelve(hours);
  if (morning && hours.digits == "12") hours.digits = "0";
  // Each number must have at most nine digits and be below its bound, so "25:00" throws with
  // "25:0:0.0 is not a valid time specification".
  if (!hours.Below(24) || !numbers[1].Below(60) || !numbers[2].Below(60) || !numbers[3].Below(1000)) {
    throw EConvertError(hours.digits + ":" + numbers[1].digits + ":" + numbers[2].digits + "." +
                        numbers[3].digits + " is not a valid time specification");
  }
  return EncodeTime(hours.Value(), numbers[1].Value(), numbers[2].Value(), numbers[3].Value());
}

}  // namespace rtl
