// Parameters store a position in their range, so a value seldom comes back exactly as it was set.
#pragma once

#include <cfloat>
#include <cmath>

namespace ZTools {

// Whether value is what may become of exact when it is stored as a position in a range that starts at minimum.
inline bool EqualsDespiteRounding(double value, double exact, double minimum) {
    // The position is a float, whose error grows with the distance from the minimum; so are the value and the minimum.
    const double tolerance = FLT_EPSILON * (std::abs(exact - minimum) + std::abs(exact));
    return value == exact || (std::isfinite(tolerance) && std::abs(value - exact) <= tolerance);
}

}  // namespace ZTools
