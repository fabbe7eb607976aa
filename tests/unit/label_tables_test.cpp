/*
 * Checks the ready-made label tables against snprintf's %d. Copied reads a table through
 * CopyLabel, and Printed builds the expected list by running a loop's bounds with a function from
 * index to value, so a wrong count or order fails as well as a wrong text.
 */
#include "instruments/label_tables.h"
#include "raster/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Printf(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return text;
}

// A table's texts as the labels are drawn, in loop order, through the text buffer.
template <std::size_t Size>
std::vector<std::string> Copied(const std::array<LabelText, Size>& table) {
    std::vector<std::string> texts;
    for (const LabelText& label : table)
        texts.emplace_back(CopyLabel(label));
    return texts;
}

std::vector<std::string> Printed(std::int32_t first, std::int32_t end, std::int32_t step,
                                 std::int32_t (*valueOf)(std::int32_t)) {
    std::vector<std::string> texts;
    for (std::int32_t i = first; i < end; i += step)
        texts.push_back(Printf(valueOf(i)));
    return texts;
}

} // namespace

// Each table holds "%d" of its loop's label values, pass by pass, with the loops' own bounds.
TEST(LabelTables, HoldThePercentDTextOfEveryPassOfTheirLoops) {
    EXPECT_EQ(Copied(PitchScaleLabels), Printed(-90, 100, 30, [](std::int32_t i) { return i; }));
    EXPECT_EQ(Copied(TapeLabels), Printed(-360, 20, 10, [](std::int32_t i) { return -i; }));
    EXPECT_EQ(Copied(HeadingLabels), Printed(-370, 15, 5, [](std::int32_t i) {
                  // The wrap keeps the headings within 0 to 360: i = -370 gives 10, i = -360 gives
                  // 360 and i = 5 gives 355.
                  return -(i > 0 ? i - 360 : i < -360 ? i + 360 : i);
              }));
    EXPECT_EQ(Copied(VerticalSpeedLabels),
              Printed(-150, 151, 5, [](std::int32_t i) { return -i * 100; }));
}

TEST(LabelTables, MakeTheTextsOfEveryKindOfValue) {
    for (const std::int32_t value : {0, 7, -7, 10, -10, 355, 999999, -999999})
        EXPECT_EQ(std::string(MakeLabelText(value).text), Printf(value));
    // -999999 takes seven characters and fits; -1000000 needs eight and must be reported as not
    // fitting.
    EXPECT_FALSE(AllFit(std::array{MakeLabelText(-1000000)}));
}
