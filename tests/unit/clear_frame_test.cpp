/*
 * Checks that ClearFrame zeroes the width times height pixels of a frame and nothing around them.
 * The cells beside the frame hold a known value, so a write too many shows as a changed cell;
 * frames with no pixels or no area must come through untouched.
 */
#include "tiny_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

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
    // The pair -3, -4 has the positive product 12, so looking at the product alone would not stop
    // the clear.
    for (const auto& [width, height] : {std::pair{0, 0}, {0, 5}, {5, 0}, {-3, -4}, {-1, 7}}) {
        TinyFrame tiny(1, 1);
        // The copy shares the pixels of the 1 x 1 frame, so a stray write would land where At and
        // the sentinels show it.
        FrameBuffer frame = *tiny.frame();
        frame.width = width;
        frame.height = height;
        ClearFrame(&frame);
        EXPECT_EQ(tiny.At(0, 0), TinyFrame::Background) << width << " x " << height;
        EXPECT_TRUE(tiny.SentinelsIntact());
    }
}

// The clear is one string store whose width and alignment the processor chooses: every
// start within 16 bytes and every length up to 64 pixels, in one row and in several.
TEST(ClearFrame, ClearsExactlyTheFrameAtEveryAlignment) {
    constexpr int Before = 8;
    // The last start is 11, so the longest frame ends before cell 75 of 84 and leaves nine cells
    // to catch an overrun.
    alignas(16) Colour storage[Before + 4 + 64 + 8];
    for (int start = Before; start < Before + 4; ++start) {
        for (int count = 1; count <= 64; ++count) {
            for (const auto& [width, height] : {std::pair{count, 1}, {1, count}}) {
                std::fill(std::begin(storage), std::end(storage), TinyFrame::Background);
                FrameBuffer frame{storage + start, 0, height, width};
                ClearFrame(&frame);
                for (int i = 0; i < static_cast<int>(std::size(storage)); ++i) {
                    const bool inFrame = i >= start && i < start + count;
                    ASSERT_EQ(storage[i], inFrame ? 0u : TinyFrame::Background)
                        << "pixel " << i - start << " of a " << width << " x " << height
                        << " frame starting " << (start - Before) * 4 << " bytes past a vector";
                }
            }
        }
    }
}
