#include "natives/random/noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/numbers.h"

namespace ZTools {
namespace {

constexpr uint32_t kRowStride = 57;
constexpr double kMinPersistence = 0.0001;

// Its low bits, so that the noise goes on beyond the range of an int.
uint32_t IntegerPart(double x) { return static_cast<uint32_t>(TruncateToInt<int64_t>(x)); }

double Hash(uint32_t n) {
    n ^= n << 13;
    const uint32_t mixed = (n * (n * n * 15731 + 789221) - 771171059) & 0x7fffffff;
    return 1.0 - mixed / 1073741824.0;
}

double White(double x) { return Hash(IntegerPart(x)); }
double White(double x, double y) { return Hash(IntegerPart(x) + IntegerPart(y) * kRowStride); }

// The value at x of the cubic through the samples at the four whole numbers around it.
template <class Sample>
double Interpolate(double x, Sample sample) {
    const double i = std::floor(x);
    const double t = x - i;
    const double w0 = sample(i - 1), w1 = sample(i), w2 = sample(i + 1), w3 = sample(i + 2);
    const double p = (w3 - w2) - (w0 - w1);
    const double q = (w0 - w1) - p;
    return p * (t * t * t) + q * (t * t) + (w2 - w0) * t + w1;
}

double PowerBySquaring(double base, int exponent) {
    double power = 1.0;
    for (; exponent > 0; exponent >>= 1, base *= base) {
        if (exponent & 1) power *= base;
    }
    return power;
}

}  // namespace

double ZLinearNoise::Random(double x) const { return White(x); }
double ZLinearNoise::Random(double x, double y) const { return White(x, y); }

double ZGaussianNoise::Random(double x) const { return (White(x - 1) + White(x) + White(x + 1)) * factor_; }

double ZQuadraticNoise::Random(double x) const { return White(x) * White(x + 1); }

double ZInterpolatedNoise::Random(double x) const {
    return std::clamp(Interpolate(x, [](double i) { return White(i); }), -1.0, 1.0);
}

double ZInterpolatedNoise::Random(double x, double y) const {
    return Interpolate(y, [x](double row) { return Interpolate(x, [row](double i) { return White(i, row); }); });
}

template <class Octave>
double ZPerlinNoise::SumOfOctaves(Octave octave) const {
    double sum = 0.0;
    for (int k = 0; k < octaves_; ++k) sum += octave(PowerBySquaring(2.0, k)) * PowerBySquaring(ratio_, k);
    return sum;
}

ZPerlinNoise::ZPerlinNoise(int octaves, double persistence)
    : octaves_(std::clamp(octaves, 1, kMaxOctaves)),
      ratio_(1.0 - std::clamp(persistence, kMinPersistence, 1.0)),
      total_(SumOfOctaves([](double) { return 1.0; })) {}

double ZPerlinNoise::Random(double x) const {
    return SumOfOctaves([&](double scale) { return ZInterpolatedNoise::Random(scale * x); }) / total_;
}

double ZPerlinNoise::Random(double x, double y) const {
    return SumOfOctaves([&](double scale) { return ZInterpolatedNoise::Random(scale * x, scale * y); });
}

}  // namespace ZTools
