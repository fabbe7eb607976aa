/*
 * Feeds command lines to ParseOptions and checks the three ways a reading can end. A good line
 * sets run and fills in options. Help and version leave run false, with a success status and their
 * text in output. A bad line leaves run false too, with ExitBadInput and a single message in
 * error. The tests create no files: the names in them are only words to be read.
 */
#include "orbhost/messages/exit_status.h"
#include "orbhost/options/options.h"

#include <gtest/gtest.h>

using namespace orbhost;

namespace {

// Lets a test write its words as a braced list. They are the arguments alone, without the
// program's name in front.
OptionsRead Parse(std::vector<std::string> arguments) {
    return ParseOptions(arguments);
}

} // namespace

TEST(Options, ReadsEachOptionInBothForms) {
    // The two forms, a value in the next word and a value after "=", are mixed on one line; the
    // scenario is the word that no option took.
    const OptionsRead read = Parse({"--plugin", "p.dll", "--fonts=f", "--out", "o", "--every=3",
                                    "--sheet", "0", "--columns=9", "a.scn"});
    // Stops here when the line was refused, so that the error is shown instead of a string of
    // wrong fields.
    ASSERT_TRUE(read.run) << read.error;
    const Options& o = read.options;
    EXPECT_EQ(o.scenario, "a.scn");
    EXPECT_EQ(o.plugin, "p.dll");
    EXPECT_EQ(o.fontFolder, "f");
    EXPECT_EQ(o.out, "o");
    EXPECT_EQ(o.every, 3);
    // Zero is the lowest value taken, and it differs from the default of 20, so it shows that the
    // option was read.
    EXPECT_EQ(o.sheet, 0);
    EXPECT_EQ(o.columns, 9);

    // A path from the root is a scenario, on Windows too.
    const OptionsRead rooted = Parse({"--out", "/o", "/s/a.scn"});
    // A parser that took a leading slash for an option, as is the custom on Windows, would fail
    // here.
    ASSERT_TRUE(rooted.run) << rooted.error;
    EXPECT_EQ(rooted.options.scenario, "/s/a.scn");
    EXPECT_EQ(rooted.options.out, "/o");

    const OptionsRead defaults = Parse({"a.scn"});
    ASSERT_TRUE(defaults.run);
    EXPECT_EQ(defaults.options.out, "out");
    // A user cannot give -1, as the option takes whole numbers from 0, so the default stays
    // distinct from "--every 0".
    EXPECT_EQ(defaults.options.every, -1);
    EXPECT_EQ(defaults.options.sheet, 20);
    EXPECT_EQ(defaults.options.columns, 4);
    EXPECT_TRUE(defaults.options.report);
    EXPECT_FALSE(Parse({"--no-report", "a.scn"}).options.report);
    // Options are still read after the scenario's name.
    EXPECT_TRUE(Parse({"a.scn", "--report"}).options.report);
    EXPECT_TRUE(defaults.options.plugin.empty());
}

TEST(Options, DoubleDashEndsTheOptions) {
    struct Case {
        std::vector<std::string> arguments;
        const char* scenario;
        int animation;
    };
    // Only the first "--" ends the options. In the second row 50 is read before it, and "--every"
    // after it is a name, not an option lacking its value; in the last row the second "--" is
    // itself the scenario. Rows without --animation expect 0.
    const Case cases[] = {
        {{"--", "a.scn"}, "a.scn", 0},
        {{"--animation", "50", "--", "--every"}, "--every", 50},
        {{"--", "-"}, "-", 0},
        {{"--animation=0", "--", "--"}, "--", 0},
    };
    for (const Case& c : cases) {
        const OptionsRead read = Parse(c.arguments);
        ASSERT_TRUE(read.run) << read.error;
        EXPECT_EQ(read.options.scenario, c.scenario);
        EXPECT_EQ(read.options.animation, c.animation);
    }
}

TEST(Options, LiveNeedsNoScenario) {
    // The same line without --live would be refused for having no scenario.
    const OptionsRead alone = Parse({"--live"});
    ASSERT_TRUE(alone.run) << alone.error;
    EXPECT_TRUE(alone.options.live);
    EXPECT_TRUE(alone.options.scenario.empty());

    const OptionsRead full =
        Parse({"--live", "--record", "r.scn", "--screenshot=s.png", "--plugin", "p.dll", "a.scn"});
    ASSERT_TRUE(full.run) << full.error;
    EXPECT_EQ(full.options.scenario, "a.scn");
    EXPECT_EQ(full.options.record, "r.scn");
    EXPECT_EQ(full.options.screenshot, "s.png");
    EXPECT_FALSE(Parse({"a.scn"}).options.live);

    // The live window's frames are traced as a batch run's are.
    const OptionsRead traced = Parse({"--live", "--trace", "t.json", "--trace-frames", "5:9"});
    ASSERT_TRUE(traced.run) << traced.error;
    EXPECT_EQ(traced.options.trace, "t.json");
    // "5:9" is split at the colon into the first and the last frame.
    EXPECT_EQ(traced.options.traceFirst, 5);
    EXPECT_EQ(traced.options.traceLast, 9);
}

