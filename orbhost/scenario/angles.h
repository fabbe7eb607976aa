// Degrees, as scenarios give angles, and radians, as the host hands them out.
#pragma once

#include <numbers>

namespace orbhost {

constexpr double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

constexpr double Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

} // namespace orbhost
