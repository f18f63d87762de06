#include "platform/rtl/decimal.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace rtl::detail {
namespace {

// Big unsigned numbers as little-endian 32-bit limbs. The largest needed is an
// extended value's significand shifted to the top of the exponent range, or its
// fraction below the smallest subnormal: under 16 600 bits.
constexpr int kMaxLimbs = 600;
constexpr std::uint32_t kChunk = 1000000000u;  // nine decimal digits at a time

// 10^0 .. 10^27 are exact in extended precision (5^27 < 2^64).
constexpr int kExactPowers = 28;
constexpr std::array<long double, kExactPowers> MakeExactPowers() {
  std::array<long double, kExactPowers> p{};
  p[0] = 1.0L;
  for (int i = 1; i < kExactPowers; ++i) p[i] = p[i - 1] * 10.0L;
  return p;
}
constexpr std::array<long double, kExactPowers> kExact = MakeExactPowers();

// The largest n for which 10^n is finite in extended precision.
constexpr int kMaxFinitePower = 4932;

// 10^n = 5^n * 2^n: the 64 leading bits of the exact 5^n, rounded to nearest
// with ties to even, scaled by 2^n and the dropped bits.
std::vector<long double> BuildPowerTable() {
  std::vector<long double> table(kMaxFinitePower + 1);
  for (int n = 0; n < kExactPowers; ++n) table[n] = kExact[n];
  std::vector<std::uint32_t> five{1};  // 5^n
  for (int n = 1; n <= kMaxFinitePower; ++n) {
    std::uint64_t carry = 0;
    for (auto& limb : five) {
      const std::uint64_t cur = static_cast<std::uint64_t>(limb) * 5 + carry;
      limb = static_cast<std::uint32_t>(cur);
      carry = cur >> 32;
    }
    if (carry) five.push_back(static_cast<std::uint32_t>(carry));
    if (n < kExactPowers) continue;
    const int bits = static_cast<int>(five.size()) * 32 - std::countl_zero(five.back());
    auto bit = [&](int pos) { return (five[pos / 32] >> (pos % 32)) & 1u; };
    std::uint64_t top = 0;
    for (int pos = bits - 1; pos >= bits - 64; --pos) top = (top << 1) | bit(pos);
    const int halfPos = bits - 65;
    bool sticky = false;
    for (int i = 0; i < halfPos / 32 && !sticky; ++i) sticky = five[i] != 0;
    for (int pos = halfPos / 32 * 32; pos < halfPos && !sticky; ++pos) sticky = bit(pos);
    int scale = bits - 64 + n;
    if (bit(halfPos) && (sticky || (top & 1))) {
      if (++top == 0) {  // carried out of 64 bits: 2^64
        top = std::uint64_t{1} << 63;
        ++scale;
      }
    }
    table[n] = std::ldexp(static_cast<long double>(top), scale);
  }
  return table;
}

// Writes the decimal digits of x (1 <= x < 10^9) padded to `width` with zeros.
char* PutChunk(char* out, std::uint32_t x, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + x % 10);
    x /= 10;
  }
  return out + width;
}

}  // namespace

long double PowerOfTen(int n) {
  if (n < kExactPowers) return kExact[n];
  if (n > kMaxFinitePower) return HUGE_VALL;
  static const std::vector<long double> table = BuildPowerTable();
  return table[n];
}

