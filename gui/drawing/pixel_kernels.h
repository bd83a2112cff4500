// The arithmetic of the blend modes. A kernel takes the pixel that is there (d), the source pixel (s) and the source's
// mask byte (m, or kNoMask), and answers the new pixel. All but the copies keep d's fourth byte.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>

#include "gui/drawing/conversions.h"
#include "gui/drawing/ext_draw_context.h"
#include "gui/drawing/icon.h"

namespace ZTools::kernels {

using platform::Blue;
using platform::Green;
using platform::Pixel;
using platform::Red;
using platform::Rgb;

inline constexpr int kNoMask = -1;
inline constexpr int kFull = 255;
inline constexpr int kHalf = 128;
inline constexpr Pixel kFourthByte = 0xFF000000;

// From `from` towards `to` by weight / 256.
constexpr int Towards(int from, int to, int weight) { return from + ((to - from) * weight >> 8); }

constexpr Pixel WithColor(Pixel d, Pixel color) { return (d & kFourthByte) | (color & ~kFourthByte); }

// Combines the pixels channel by channel.
template <typename Operation, typename... Others>
Pixel PerChannel(Operation operation, Pixel d, Others... others) {
    return WithColor(d, Rgb(operation(Red(d), Red(others)...), operation(Green(d), Green(others)...),
                            operation(Blue(d), Blue(others)...)));
}

inline Pixel Mix(Pixel d, Pixel s, int weight) {
    return PerChannel([weight](int from, int to) { return Towards(from, to, weight); }, d, s);
}

// Lets the mask decide how much of a mode's result arrives.
inline Pixel Masked(Pixel d, Pixel result, int m) { return m == kNoMask ? WithColor(d, result) : Mix(d, result, m); }

// A kernel from the formula for one channel, which takes d's, s's and the key colour's.
template <typename Formula>
auto FromFormula(Pixel key, Formula formula) {
    return [key, formula](Pixel d, Pixel s, int m) { return Masked(d, PerChannel(formula, d, s, key), m); };
}

inline Pixel Copy(Pixel d, Pixel s, int m) { return m == kNoMask ? s : Mix(d, s, m); }

// Twice the lightness.
inline int Extremes(Pixel s) { return std::max({Red(s), Green(s), Blue(s)}) + std::min({Red(s), Green(s), Blue(s)}); }

inline Pixel Luminosity(Pixel d, Pixel s, int m) {
    ZColor color(Red(d), Green(d), Blue(d));
    color.SetLuminance(static_cast<float>(Extremes(s)) / (2 * kFull));
    return Masked(d, ToPixel(color), m);
}

inline Pixel Grey(Pixel d, Pixel s, int m) {
    const int grey = Extremes(s) >> 1;
    return Masked(d, Rgb(grey, grey, grey), m);
}

// The largest for a mid-tone, 0 for black and white.
constexpr int MidToneWeight(int channel) { return channel < kHalf ? channel : kFull - channel; }

// In the two light modes a source channel above the middle pulls towards white, one below it towards black.
constexpr int LightTarget(int s) { return s >= kHalf ? kFull : 0; }
inline int LightWeight(int s) { return std::abs(s - kHalf); }

inline Pixel Light(Pixel below, Pixel above, int m) {
    const auto formula = [m](int d, int s) {
        return Towards(d, LightTarget(s), m == kNoMask ? 2 * LightWeight(s) : LightWeight(s) * m >> 7);
    };
    return PerChannel(formula, below, above);
}

inline Pixel SoftLight(Pixel below, Pixel above, int m) {
    const auto formula = [m](int d, int s) {
        const int weight = MidToneWeight(d) * LightWeight(s) >> 7;
        return Towards(d, LightTarget(s), m == kNoMask ? weight : m * weight >> 8);
    };
    return PerChannel(formula, below, above);
}

// What a channel cannot hold spills into the other two.
inline Pixel Additive(Pixel d, Pixel s, int m) {
    const auto part = [m](int channel) { return m == kNoMask ? channel : m * channel >> 8; };
    std::array<int, 3> sums{Blue(d) + part(Blue(s)), Green(d) + part(Green(s)), Red(d) + part(Red(s))};
    for (int& sum : sums) {
        if (sum <= kFull) continue;
        const int excess = sum - kFull;
        for (int& other : sums) other += excess;
        sum = kFull;
    }
    return WithColor(d, Rgb(std::min(sums[2], kFull), std::min(sums[1], kFull), std::min(sums[0], kFull)));
}

inline std::array<uint8_t, kFull + 1> GammaTable(int alpha) {
    const double shift = (alpha - kNeutralGamma) / (alpha >= kNeutralGamma ? 127.0 : 128.0);
    const double exponent = std::pow(2.0, -shift);
    std::array<uint8_t, kFull + 1> table{};
    for (int s = 0; s <= kFull; ++s) {
        // NOLINTNEXTLINE(bugprone-incorrect-roundings): the power is never negative, so this rounds it
        table[s] = static_cast<uint8_t>(FloatPow(static_cast<double>(s) / kFull, exponent) * double{kFull} + 0.5);
    }
    return table;
}

// Calls `use` with the kernel of a mode, so that the loop over the pixels is compiled for each; not at all for a number
// that is no mode.
template <typename Use>
void WithKernel(int mode, int alpha, Pixel key, Use use) {
    alpha = std::clamp(alpha, 0, kFull);
    if (mode == kBlendAlpha && alpha == 0) return;
    if (mode == kBlendAlpha && alpha == kFull) mode = kBlendCopy;
    const auto formula = [&](auto one_channel) { use(FromFormula(key, one_channel)); };
    switch (mode) {
        case kBlendCopy: return use([](Pixel d, Pixel s, int m) { return Copy(d, s, m); });
        case kBlendKeyColor: return use([key](Pixel d, Pixel s, int m) { return s == key ? d : Copy(d, s, m); });
        case kBlendAlpha:
            return use([alpha](Pixel d, Pixel s, int m) { return Mix(d, s, m == kNoMask ? alpha : alpha * m >> 8); });
        case kBlendDarken: return formula([](int d, int s, int) { return std::min(d, s); });
        case kBlendDifference: return formula([](int d, int s, int) { return std::abs(d - s); });
        case kBlendLighten: return formula([](int d, int s, int) { return std::max(d, s); });
        case kBlendMultiply: return formula([](int d, int s, int) { return d * s >> 8; });
        case kBlendScreen: return formula([](int d, int s, int) { return kFull - ((kFull - d) * (kFull - s) >> 8); });
        case kBlendLuminosity: return use(&Luminosity);
        case kBlendGrey: return use(&Grey);
        case kBlendLight: return use(&Light);
        case kBlendSoftLight: return use(&SoftLight);
        case kBlendTintMidTones: return formula([](int, int s, int k) { return Towards(s, k, MidToneWeight(s)); });
        case kBlendGamma: return formula([table = GammaTable(alpha)](int, int s, int) { return int{table[s]}; });
        case kBlendTintAlpha: return formula([alpha](int, int s, int k) { return Towards(s, k, alpha); });
        case kBlendColorize: return formula([](int, int s, int k) { return s * k >> 8; });
        case kBlendAdditive: return use(&Additive);
        default: return;
    }
}

}  // namespace ZTools::kernels
