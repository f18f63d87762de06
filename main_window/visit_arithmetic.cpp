/*
 * Works out a visit's elapsed whole milliseconds and minutes from two day-count values, writes and
 * strictly parses the "hh:nn:ss" duration text, and sums money in extended precision.
 * AddToTimeTotal chains the parser and the writer, so a total in any other form raises
 * rtl::EConvertError before a new text is made.
 */
#include "main_window/visit_arithmetic.h"

#include <cmath>
#include <cstdio>

#include "platform/rtl/exceptions.h"

namespace visit {

namespace {

constexpr long double kMsPerDay = 86400000.0L;
constexpr int kMaxHourDigits = 15;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int64_t ElapsedMilliseconds(rtl::TDateTime from, rtl::TDateTime to) {
  // Two doubles' difference is exact in extended precision, and a double of a
  // current date still resolves well under a microsecond.
  const long double days = static_cast<long double>(to) - static_cast<long double>(from);
  // fabs makes the order of the two readings irrelevant, and llround sends half a millisecond away
  // from zero, so 0.5 ms counts as 1.
  return std::llround(std::fabs(days) * kMsPerDay);
}

std::int64_t VisitMinutes(rtl::TDateTime start, rtl::TDateTime now) {
  return ElapsedMilliseconds(start, now) / kMsPerMinute;
}

std::string DurationText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

std::int64_t DurationSeconds(const std::string& text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  std::int64_t hours = 0;
  while (i < n && IsDigit(text[i])) {
    // Fifteen hour digits keep hours below 10^15, so hours * 3600 stays under 3.6e18 and fits in
    // int64.
    if (i == kMaxHourDigits) throw rtl::EConvertError("Invalid Time format");
    hours = hours * 10 + (text[i] - '0');
    ++i;
  }
  // Then exactly ":nn:ss".
  if (i == 0 || n != i + 6 || text[i] != ':' || text[i + 3] != ':' || !IsDigit(text[i + 1]) ||
      !IsDigit(text[i + 2]) || !IsDigit(text[i + 4]) || !IsDigit(text[i + 5])) {
    throw rtl::EConvertError("Invalid Time format");
  }
  const int minutes = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
  const int seconds = (text[i + 4] - '0') * 10 + (text[i + 5] - '0');
  if (minutes >= 60 || seconds >= 60) throw rtl::EConvertError("Invalid Time format");
  return hours * 3600 + minutes * 60 + seconds;
}

std::string AddToTimeTotal(const std::string& total, std::int64_t minutes) {
  return DurationText(DurationSeconds(total) + minutes * 60);
}

std::string RemainingText(std::int64_t prepaidMinutes, std::int64_t elapsedMs) {
  const std::int64_t left = prepaidMinutes * kMsPerMinute - elapsedMs;
  // Past the pre-paid time the text shows the overrun without a sign: 10 minutes pre-paid and
  // 630000 ms elapsed give left = -30000 and "00:00:30".
  return DurationText((left < 0 ? -left : left) / 1000);
}

double OpeningCharge(double firstTariff, std::int64_t minutes, double costPerMinute) {
  // The product is rounded to a double before the addition, so this charge rounds twice, unlike
  // VisitMoney.
  const double product =
      static_cast<double>(static_cast<long double>(minutes) * static_cast<long double>(costPerMinute));
  return static_cast<double>(static_cast<long double>(firstTariff) + static_cast<long double>(product));
}

double VisitMoney(long double minutes, double costPerMinute, long double charge) {
  return static_cast<double>(minutes * static_cast<long double>(costPerMinute) + charge);
}

double MoneyTotal(long double total, long double visitMoney) {
  return static_cast<double>(total + visitMoney);
}

}  // namespace visit
