// Decimal and general number texts and reading them back. The digits are
// worked out exactly from the binary values; no locale is consulted.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/rtl/decimal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

namespace rtl {
namespace {

// Below this bound (10^-5 held in extended precision, a shade under it) the
// general text is scientific; 0.00001 held as a double is not below it.
constexpr long double kFixedLowerBound = 1e-5L;
// The fraction is stretched by these factors before it is rounded, so that a
// fraction short of a half by less than the last place counts as a half.
constexpr long double kDoubleNudge = 1.0L + 2.2204460493e-16L;
constexpr long double kExtendedNudge = 1.0L + 1.0842021725e-19L;
constexpr int kGeneralDigits = 15;
constexpr std::size_t kMaxFloatTextLength = 255;

constexpr std::uint64_t kPow10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull};

void AppendUnsigned(std::string& out, std::uint64_t x) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, res.ptr);
}

// Scientific notation of a > 0: 15 significant digits rounded halves upward,
// trailing zeros dropped, then E and the power of ten.
void AppendScientific(std::string& out, long double a) {
  char d[kGeneralDigits + 1];
  int exponent = detail::LeadingDigits(a, kGeneralDigits + 1, d);
  if (d[kGeneralDigits] >= '5') {
    int i = kGeneralDigits - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i < 0) {
      d[0] = '1';
      ++exponent;
    } else {
      ++d[i];
    }
  }
  int last = kGeneralDigits - 1;
  while (last > 0 && d[last] == '0') --last;
  out += d[0];
  if (last > 0) {
    out += '.';
    out.append(d + 1, static_cast<std::size_t>(last));
  }
  out += 'E';
  if (exponent < 0) out += '-';
  AppendUnsigned(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
}

// The general number text. `precision` is 15 for a value that came as a
// double and 17 for one carried in extended precision; `nudge` the matching
// stretch of the fraction.
std::string GeneralText(long double v, int precision, long double nudge) {
  if (std::isnan(v)) return "Nan";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  if (v == 0) return "0";
  std::string out;
  const bool negative = v < 0;
  const long double a = std::fabs(v);
  if (negative) out += '-';
  // A negative value turns scientific one digit earlier.
  const int scientificDigits = negative ? 15 : 16;
  if (a < kFixedLowerBound || a >= 1e15L) {  // 1e15 and above have 16 digits or more
    AppendScientific(out, a);
    return out;
  }

  const long double wholePart = std::trunc(a);
  const std::uint64_t whole = static_cast<std::uint64_t>(wholePart);
  const int k = whole == 0 ? 0 : detail::DigitCount(whole);
  const int places = k == 0 ? kGeneralDigits : std::min(kGeneralDigits, precision - k);

  // The fraction, stretched, rounded halves upward to `places` decimals:
  // with g = stretched * 2^s exactly, floor(g * 10^places / 2^s + 1/2).
  const long double stretched = (a - wholePart) * nudge;
  std::uint64_t scaledFraction = 0;
  if (stretched != 0) {
    int binExp = 0;
    const long double mant = std::frexp(stretched, &binExp);
    const std::uint64_t g = static_cast<std::uint64_t>(std::ldexp(mant, 64));
    const int shift = 64 - binExp;  // stretched = g / 2^shift, shift >= 63
    const unsigned __int128 product = static_cast<unsigned __int128>(g) * kPow10[places];
    // product < 2^114, so a shift of 128 or more leaves less than a half.
    if (shift < 128) {
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      scaledFraction = static_cast<std::uint64_t>((product + half) >> shift);
    }
  }
  // At most 10^17 + 10^15: places + k never exceed 17.
  const std::uint64_t rounded = whole * kPow10[places] + scaledFraction;
  const std::uint64_t intPart = rounded / kPow10[places];
  const std::uint64_t fracPart = rounded % kPow10[places];
  const int intDigits = detail::DigitCount(intPart);
  if (intDigits >= scientificDigits) {
    AppendScientific(out, a);
    return out;
  }

  // Fixed notation with 15 decimals cut to 16 characters when the integer
  // part has at most 14 digits; the places beyond `places` are zeros anyway.
  const int kept = intDigits <= 14 ? std::min(places, 15 - intDigits) : places;
  AppendUnsigned(out, intPart);
  char frac[kGeneralDigits];
  std::uint64_t f = fracPart;
  for (int i = places - 1; i >= 0; --i) {
    frac[i] = static_cast<char>('0' + f % 10);
    f /= 10;
  }
  int len = kept;
  while (len > 0 && frac[len - 1] == '0') --len;
  if (len > 0) {
    out += '.';
    out.append(frac, static_cast<std::size_t>(len));
  }
  return out;
}

