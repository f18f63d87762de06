// Decimal texts, whole-number reading, the general number texts of doubles
// and of extended values, and reading number texts back.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace {

using rtl::FloatToStr;
using rtl::FloatToStrExtended;
using rtl::StrToFloat;

std::string ConvertErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rtl::EConvertError& e) {
    return e.Message();
  }
  return "(no error)";
}

// Values made at run time, so the arithmetic is done as the program does it.
volatile double g_point7 = 0.7;
volatile double g_point15 = 0.15;
volatile double g_33_33 = 33.33;
volatile double g_point1 = 0.1;
volatile double g_point2 = 0.2;

// ---- Decimal text and whole-number reading ------------------------------------

TEST(IntToStr, DecimalDigitsWithSign) {
  EXPECT_EQ(rtl::IntToStr(std::int32_t{0}), "0");
  EXPECT_EQ(rtl::IntToStr(std::int32_t{1440}), "1440");
  EXPECT_EQ(rtl::IntToStr(std::int32_t{-1}), "-1");
  EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
  EXPECT_EQ(rtl::IntToStr(std::int64_t{-1}), "-1");
  EXPECT_EQ(rtl::IntToStr(std::int64_t{0}), "0");
  EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(rtl::IntToStr(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

TEST(StrToInt, ReadsEveryBase) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"1440", 1440},
      {"0", 0},
      {"-0", 0},
      {"+7", 7},
      {"007", 7},
      {" \t 42", 42},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"$FFFFFFFF", -1},
      {"$ff", 255},
      {"x1F", 31},
      {"X1f", 31},
      {"0x10", 16},
      {"-$10", -16},
      {"-0x10", -16},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"$7FFFFFFF", std::numeric_limits<std::int32_t>::max()},
      {"-$FFFFFFFF", 1},
      {"$0000000000001", 1},
      {"%101", 5},
      {"%11111111111111111111111111111111", -1},
      {"&17", 15},
      {"&37777777777", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(rtl::StrToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StrToInt, FailuresQuoteTheTextAsPassed) {
  const char* cases[] = {"",      " ",    "\t",     "1440 ",       " 1440x",      "2147483648",
                         "-2147483649",   "99999999999999999999", "$100000000", "%2", "&8", "$G",
                         "0x",    "$",    "+",      "-",           "1.5",         "1,000",
                         "0X10",  "--1",  "+-1",    "1e3",         "\n1",         "- 1",
                         "$-1",   "%",    "&"};
  for (const char* text : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { rtl::StrToInt(text); }), std::string("\"") + text + "\" is an invalid integer");
  }
}

// ---- General number text ---------------------------------------------------------

struct DoubleCase {
  double value;
  const char* text;
};

