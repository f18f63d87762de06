#pragma once
// Civil dates counted in days since 1970-01-01 and back, in the proleptic
// Gregorian calendar, for the clock and the date texts.

#include <cstdint>

namespace rtl::detail {

struct CivilDate {
  std::int64_t year;
  unsigned month, day;
};

// Days since 1970-01-01 of a civil date (month 1..12, day 1..31).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);

// The civil date of a day counted from 1970-01-01.
CivilDate CivilFromDays(std::int64_t days);

}  // namespace rtl::detail
