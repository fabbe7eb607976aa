// The one conversion from a floating value to a pixel position or label value.
#pragma once

#include <cstdint>
#include <limits>

// Truncates toward zero. Defined for every input, where a plain conversion is not: values
// at or beyond the 32-bit range saturate to its nearer end, and a non-number gives
// INT32_MIN, which puts whatever it positions far off the frame.
constexpr std::int32_t TruncateToInt32(double value) {
    constexpr double Limit = 2147483648.0; // 2^31
    if (value != value)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= Limit)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -Limit)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