TEST(FloatToStr, DoubleCases) {
  const DoubleCase cases[] = {
      {1.5, "1.5"},
      {10, "10"},
      {12.5, "12.5"},
      {g_point1 + g_point2, "0.3"},
      {100 * g_point1, "10"},
      {1234.56, "1234.56"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {0.00001, "0.00001"},
      {0.000001, "1E-6"},
      {0.000025, "0.000025"},
      {1.0 / 3, "0.33333333333333"},
      {2.0 / 3, "0.66666666666666"},
      {static_cast<double>(30 * static_cast<long double>(g_point7)), "21"},
      {999999999999999.9, "1E15"},
      {999999999999999.0, "999999999999999"},
      {100000000000000.5, "100000000000001"},  // halves round upward
      {0.125, "0.125"},
      {0, "0"},
      {-0.0, "0"},
      {1500000000, "1500000000"},
      {0.1, "0.1"},
      {1e16, "1E16"},
      {std::nextafter(1e21, 0.0), "1E21"},  // the rounding carries into the power
      {0.99999999999999994, "1"},
      {5e-324, "4.94065645841247E-324"},
      {DBL_MAX, "1.79769313486232E308"},
      // The exact value lies below ...335 by less than the fraction times 2^-52:
      // it counts as a half.
      {1.801060121277335, "1.80106012127734"},
      // This one lies below ...955 by more than that.
      {1.269862859645955, "1.26986285964595"},
  };
  for (const DoubleCase& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

struct ExtendedCase {
  long double value;
  const char* text;
};

TEST(FloatToStrExtended, ExtendedCases) {
  const ExtendedCase cases[] = {
      {1.5L, "1.5"},
      {10.0L, "10"},
      {12.5L, "12.5"},
      {StrToFloat("0.1") + StrToFloat("0.2"), "0.3"},
      {StrToFloat("1234.56"), "1234.56"},
      {1e15L, "1E15"},
      {123456789012345678.0L, "1.23456789012346E17"},
      {StrToFloat("0.00001"), "0.00001"},
      {1e-6L, "1E-6"},
      {30 * static_cast<long double>(g_point7), "20.9999999999999"},
      {100 * static_cast<long double>(g_point15), "14.9999999999999"},
      {static_cast<long double>(g_33_33), "33.3299999999999"},
      {static_cast<long double>(1234.56), "1234.55999999999"},  // a double's inexact digits show
      {StrToFloat("999999999999999.9"), "999999999999999.9"},
      {100000000000000.5L, "100000000000000.5"},
      {1e-5L, "0.00001"},
      {std::nextafter(1e-5L, 0.0L), "1E-5"},  // just below the bound: scientific
      {1.0L - 0x1p-64L, "1"},
      // Below ...895 by less than the fraction times 2^-63: counts as a half.
      {StrToFloat("1.6655791794854895"), "1.66557917948549"},
      {StrToFloat("1.0000000000000015"), "1"},
      {LDBL_MAX, "1.18973149535723E4932"},
      {LDBL_TRUE_MIN, "3.64519953188247E-4951"},
  };
  for (const ExtendedCase& c : cases) EXPECT_EQ(FloatToStrExtended(c.value), c.text) << c.text;
}

TEST(FloatToStr, NegativeValuesTurnScientificOneDigitEarlier) {
  const DoubleCase cases[] = {
      {-1.5, "-1.5"},
      {-12345678901234.0, "-12345678901234"},
      {-123456789012345.0, "-1.23456789012345E14"},
      {-99999999999999.99, "-1E14"},
      {-1e15, "-1E15"},
      {-0.00001, "-0.00001"},
      {-0.000001, "-1E-6"},
      {-1.0 / 3, "-0.33333333333333"},
  };
  for (const DoubleCase& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
  EXPECT_EQ(FloatToStrExtended(-123456789012345.0L), "-1.23456789012345E14");
  EXPECT_EQ(FloatToStrExtended(-30 * static_cast<long double>(g_point7)), "-20.9999999999999");
}

TEST(FloatToStr, ValuesThatAreNoNumbers) {
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "Nan");
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::infinity()), "+Inf");
  EXPECT_EQ(FloatToStrExtended(-std::numeric_limits<long double>::infinity()), "-Inf");
}

// ---- Reading number texts ----------------------------------------------------------

TEST(StrToFloat, ReadsNumberTexts) {
  struct Case {
    const char* text;
    long double value;
  };
  const Case cases[] = {
      {"1.5E+15", 1.5e15L},
      {"1.5e15", 1.5e15L},
      {".5", 0.5L},
      {"5.", 5.0L},
      {"0", 0.0L},
      {"+2.25", 2.25L},
      {"-2.25", -2.25L},
      {" \t\n 12.5 \r\n", 12.5L},
      {"1E-6", 1e-6L},
      {"1e+0", 1.0L},
      {"1e-0", 1.0L},
      {"0.1", 0x0.cccccccccccccccdp-3L},
      {"10E-1", 1.0L},
      {"0e99999999", 0.0L},
      {"1e-99999", 0.0L},
      {"1.18973149535723E4932", 0xffffffffffff9519p+16320L},
      // Built digit by digit, each step rounded: not always the nearest value.
      {"8174127949835233855437893", 0xd85e0ba674a4e810p+19L},
      {"9.87654321098765E-4000", 0xc0e391c8f191c384p-13348L},
      {"1.23456789012346E17", 0xdb4da5d3187a47ffp-7L},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToFloat(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::signbit(StrToFloat("-0")));
}

TEST(StrToFloat, LengthBoundAfterStrippingControls) {
  const std::string digits255 = "1" + std::string(254, '0');
  EXPECT_EQ(FloatToStrExtended(StrToFloat(digits255)), "1E254");
  EXPECT_EQ(StrToFloat("   \t" + digits255 + "\r\n  "), StrToFloat(digits255));
  const std::string digits256 = digits255 + "0";
  EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(digits256); }), "\"" + digits256 + "\" is an invalid float");
}

