#include "tiny_frame.h"

#include <gtest/gtest.h>

using orbtest::TinyFrame;

TEST(ClearFrame, ZeroesExactlyWidthTimesHeightPixels) {
    TinyFrame tiny(400, 200);
    ClearFrame(tiny.frame());
    EXPECT_EQ(tiny.PixelsOf(0).size(), 400u * 200u);
    EXPECT_TRUE(tiny.SentinelsIntact());
}

TEST(ClearFrame, LeavesAFrameWithoutPixelsAlone) {
    FrameBuffer frame{nullptr, 0, 200, 400};
    ClearFrame(&frame);
    EXPECT_EQ(frame.pixels, nullptr);
}

TEST(ClearFrame, WritesNothingForEmptyOrNegativeSizes) {
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}, {-3, -4}, {-1, 7}}) {
        TinyFrame tiny(1, 1);
        FrameBuffer frame = *tiny.frame();
        frame.width = width;
        frame.height = height;
        ClearFrame(&frame);
        EXPECT_EQ(tiny.At(0, 0), TinyFrame::Background) << width << " x " << height;
        EXPECT_TRUE(tiny.SentinelsIntact());
    }
}
