/*
 * Feeds scenario text to the parser and checks either the values read or the exact error message.
 * Nearly every test goes through Parse, whose result has an empty error and a Scenario on success,
 * or a message naming file, line and fault. Lines that set flight values become key frames and the
 * other timed lines become events, so the two lists are checked apart. The last test reads the
 * scenario files from disk and puts them through the same path.
 */
#include "orbhost/scenario/scenario.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace orbhost;

namespace {

// The name only labels the errors, which is why the expected messages below start with
// "test.scn:"; the text itself comes from the caller.
host::Result<Scenario> Parse(const std::string& text) {
    return ParseScenario(text, "test.scn");
}

} // namespace

TEST(Scenario, ReadsEveryKindOfLine) {
    const host::Result<Scenario> read =
        Parse("# a comment line\n"
              "rate 25   # frames a second\n"
              "screen 800 600\n"
              "\n"
              "at 0 pitch 1.5 roll -2 airspeed 100 height 50 heading 90 "
              "vspeed -3 inverted yes\n"
              "at 0.5 key W\n"
              "at 0.5 key 65\n"
              "at 1 mouse 390 -4\n"
              "at 2 roll 30\n"
              "at 2 screen 640 480\n"
              "at 3 starthook\n"
              "end 10\n");
    // Stops the test here on a parse error, before the result is dereferenced.
    ASSERT_EQ(read.error(), "");
    const Scenario& s = *read;
    EXPECT_EQ(s.rate, 25.0);
    // The opening size stays as the screen line gave it; the later change to 640 by 480 is kept as
    // an event.
    EXPECT_EQ(s.screenWidth, 800);
    EXPECT_EQ(s.screenHeight, 600);
    EXPECT_EQ(s.end, 10.0);
    ASSERT_EQ(s.keyFrames.size(), 2u);
    const FlightValues& first = s.keyFrames[0].values;
    EXPECT_EQ(first.pitch, 1.5);
    EXPECT_EQ(first.roll, -2.0);
    EXPECT_EQ(first.airspeed, 100.0);
    EXPECT_EQ(first.height, 50.0);
    EXPECT_EQ(first.heading, 90.0);
    EXPECT_EQ(first.verticalSpeed, -3.0);
    EXPECT_EQ(first.inverted, Inverted::Yes);
    // A key frame keeps what it does not name from the one before.
    const FlightValues& second = s.keyFrames[1].values;
    EXPECT_EQ(s.keyFrames[1].time, 2.0);
    EXPECT_EQ(second.roll, 30.0);
    EXPECT_EQ(second.pitch, 1.5);
    EXPECT_EQ(second.inverted, Inverted::Yes);

    ASSERT_EQ(s.events.size(), 5u);
    EXPECT_EQ(s.events[0].kind, EventKind::Key);
    // A letter is read as its character code, W being 87, while a number such as 65 is taken as
    // the code itself.
    EXPECT_EQ(s.events[0].key, 87);
    EXPECT_EQ(s.events[0].line, 6);
    EXPECT_EQ(s.events[1].key, 65);
    EXPECT_EQ(s.events[2].kind, EventKind::Mouse);
    EXPECT_EQ(s.events[2].x, 390);
    // Mouse positions may be negative, unlike times and screen sizes.
    EXPECT_EQ(s.events[2].y, -4);
    EXPECT_EQ(s.events[3].kind, EventKind::Screen);
    EXPECT_EQ(s.events[3].width, 640);
    EXPECT_EQ(s.events[3].height, 480);
    EXPECT_EQ(s.events[4].kind, EventKind::StartHook);
    EXPECT_EQ(s.events[4].time, 3.0);
}

TEST(Scenario, DefaultsAndEndAtTheLastTime) {
    // With no end line, the run ends at the last time named, here 4 s.
    const host::Result<Scenario> read = Parse("at 4 key 87\n");
    ASSERT_EQ(read.error(), "");
    EXPECT_EQ(read->rate, 30.0);
    EXPECT_EQ(read->screenWidth, 1024);
    EXPECT_EQ(read->screenHeight, 768);
    EXPECT_EQ(read->end, 4.0);
    // Empty text is a valid scenario, made of defaults alone.
    EXPECT_EQ(Parse("").error(), "");
}