[[noreturn]] void InvalidInteger(const std::string& text) {
  throw EConvertError("\"" + text + "\" is an invalid integer");
}

[[noreturn]] void InvalidFloat(const std::string& text) {
  throw EConvertError("\"" + text + "\" is an invalid float");
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

std::string IntToStr(std::int32_t value) {
  char buf[16];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string IntToStr(std::int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::int32_t StrToInt(const std::string& text) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && text[i + 1] == 'x') {
    base = 16;
    i += 2;
  } else if (i < n && text[i] == '%') {
    base = 2;
    ++i;
  } else if (i < n && text[i] == '&') {
    base = 8;
    ++i;
  }
  if (i == n) InvalidInteger(text);
  // Decimal values are bounded by the signed range, the others by 32 bits.
  const std::uint64_t limit =
      base == 10 ? (negative ? 2147483648ull : 2147483647ull) : 0xFFFFFFFFull;
  std::uint64_t value = 0;
  for (; i < n; ++i) {
    const int d = DigitValue(text[i]);
    if (d >= base) InvalidInteger(text);
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (value > limit) InvalidInteger(text);
  }
  if (base == 10) return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(value) : value);
  // A pattern of 32 bits, read as two's complement.
  std::uint32_t bits = static_cast<std::uint32_t>(value);
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

std::string FloatToStr(double value) { return GeneralText(value, 15, kDoubleNudge); }

std::string FloatToStrExtended(long double value) {
  return GeneralText(value, 17, kExtendedNudge);
}

long double StrToFloat(const std::string& text) {
  if (text.find(',') != std::string::npos) InvalidFloat(text);
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) < 33) --e;
  if (e - b > kMaxFloatTextLength) InvalidFloat(text);

  auto isDigit = [&](std::size_t i) { return i < e && text[i] >= '0' && text[i] <= '9'; };
  std::size_t i = b;
  bool negative = false;
  if (i < e && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The digits before and after the point make one whole number, built digit
  // by digit in extended precision.
  long double mantissa = 0;
  int digits = 0;
  int fractionDigits = 0;
  for (; isDigit(i); ++i, ++digits) mantissa = mantissa * 10.0L + static_cast<long double>(text[i] - '0');
  if (i < e && text[i] == '.') {
    for (++i; isDigit(i); ++i, ++digits, ++fractionDigits)
      mantissa = mantissa * 10.0L + static_cast<long double>(text[i] - '0');
  }
  if (digits == 0) InvalidFloat(text);
  bool exponentNegative = false;
  int exponent = 0;
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) exponentNegative = text[i++] == '-';
    if (!isDigit(i)) InvalidFloat(text);
    // Beyond the extended range every exponent gives the same result.
    for (; isDigit(i); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 1000000);
  }
  if (i != e) InvalidFloat(text);

  long double value = mantissa;
  if (fractionDigits > 0) value = value / detail::PowerOfTen(fractionDigits);
  if (exponent > 0) {
    const long double scale = detail::PowerOfTen(exponent);
    if (exponentNegative) {
      value = value / scale;
    } else if (value != 0) {  // zero stays zero however large the power
      value = value * scale;
    }
  }
  // A number beyond the extended range is not one that can be held.
  if (std::isinf(value)) InvalidFloat(text);
  return negative ? -value : value;
}

}  // namespace rtl
