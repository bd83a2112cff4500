// Arithmetic that has a defined result for every input.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace ZTools {

// The integer part of `value`; the nearest limit when that is out of range, and 0 for NaN.
template <typename Int = int32_t>
constexpr Int TruncateToInt(double value) {
    using Limits = std::numeric_limits<Int>;
    if (value != value) return 0;
    if (value <= static_cast<double>(Limits::min())) return Limits::min();
    if (value >= static_cast<double>(Limits::max())) return Limits::max();
    return static_cast<Int>(value);
}

// `value`, or the nearest number that an int holds.
constexpr int32_t SaturateToInt(int64_t value) {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

// These wrap around, as the ints of scripts do.
constexpr int32_t WrappingAdd(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); }
constexpr int32_t WrappingSubtract(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} - b); }

inline float FloatPow(double base, double exponent) { return static_cast<float>(std::pow(base, exponent)); }

}  // namespace ZTools