TEST(Scenario, ABadLineNamesFileLineAndFault) {
    struct Case {
        std::string text;
        std::string error;
    };
    // A message quotes at most the first 40 characters of a word, then "...", so a huge word
    // cannot make a huge error.
    const std::string tenMegabytes(10 * 1024 * 1024, 'x');
    const Case cases[] = {
        {"rate 30\nflap 3\n", "test.scn:2: unknown word 'flap' (expected rate, screen, end or at)"},
        {"rate fast\n", "test.scn:1: rate 'fast' is not a number"},
        {"rate 0\n", "test.scn:1: rate 0 is not above 0 and at most 1000"},
        {"rate 30\nrate 25\n", "test.scn:2: 'rate' is given twice"},
        {"rate\n", "test.scn:1: expected 'rate FRAMES-PER-SECOND'"},
        {"screen 800\n", "test.scn:1: expected 'screen WIDTH HEIGHT'"},
        {"screen 0 600\n", "test.scn:1: screen size 0 is not between 1 and 8192"},
        {"screen 800 6e2\n", "test.scn:1: screen size '6e2' is not a whole number"},
        {"at 1\n", "test.scn:1: expected 'at SECONDS' and a key frame or an event"},
        {"at -1 key W\n", "test.scn:1: time -1 is negative"},
        {"at inf key W\n", "test.scn:1: time 'inf' is not a number"},
        {"at 2 key W\n\nat 1 key W\n", "test.scn:3: time 1 is earlier than the line before"},
        {"at 1 pitch 2\nat 1 roll 3\n", "test.scn:2: a key frame at 1 is given already"},
        {"at 1 pitch 2 rool 3\n",
         "test.scn:1: unknown word 'rool' (expected pitch, roll, inverted, airspeed, height, "
         "heading, vspeed, onward, key, mouse, screen or starthook)"},
        {"at 1 pitch 2 onward\n", "test.scn:1: 'onward' needs a key frame before it"},
        {"at 1 pitch 2\nat 2 onward onward\n", "test.scn:2: 'onward' is given twice"},
        {"at 1 pitch\n", "test.scn:1: 'pitch' has no value"},
        {"at 1 pitch 2 pitch 3\n", "test.scn:1: 'pitch' is given twice"},
        {"at 1 pitch 2x\n", "test.scn:1: pitch '2x' is not a number"},
        {"at 1 inverted maybe\n", "test.scn:1: inverted 'maybe' is not yes, no or auto"},
        {"at 1 key\n", "test.scn:1: expected 'at SECONDS key CODE'"},
        {"at 1 key WW\n", "test.scn:1: key code 'WW' is not a whole number"},
        {"at 1 mouse 3\n", "test.scn:1: expected 'at SECONDS mouse X Y'"},
        {"at 1 mouse 3 4.5\n", "test.scn:1: mouse y '4.5' is not a whole number"},
        {"at 1 screen 800 99999\n", "test.scn:1: screen size 99999 is not between 1 and 8192"},
        {"at 1 starthook now\n", "test.scn:1: expected 'at SECONDS starthook'"},
        {"end 2\nat 1 key W\nend 3\n", "test.scn:3: 'end' is given twice"},
        {"end 2\nat 3 key W\n", "test.scn:1: end is earlier than the last time the scenario names"},
        // Beyond a day, out of range, an event beside a key frame.
        {"at 1e18 key W\n",
         "test.scn:1: time 1e18 is beyond 86400 s (a day), the longest a scenario may run"},
        {"end 1e9\n",
         "test.scn:1: end 1e9 is beyond 86400 s (a day), the longest a scenario may run"},
        {"at 1e309 key W\n", "test.scn:1: time '1e309' is out of range"},
        {"at 1 pitch 1e-400\n", "test.scn:1: pitch '1e-400' is out of range"},
        {"at 1 key 99999999999\n", "test.scn:1: key code '99999999999' is out of range"},
        {"at 1 pitch 3 key W\n",
         "test.scn:1: an event cannot share a line with a key frame; give 'key' a line of its own"},
        {"at 1 mouse 3 4 roll 2\n", "test.scn:1: an event cannot share a line with a key frame; "
                                    "give 'mouse' a line of its own"},
        // What the scenario says is shown escaped, and a long word cut.
        {std::string("fl\0p 3\n", 7),
         "test.scn:1: unknown word 'fl\\x00p' (expected rate, screen, end or at)"},
        {"at 1 pitch 2\x1B[2J\n", "test.scn:1: pitch '2\\x1B[2J' is not a number"},
        {"at 1 key\tW\tW\n", "test.scn:1: expected 'at SECONDS key CODE'"},
        {"rate 30\n" + tenMegabytes + "\n", "test.scn:2: unknown word '" +
                                                tenMegabytes.substr(0, 40) +
                                                "...' (expected rate, screen, end or at)"},
    };
    for (const Case& c : cases) {
        const host::Result<Scenario> read = Parse(c.text);
        // The whole message is compared, so a change of wording in the parser must be made in the
        // table too.
        EXPECT_EQ(read.error(), c.error);
        EXPECT_FALSE(read) << c.error;
    }
}

TEST(Scenario, AByteOrderMarkMayStartTheText) {
    const host::Result<Scenario> read = Parse("\xEF\xBB\xBFrate 25\nat 1 key W\n");
    ASSERT_EQ(read.error(), "");
    EXPECT_EQ(read->rate, 25.0);
    EXPECT_EQ(read->events.size(), 1u);
    // Past the start of the text the mark is part of the word it touches, so "end" is no longer
    // recognised. The literal is split because the e of "end" is a hex digit and would be read
    // into the \xBF escape. The first 24 characters end just before the quoted word.
    EXPECT_EQ(Parse("rate 25\n\xEF\xBB\xBF"
                    "end 3\n")
                  .error()
                  .substr(0, 24),
              "test.scn:2: unknown word");
}

TEST(Scenario, ShippedScenariosRead) {
    for (const char* name : {"demo.scn", "edge_cases.scn"}) {
        // The folder and name are joined as they are, so ORB_SCENARIO_FOLDER must end with a
        // separator. Binary mode hands the parser the file's bytes with no line ending translated.
        std::ifstream in(std::string(ORB_SCENARIO_FOLDER) + name, std::ios::binary);
        // A file that did not open would read as empty text, which parses without an error, so the
        // cause is reported here.
        ASSERT_TRUE(in) << name;
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        const host::Result<Scenario> read = Parse(text);
        EXPECT_EQ(read.error(), "") << name;
        EXPECT_FALSE(read->keyFrames.empty()) << name;
        EXPECT_FALSE(read->events.empty()) << name;
    }
}
