/*
 * Compares FormatLabel with snprintf's %d for chosen edge values and 1000 more from a fixed seed,
 * so that a failure can be repeated with the same numbers.
 */
#include "raster/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>

namespace {

std::string Printf(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

} // namespace

TEST(FormatLabel, GivesTheTextOfPercentD) {
    std::vector<std::int32_t> values = {0, -90, 90, 7, -10, 360, INT32_MIN, INT32_MAX, -1};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 1000; ++i)
        values.push_back(any(random));
    for (std::int32_t value : values) {
        const char* const text = FormatLabel(value);
        // The result must be the shared textBuffer itself, not merely equal text.
        ASSERT_EQ(text, textBuffer);
        ASSERT_EQ(std::string(text), Printf(value));
    }
}
