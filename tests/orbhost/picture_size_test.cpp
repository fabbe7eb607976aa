/*
 * Checks which picture sizes are allowed, then the sizes worked out for thumbnails and contact
 * sheets. PictureSize holds 64-bit sides, so a size too large to make can still be computed and
 * then refused by PictureFits. The sheet tests fill in a Scenario by hand and measure the sheet
 * from the plan that SheetPlan makes of it.
 */
#include "orbhost/batch/run_plan.h"
#include "orbhost/scenario/frame_clock.h"
#include "orbhost/screen/contact_sheet.h"
#include "orbhost/screen/image.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orbhost;

namespace {

RunPlan SheetPlan(const Scenario& scenario, int frames) {
    Options options;
    options.sheet = frames;
    return PlanRun(scenario, options);
}

} // namespace

TEST(PictureSize, PicturesBeyondTheBoundAreSeenNotWrapped) {
    struct Case {
        PictureSize size;
        bool fits;
    };
    // 8192 by 8192 is 67108864 pixels and fits, while one more column is too much area. 65536 by
    // 65536 is 2^32 pixels, which would count as 0 in 32 bits.
    const Case cases[] = {
        {{1024, 768}, true},
        {{8192, 8192}, true},
        {{LargestPictureSide, 1}, true},
        {{LargestPictureSide + 1, 1}, false},
        {{1, LargestPictureSide + 1}, false},
        {{8193, 8192}, false},
        // Sides whose product wraps in 32 bits.
        {{65536, 65536}, false},
        {{std::int64_t{1} << 40, 1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureFits(c.size), c.fits) << SizeText(c.size);
        // Image takes 32-bit sides, so the 2^40 width is left out: the cast would turn it into 0.
        if (!c.fits && c.size.width <= INT32_MAX) {
            EXPECT_THROW(Image(static_cast<std::int32_t>(c.size.width),
                               static_cast<std::int32_t>(c.size.height)),
                         std::length_error)
                << SizeText(c.size);
        }
    }
}

TEST(PictureSize, AThumbnailKeepsItsLongerSideAndShape) {
    struct Case {
        PictureSize picture, thumbnail;
    };
    // 24 by 8192 scales to 1.5 by 512 and is cut to 1 wide; 1 by 8192 would scale to less than a
    // pixel and is held at 1. A small picture is enlarged.
    const Case cases[] = {
        {{1024, 768}, {512, 384}}, {{768, 1024}, {384, 512}}, {{24, 8192}, {1, 512}},
        {{1, 8192}, {1, 512}},     {{8192, 1}, {512, 1}},     {{100, 50}, {512, 256}},
    };
    for (const Case& c : cases) {
        const PictureSize size = ThumbnailSize(c.picture);
        EXPECT_EQ(size.width, c.thumbnail.width) << SizeText(c.picture);
        EXPECT_EQ(size.height, c.thumbnail.height) << SizeText(c.picture);
    }
    const Image thumbnail = Thumbnail(Image(1, 8192, 0x00FFFFFF));
    EXPECT_EQ(thumbnail.width, 1);
    EXPECT_EQ(thumbnail.height, 512);
    EXPECT_EQ(thumbnail.At(0, 511), 0x00FFFFFFu);
}

// The sheets that used to overflow the encoder's arithmetic: a tall screen in one row of
// sixteen, and thousands of frames of a landscape screen.
TEST(PictureSize, ASheetSizeIsCountedIn64Bits) {
    Scenario tall;
    tall.rate = 1;
    tall.screenWidth = 24;
    tall.screenHeight = 8192;
    tall.end = 15;
    tall.events.push_back(
        Event{.time = 0.5, .kind = EventKind::Screen, .width = 1024, .height = 768, .line = 3});
    // The first screen's thumbnail is 1 by 512 and the later one's 512 by 384, so a cell must be
    // 512 each way to hold both.
    const PictureSize sheet = SheetSizeOf(SheetPlan(tall, 16), 16, 10);
    // Gaps of 8 around each cell and under each label.
    EXPECT_EQ(sheet.width, 8 + 16 * (512 + 8));
    EXPECT_EQ(sheet.height, 8 + (512 + 10 + 8 + 8));
    EXPECT_TRUE(PictureFits(sheet));

    Scenario many;
    many.rate = 30;
    many.end = 300;
    EXPECT_FALSE(PictureFits(SheetSizeOf(SheetPlan(many, 7000), 4, 10)));
    EXPECT_TRUE(PictureFits(SheetSizeOf(SheetPlan(many, 20), 4, 10)));
    // More sheet frames than the run has are the frames it has.
    Scenario brief;
    // At the default 30 frames a second, 0.1 s holds frames 0 to 3.
    brief.end = 0.1;
    EXPECT_EQ(SheetFrameCount(LastFrameOf(brief), 1000), 4u);
    EXPECT_EQ(SheetFrameNumbers(LastFrameOf(brief), 1000).size(), 4u);
}
