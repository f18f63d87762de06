// The general number texts and their reading, beside snprintf("%.15g") and
// strtold as yardsticks. Two sets of values: amounts as the program meets
// them (fixed notation), and values spread over many powers of ten.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/sysutils.h"

namespace {

// Every benchmark steps through its set with i++ % kCount, so after 4096 iterations it starts
// again at the first value.
constexpr std::size_t kCount = 4096;

// Set 0: money amounts 0..150000 in hundredths, and products of minutes and
// a cost carried in extended precision. Set 1: powers of ten from 1e-300 to 1e300.
const std::vector<double>& Doubles(int set) {
  // Built on the first call only, with a fixed seed, so every run measures the same values. Set 0
  // divides whole cents by 100.0, so 12345 becomes 123.45; set 1 takes pow(10, e) with e spread
  // evenly over -300 to 300.
  static const std::array<std::vector<double>, 2> sets = [] {
    std::mt19937_64 rng(1);
    std::vector<double> money, wide;
    std::uniform_int_distribution<int> cents(0, 15000000);
    std::uniform_real_distribution<double> exponent(-300, 300);
    for (std::size_t i = 0; i < kCount; ++i) {
      money.push_back(cents(rng) / 100.0);
      wide.push_back(std::pow(10.0, exponent(rng)));
    }
    return std::array<std::vector<double>, 2>{money, wide};
  }();
  return sets[set];
}

// Set 0 adds 0 to 1440 minutes times 0.7 in long double to each amount, so 123.45 with 10 minutes
// becomes 130.45 held in extended precision; set 1 keeps the wide values unchanged. It calls
// Doubles, so those sets are built first.
const std::vector<long double>& Extendeds(int set) {
  static const std::array<std::vector<long double>, 2> sets = [] {
    std::array<std::vector<long double>, 2> out;
    std::mt19937_64 rng(2);
    std::uniform_int_distribution<int> minutes(0, 1440);
    for (int s = 0; s < 2; ++s)
      for (const double d : Doubles(s))
        out[s].push_back(s == 0 ? static_cast<long double>(d) + minutes(rng) * 0.7L : static_cast<long double>(d));
    return out;
  }();
  return sets[set];
}

// The texts come from rtl::FloatToStrExtended applied to the Extendeds sets, so StrToFloat and
// strtold read the very same input.
const std::vector<std::string>& Texts(int set) {
  static const std::array<std::vector<std::string>, 2> sets = [] {
    std::array<std::vector<std::string>, 2> out;
    for (int s = 0; s < 2; ++s)
      for (const long double v : Extendeds(s)) out[s].push_back(rtl::FloatToStrExtended(v));
    return out;
  }();
  return sets[set];
}

void BM_FloatToStr(benchmark::State& state) {
  const auto& values = Doubles(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rtl::FloatToStr(values[i++ % kCount]));
  }
}

// The buffer is copied into a std::string so that this yardstick also pays for building a string
// on every iteration.
void BM_Snprintf15g(benchmark::State& state) {
  const auto& values = Doubles(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%.15g", values[i++ % kCount]);
    benchmark::DoNotOptimize(std::string(buf));
  }
}

void BM_FloatToStrExtended(benchmark::State& state) {
  const auto& values = Extendeds(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rtl::FloatToStrExtended(values[i++ % kCount]));
  }
}

void BM_Snprintf15Lg(benchmark::State& state) {
  const auto& values = Extendeds(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  char buf[64];
  for (auto _ : state) {
    std::snprintf(buf, sizeof buf, "%.15Lg", values[i++ % kCount]);
    benchmark::DoNotOptimize(std::string(buf));
  }
}

void BM_StrToFloat(benchmark::State& state) {
  const auto& texts = Texts(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rtl::StrToFloat(texts[i++ % kCount]));
  }
}

void BM_Strtold(benchmark::State& state) {
  const auto& texts = Texts(static_cast<int>(state.range(0)));
  std::size_t i = 0;
  for (auto _ : state) {
    // The end pointer is null, so the timing includes no check of how much of the text strtold
    // read.
    benchmark::DoNotOptimize(std::strtold(texts[i++ % kCount].c_str(), nullptr));
  }
}

// Argument 0: amounts; 1: values over many powers of ten.
BENCHMARK(BM_FloatToStr)->Arg(0)->Arg(1);
BENCHMARK(BM_Snprintf15g)->Arg(0)->Arg(1);
BENCHMARK(BM_FloatToStrExtended)->Arg(0)->Arg(1);
BENCHMARK(BM_Snprintf15Lg)->Arg(0)->Arg(1);
BENCHMARK(BM_StrToFloat)->Arg(0)->Arg(1);
BENCHMARK(BM_Strtold)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
