/*
 * Checks TruncateToInt32 with one table of values whose whole part fits in 32 bits and another of
 * values beyond that range, infinities and NaN.
 */
#include "instruments/truncate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    double value;
    std::int32_t expected;
};

} // namespace

TEST(TruncateToInt32, DropsTheFractionTowardZero) {
    // 2147483647.999 and -2147483648.999 lie just outside the integer limits but their whole parts
    // do not, so dropping the fraction already gives Max and Min.
    const Case cases[] = {{152.24, 152},
                          {-207.76, -207},
                          {0.9999, 0},
                          {-0.9999, 0},
                          {-0.0, 0},
                          {49.999998608623279, 49},
                          {-6.366, -6},
                          {2147483647.0, Max},
                          {2147483647.999, Max},
                          {-2147483647.5, Min + 1},
                          {-2147483648.0, Min},
                          {-2147483648.999, Min}};
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}

TEST(TruncateToInt32, HoldsValuesBeyondTheRangeAtItsNearerEnd) {
    // 4294967295.0 must give Max, where keeping only the low 32 bits would give -1. NaN of either
    // sign gives Min.
    const Case cases[] = {{2147483648.0, Max}, {4294967295.0, Max},  {1e300, Max},
                          {Inf, Max},          {-2147483649.0, Min}, {-1e300, Min},
                          {-Inf, Min},         {NaN, Min},           {-NaN, Min}};
    for (const Case& c : cases)
        EXPECT_EQ(TruncateToInt32(c.value), c.expected) << c.value;
}
