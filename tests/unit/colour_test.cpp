/*
 * Pins the layout of a packed colour, with red above green above blue, and the palette built on
 * it.
 */
#include "raster/colour.h"
#include "tests/support/display_colours.h"

#include <gtest/gtest.h>

TEST(PackColour, PlacesRedGreenBlueInTheirBytes) {
    // 255 << 16 | 255 << 8 gives 0xFFFF00; the byte above red stays zero.
    EXPECT_EQ(PackColour(255, 255, 0), 0xFFFF00u);
    EXPECT_EQ(PackColour(0, 0, 255), 0x0000FFu);
    EXPECT_EQ(PackColour(255, 0, 0), 0xFF0000u);
    EXPECT_EQ(PackColour(0, 0, 0), 0u);
}

TEST(Palette, IsComputedBeforeAnyEntryPointRuns) {
    EXPECT_EQ(ColourBlack, 0x000000u);
    EXPECT_EQ(ColourWhite, 0xFFFFFFu);
    EXPECT_EQ(ColourGreen, orbtest::Green);
    EXPECT_EQ(ColourRed, orbtest::Red);
    EXPECT_EQ(ColourYellow, 0xFFFF00u);
    EXPECT_EQ(ColourBlue, 0x0000FFu);
}