int LeadingDigits(long double v, int count, char* digits) {
  int binExp = 0;
  const long double mant = std::frexp(v, &binExp);  // v = mant * 2^binExp, 0.5 <= mant < 1
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(mant, 64));
  int e = binExp - 64;  // v = m * 2^e exactly
  const int tz = std::countr_zero(m);
  m >>= tz;
  e += tz;

  // Room for the digits produced before the count is reached: at most one
  // whole part or chunk beyond it.
  char buf[128];
  char* out = buf;
  int exponent10 = 0;
  std::uint32_t limb[kMaxLimbs];

  if (e >= 0) {
    // A whole number m * 2^e: its chunks of nine digits, least significant first.
    int n = e / 32 + 3;
    std::memset(limb, 0, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
    const int shift = e % 32;
    const unsigned __int128 placed = static_cast<unsigned __int128>(m) << shift;
    for (int i = 0; i < 3; ++i) limb[e / 32 + i] = static_cast<std::uint32_t>(placed >> (32 * i));
    while (n > 0 && limb[n - 1] == 0) --n;
    std::uint32_t chunks[kMaxLimbs * 32 / 29 + 4];
    int chunkCount = 0;
    while (n > 0) {
      std::uint64_t rem = 0;
      for (int i = n - 1; i >= 0; --i) {
        const std::uint64_t cur = (rem << 32) | limb[i];
        limb[i] = static_cast<std::uint32_t>(cur / kChunk);
        rem = cur % kChunk;
      }
      chunks[chunkCount++] = static_cast<std::uint32_t>(rem);
      while (n > 0 && limb[n - 1] == 0) --n;
    }
    const std::uint32_t lead = chunks[chunkCount - 1];
    const int leadDigits = DigitCount(lead);
    exponent10 = leadDigits - 1 + 9 * (chunkCount - 1);
    out = PutChunk(out, lead, leadDigits);
    for (int i = chunkCount - 2; i >= 0 && out - buf < count; --i) out = PutChunk(out, chunks[i], 9);
  } else {
    const int s = -e;  // v = m / 2^s
    std::uint64_t whole = 0;
    std::uint64_t frac = m;
    if (s < 64) {
      whole = m >> s;
      frac = m & ((std::uint64_t{1} << s) - 1);
    }
    bool significant = false;
    if (whole != 0) {
      const int wd = DigitCount(whole);
      exponent10 = wd - 1;
      char tmp[24];
      char* t = tmp + sizeof tmp;
      for (std::uint64_t w = whole; w != 0; w /= 10) *--t = static_cast<char>('0' + w % 10);
      std::memcpy(out, t, static_cast<std::size_t>(wd));
      out += wd;
      significant = true;
    }
    // The fraction frac / 2^s held as an n-limb fixed-point number: limb
    // n-1 is the most significant, the point above it.
    const int n = (s + 31) / 32;
    const int shift = n * 32 - s;
    std::memset(limb, 0, sizeof(std::uint32_t) * static_cast<std::size_t>(n));
    const unsigned __int128 placed = static_cast<unsigned __int128>(frac) << shift;
    for (int i = 0; i < 3 && i < n; ++i) limb[i] = static_cast<std::uint32_t>(placed >> (32 * i));
    int lo = 0;  // the lowest limb that is not zero
    int hi = n - 1;
    while (hi >= 0 && limb[hi] == 0) --hi;
    int zeros = 0;  // zero digits after the point before the first significant one
    while (hi >= 0 && out - buf < count) {
      while (limb[lo] == 0) ++lo;
      // Multiply the fraction by 10^9; what carries past the point is the next chunk.
      std::uint64_t carry = 0;
      int i = lo;
      for (; i < n && (i <= hi || carry != 0); ++i) {
        const std::uint64_t cur = static_cast<std::uint64_t>(limb[i]) * kChunk + carry;
        limb[i] = static_cast<std::uint32_t>(cur);
        carry = cur >> 32;
      }
      const std::uint32_t chunk = i == n ? static_cast<std::uint32_t>(carry) : 0;
      hi = i - 1;
      while (hi >= lo && limb[hi] == 0) --hi;
      if (hi < lo) hi = -1;
      if (significant) {
        out = PutChunk(out, chunk, 9);
      } else if (chunk == 0) {
        zeros += 9;
      } else {
        const int cd = DigitCount(chunk);
        exponent10 = -(zeros + (9 - cd) + 1);
        out = PutChunk(out, chunk, cd);
        significant = true;
      }
    }
  }
  const int have = static_cast<int>(out - buf);
  for (int i = 0; i < count; ++i) digits[i] = i < have ? buf[i] : '0';
  return exponent10;
}

}  // namespace rtl::detail