TEST(StrToFloat, FailuresQuoteTheTextAsPassed) {
  const char* cases[] = {"0,00", "1,5", " , ", "",     "   ",  "+",   "-",  ".",     "e5",
                         ".e5",  "1e",  "1e+", "1.2.3", "--1", "+-1", "1 2", "0x10", "$5",
                         "inf",  "nan", "1d",  "1e5000", "-1e5000", "9e4932", " 1.5x ", "1.5e1.0"};
  for (const char* text : cases) {
    EXPECT_EQ(ConvertErrorOf([&] { StrToFloat(text); }), std::string("\"") + text + "\" is an invalid float");
  }
}

// ---- Properties over generated values -------------------------------------------------

double RandomFiniteDouble(std::mt19937_64& rng) {
  while (true) {
    const std::uint64_t bits = rng();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) return d;
  }
}

long double RandomExtended(std::mt19937_64& rng) {
  const std::uint64_t m = rng() | (std::uint64_t{1} << 63);
  std::uniform_int_distribution<int> exponent(-16445 - 63, 16383 - 63);
  const long double v = std::ldexp(static_cast<long double>(m), exponent(rng));
  return (rng() & 1) ? -v : v;
}

// Values spread evenly over the powers of ten in [10^lo, 10^hi).
double LogUniform(std::mt19937_64& rng, double lo, double hi) {
  return std::pow(10.0, std::uniform_real_distribution<double>(lo, hi)(rng));
}

TEST(GeneralTextProperty, EveryTextOfADoubleReadsBack) {
  std::mt19937_64 rng(17);
  for (int i = 0; i < 300000; ++i) {
    const double d = i % 2 ? RandomFiniteDouble(rng) : LogUniform(rng, -7, 17);
    const std::string text = FloatToStr(d);
    ASSERT_NO_THROW(StrToFloat(text)) << text;
  }
}

TEST(GeneralTextProperty, EveryTextOfAnExtendedValueReadsBack) {
  std::mt19937_64 rng(19);
  // Values far out in the extended range take long to expand exactly; one in
  // twenty is drawn from the whole range.
  for (int i = 0; i < 200000; ++i) {
    const long double v = i % 20 == 0 ? RandomExtended(rng)
                                      : static_cast<long double>(LogUniform(rng, -7, 17)) * 1.0000001L;
    const std::string text = FloatToStrExtended(v);
    ASSERT_NO_THROW(StrToFloat(text)) << text;
  }
}

// Amounts of whole hundredths up to 999999.99, the settings' range: their text
// reads back to the very same double.
TEST(GeneralTextProperty, AmountsReadBackToTheSameDouble) {
  std::mt19937_64 rng(23);
  std::uniform_int_distribution<std::int64_t> hundredths(0, 99999999);
  for (int i = 0; i < 300000; ++i) {
    const std::int64_t n = i < 100000 ? i : hundredths(rng);
    const double amount = static_cast<double>(static_cast<long double>(n) / 100.0L);
    ASSERT_EQ(static_cast<double>(StrToFloat(FloatToStr(amount))), amount) << n;
  }
}