TEST(Options, HelpAndVersionEndTheRunWithSuccess) {
    for (const char* help : {"-h", "--help"}) {
        const OptionsRead read = Parse({help});
        EXPECT_FALSE(read.run);
        EXPECT_EQ(read.status, ExitSuccess);
        // Text that was asked for goes to output, so error stays empty.
        EXPECT_EQ(read.error, "");
        for (const char* word :
             {"--out DIR", "--every N", "--sheet N", "--columns N", "--plugin FILE", "--fonts DIR",
              "--version", "130", "--live", "--record FILE", "--screenshot FILE", "Esc"})
            EXPECT_NE(read.output.find(word), std::string::npos) << word;
        // Every option's description starts in the same column.
        EXPECT_NE(read.output.find("\n  --record FILE               With --live"),
                  std::string::npos)
            << read.output;
    }
    const OptionsRead version = Parse({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.status, ExitSuccess);
    // Compared whole, line end included.
    EXPECT_EQ(version.output, "orbhost 1.0\n");
}

TEST(Options, ABadCommandLineSaysWhatIsWrongWithStatusTwo) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // Where a line has several faults, the rows also fix which one is told: an unknown option goes
    // before a missing scenario, and so does --screenshot without --live. Of three scenarios only
    // the first two are named. 99999999999 does not fit 32 bits and must be refused, not wrapped
    // round. "--no-report" is reported under the name --report. In "--every=", "5" the 5 must not
    // be taken as the value.
    const Case cases[] = {
        {{}, "no scenario given"},
        {{"--out=o"}, "no scenario given"},
        {{"--speed", "3", "a.scn"}, "unknown option --speed"},
        {{"--out=o", "--speed=3"}, "unknown option --speed=3"},
        {{"a.scn", "b.scn", "c.scn"}, "more than one scenario: a.scn, b.scn"},
        {{"a.scn", "--out"}, "--out: 1 required DIR missing"},
        {{"--every", "x", "a.scn"}, "--every: 'x' is not a whole number of at least 0"},
        {{"--sheet=-1", "a.scn"}, "--sheet: '-1' is not a whole number of at least 0"},
        {{"--columns", "0", "a.scn"}, "--columns: '0' is not a whole number of at least 1"},
        {{"--every", "99999999999", "a.scn"},
         "--every: '99999999999' is not a whole number of at least 0"},
        {{"--record", "r.scn", "a.scn"}, "--record requires --live"},
        {{"--screenshot=s.png"}, "--screenshot requires --live"},
        {{"--live", "a.scn", "b.scn"}, "more than one scenario: a.scn, b.scn"},
        {{"--live", "--out", "o"}, "--out is for batch runs; --live writes no pictures"},
        {{"a.scn", "--animation=15", "--live"},
         "--animation is for batch runs; --live writes no pictures"},
        {{"--live", "--no-report"}, "--report is for batch runs; --live writes no pictures"},
        {{"--live", "--trace-frames", "0:3"}, "--trace-frames requires --trace"},
        // An empty value is an error of its own, not a missing one that takes the next word.
        {{"--out=", "a.scn"}, "--out: the value is empty"},
        {{"--every=", "5", "a.scn"}, "--every: the value is empty"},
        {{"--plugin", "", "a.scn"}, "--plugin: the value is empty"},
        {{"--live", "--record", ""}, "--record: the value is empty"},
        {{"--live", "--screenshot="}, "--screenshot: the value is empty"},
        {{"--fonts", "", "a.scn"}, "--fonts: the value is empty"},
        {{"--out", "o", ""}, "an empty word where the scenario's name goes"},
        // Counts within what the help says.
        {{"--animation", "1000", "a.scn"},
         "--animation: '1000' is not a whole number from 0 to 50"},
        {{"--animation=51", "a.scn"}, "--animation: '51' is not a whole number from 0 to 50"},
        {{"--animation=-1", "a.scn"}, "--animation: '-1' is not a whole number from 0 to 50"},
        // After "--" every word is a scenario.
        {{"a.scn", "--", "b.scn"}, "more than one scenario: a.scn, b.scn"},
        {{"--", "a.scn", "--every"}, "more than one scenario: a.scn, --every"},
        {{"--out", "o", "--"}, "no scenario given"},
    };
    for (const Case& c : cases) {
        const OptionsRead read = Parse(c.arguments);
        // The expected message labels a failure, as it tells the rows apart better than an index
        // would.
        EXPECT_FALSE(read.run) << c.error;
        EXPECT_EQ(read.status, ExitBadInput) << c.error;
        // The whole message is compared, so a second complaint added to it would fail.
        EXPECT_EQ(read.error, c.error);
    }
}
