#pragma once
// Exact conversions between binary floating-point values and decimal digits,
// shared by the number texts. Nothing here consults the locale.

#include <cstdint>

namespace rtl::detail {

// How many decimal digits x has (1 for 0).
inline int DigitCount(std::uint64_t x) {
  int n = 1;
  while (x >= 10) {
    x /= 10;
    ++n;
  }
  return n;
}

// The extended value nearest to 10 to the power n (ties to even); infinity
// when 10^n lies beyond the extended range. n >= 0.
long double PowerOfTen(int n);

// The first `count` significant decimal digits of the exact value of v
// (positive and finite), cut without rounding and padded with '0' where the
// exact expansion is shorter, written to digits[0..count-1]; returns the power
// of ten of the first digit (1234.5 gives "12345..." and 3). count <= 40.
int LeadingDigits(long double v, int count, char* digits);

}  // namespace rtl::detail