// A double of at most 15 significant digits (below 1: of at most 14
// decimals) is written as those digits, and they read back to it. Where the
// digits lie within a hair of the midpoint between two doubles, the reading in
// extended precision can round onto that midpoint and the double beside it.
TEST(GeneralTextProperty, FifteenDigitDoublesReadBack) {
  std::mt19937_64 rng(29);
  for (int i = 0; i < 300000; ++i) {
    const double source = i % 2 ? std::fabs(RandomFiniteDouble(rng)) : LogUniform(rng, -7, 17);
    const std::string text = FloatToStr(source);
    const double d = std::strtod(text.c_str(), nullptr);  // the nearest double (C locale)
    ASSERT_EQ(FloatToStr(d), text);
    const long double read = StrToFloat(text);
    const double back = static_cast<double>(read);
    if (back == d) continue;
    ASSERT_TRUE(back == std::nextafter(d, back)) << text;
    const long double midpoint = (static_cast<long double>(d) + back) / 2;
    ASSERT_LE(std::fabs(read - midpoint), 2 * (std::nextafter(midpoint, HUGE_VALL) - midpoint)) << text;
  }
}

// ---- The digits against an independent exact expansion ------------------------------

// Adds one unit in the last place to a string of decimal digits; true when
// it carried out of the first digit.
bool Increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return false;
    }
    *it = '0';
  }
  return true;
}

std::string StripZeros(std::string intPart, std::string frac) {
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  return frac.empty() ? intPart : intPart + "." + frac;
}

// The general number text worked out from glibc's exact decimal expansion of
// the binary values (the test runs in the C locale).
std::string ReferenceText(long double v, int precision, long double nudge) {
  if (v == 0) return "0";
  const bool negative = v < 0;
  const long double a = std::fabs(v);
  const std::string sign = negative ? "-" : "";
  auto scientific = [&] {
    static char buf[20000];
    std::snprintf(buf, sizeof buf, "%.17000Le", a);  // exact: no rounding happens
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);  // 15 digits
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    if (buf[16] >= '5' && Increment(digits)) {  // the 16th digit
      digits = "1" + digits.substr(0, 14);
      ++exponent;
    }
    std::string out = sign + StripZeros(digits.substr(0, 1), digits.substr(1));
    return out + "E" + std::to_string(exponent);
  };
  if (a < 1e-5L || a >= 1e15L) return scientific();
  const long double whole = std::trunc(a);
  const long double stretched = (a - whole) * nudge;
  char buf[300];
  std::snprintf(buf, sizeof buf, "%.200Lf", stretched);  // exact for these fractions
  std::string intPart = std::to_string(static_cast<std::uint64_t>(whole) + (buf[0] - '0'));
  const int k = whole == 0 ? 0 : static_cast<int>(std::to_string(static_cast<std::uint64_t>(whole)).size());
  const int places = k == 0 ? 15 : std::min(15, precision - k);
  std::string frac(buf + 2, static_cast<std::size_t>(places));
  if (buf[2 + places] >= '5' && Increment(frac)) {
    if (Increment(intPart)) intPart = "1" + intPart;
  }
  if (static_cast<int>(intPart.size()) >= (negative ? 15 : 16)) return scientific();
  if (intPart.size() <= 14) frac = frac.substr(0, std::min<std::size_t>(frac.size(), 15 - intPart.size()));
  return sign + StripZeros(intPart, frac);
}

TEST(GeneralTextProperty, DigitsMatchAnExactExpansion) {
  std::mt19937_64 rng(31);
  constexpr long double kDoubleNudge = 1.0L + 0x1p-52L;
  constexpr long double kExtendedNudge = 1.0L + 0x1p-63L;
  for (int i = 0; i < 4000; ++i) {
    const double d = i % 4 == 0 ? RandomFiniteDouble(rng) : LogUniform(rng, -6, 16) * (rng() & 1 ? 1 : -1);
    ASSERT_EQ(FloatToStr(d), ReferenceText(d, 15, kDoubleNudge)) << std::hexfloat << d;
    const long double e = i % 4 == 0 ? RandomExtended(rng) : static_cast<long double>(d) * (1 + 0x1p-60L * (i % 7));
    ASSERT_EQ(FloatToStrExtended(e), ReferenceText(e, 17, kExtendedNudge)) << std::hexfloat << e;
  }
}

}  // namespace
