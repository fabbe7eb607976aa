/*
 * Checks the wording and the exit statuses of the program's messages: formatted strings against
 * text worked out by hand, then the lines for stderr, captured and compared whole.
 */
#include "orbhost/messages/failure.h"
#include "orbhost/messages/formatted.h"

#include <gtest/gtest.h>

#include <string>

using namespace orbhost;

TEST(Formatted, WritesTheFiguresAsPrintfDoesAndKeepsEveryCharacter) {
    const std::string longWord(300, 'w');
    struct Case {
        std::string text;
        const char* expected;
    };
    // The figures are rounded, not cut: 0.376 at two decimals gives 0.38. 4294967296 is 2 to the
    // 32nd, which would print as 0 if only its low 32 bits were kept.
    const Case cases[] = {
        {Formatted("no figures"), "no figures"},
        {Formatted("%s", ""), ""},
        {Formatted("%s: first frame %.2f s after", "load 2", 0.376),
         "load 2: first frame 0.38 s after"},
        {Formatted("%lld frames in %.1f s", 4294967296LL, 12.26), "4294967296 frames in 12.3 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
    // Longer than any line's buffer used to be: nothing is cut.
    EXPECT_EQ(Formatted("<%s>", longWord.c_str()), "<" + longWord + ">");
}

TEST(Warn, SaysOneLineNamedForTheProgramWithControlCharactersEscaped) {
    testing::internal::CaptureStderr();
    Warn("load 2: crashed\n\tin DrawHook\x01");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "orbhost: load 2: crashed\\n\\tin DrawHook\\x01\n");

    testing::internal::CaptureStderr();
    // Fail hands back the status it is given, and ExitRunFailed when it is given none.
    EXPECT_EQ(Fail("out of memory", ExitBadInput), ExitBadInput);
    EXPECT_EQ(Fail("a fault"), ExitRunFailed);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "orbhost: out of memory\norbhost: a fault\n");
}
