// Degrees, as scenarios give angles, and radians, as the host hands them out.
#pragma once

#include <cmath>
#include <numbers>

namespace orbhost {

inline double Radians(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    // Beyond about 5e307 degrees the product overflows; dividing first cannot.
    return std::isfinite(radians) ? radians : degrees / 180.0 * std::numbers::pi;
}

constexpr double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

} // namespace orbhost
