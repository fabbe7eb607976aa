/*
 * Checks SaturatingAdd within the range, exactly at its limits and past them. Max - 100 plus 100
 * reaches Max without overflow, while -100 plus Min + 99 is one below Min and is held there.
 */
#include "instruments/saturating_add.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(SaturatingAdd, AddsInRangeAndHoldsOverflowAtTheNearerEnd) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    const struct {
        std::int32_t a, b, sum;
    } cases[] = {{100, -6, 94},         {100, 101, 201},       {Max, Min, -1},
                 {Max - 100, 100, Max}, {100, Max, Max},       {Max, Max, Max},
                 {Min, -1, Min},        {-100, Min + 99, Min}, {Min, Min, Min}};
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}
