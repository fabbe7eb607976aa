/*
 * Pins the wording that lists a run's outputs: a table of records goes through WrittenText, and
 * Counted is checked for its singular and plural.
 */
#include "orbhost/batch/summary.h"

#include <gtest/gtest.h>

using namespace orbhost;

TEST(Summary, NamesEachThingWrittenOnceWithItsPlace) {
    struct Case {
        RunWritten written;
        const char* text;
    };
    // A picture count of 0 is still named, in the plural, while an animation count of -1 leaves
    // the animation out. Only the last two places are joined by "and".
    const Case cases[] = {
        {{"o/", 1, "", -1, "", ""}, "1 picture in o/"},
        {{"o/", 0, "", -1, "", ""}, "0 pictures in o/"},
        {{"o/", 3, "o/contact_sheet.png", -1, "", ""}, "3 pictures in o/ and o/contact_sheet.png"},
        {{"t10/", 2, "", 1, "t10/animation.frames", ""},
         "2 pictures in t10/ and 1 frame of an animation in t10/animation.frames"},
        {{"t10/", 2, "t10/contact_sheet.png", 40, "t10/animation.frames", ""},
         "2 pictures in t10/, t10/contact_sheet.png and 40 frames of an animation in "
         "t10/animation.frames"},
        {{"o/", 2, "o/contact_sheet.png", -1, "", "o/report.html"},
         "2 pictures in o/, o/contact_sheet.png and o/report.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrittenText(c.written), c.text);
    EXPECT_EQ(Counted(1, "frame"), "1 frame");
    EXPECT_EQ(Counted(31, "frame"), "31 frames");
}
