/*
 * Checks the comma-separated line written for each frame and the running statistics of DrawHook
 * times. The line is split back into fields and compared with its header by position, so a column
 * added or moved in the record shifts the indices used here. Numbers are read back with strtod and
 * strtof to show that no digits were lost. The statistics are checked for median, worst and count,
 * before and after clearing.
 */
#include "orbhost/batch/frame_record.h"
#include "orbhost/messages/draw_hook_times.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

using namespace orbhost;

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    // Drops the line's last character, its line end, which would otherwise cling to the last
    // field.
    std::stringstream text(line.substr(0, line.size() - 1));
    for (std::string field; std::getline(text, field, ',');)
        fields.push_back(field);
    // getline yields nothing after a final comma, so "a,b," would give two fields; the empty third
    // is added here to keep the count equal to the header's.
    if (line.size() >= 2 && line[line.size() - 2] == ',')
        fields.emplace_back();
    return fields;
}

} // namespace

TEST(FrameRecord, OneFieldForEachHeaderAndValuesThatReadBackExactly) {
    FrameFacts facts;
    facts.number = 31;
    // Like 0.1 below, 31/30 has no exact double, so it reads back equal only if enough digits were
    // written.
    facts.time = 31.0 / 30.0;
    facts.aircraft.attitude[0] = 0.1;
    facts.aircraft.attitude[2] = -3.141592653589793;
    facts.aircraft.airspeed = 123.45f;
    const Event events[] = {Event{.time = 1.0, .kind = EventKind::Key, .key = 87},
                            Event{.time = 1.0, .kind = EventKind::Mouse, .x = 390, .y = -4}};
    facts.events = events;
    facts.drawn = {0x100, 0x101};
    facts.drawHookMicroseconds = 36.66;
    facts.ownMicroseconds = 6.04;
    const std::vector<std::string> header = Fields(FrameRecordHeader());
    const std::vector<std::string> line = Fields(FrameRecordLine(facts));
    ASSERT_EQ(line.size(), header.size());
    EXPECT_EQ(header.front(), "frame");
    EXPECT_EQ(line[0], "31");
    EXPECT_EQ(std::strtod(line[1].c_str(), nullptr), facts.time);
    EXPECT_EQ(std::strtod(line[2].c_str(), nullptr), 0.1);
    EXPECT_EQ(std::strtod(line[4].c_str(), nullptr), -3.141592653589793);
    EXPECT_EQ(std::strtof(line[8].c_str(), nullptr), 123.45f);
    EXPECT_EQ(line[12], "key 87; mouse 390 -4");
    EXPECT_EQ(line[13], "0x100; 0x101");
    EXPECT_EQ(line[14], "36.7");
    EXPECT_EQ(line[15], "6.0");
    // The difference is taken before rounding: 36.66 - 6.04 = 30.62 gives 30.6, whereas the two
    // rounded fields would give 36.7 - 6.0 = 30.7.
    EXPECT_EQ(line[16], "30.6");

    // A frame in which no window drew has no DrawHook time.
    const std::vector<std::string> idle = Fields(FrameRecordLine(FrameFacts{}));
    ASSERT_EQ(idle.size(), header.size());
    EXPECT_EQ(idle[13], "");
    // Empty rather than 0.0, which would read as a measured time.
    for (std::size_t field = 14; field < header.size(); ++field)
        EXPECT_EQ(idle[field], "");
}

TEST(DrawHookTimes, MedianAndWorst) {
    DrawHookTimes times;
    EXPECT_EQ(times.Median(), 0.0);
    for (const double time : {40.0, 10.0, 30.0, 250000.0, 20.0})
        times.Add(time);
    EXPECT_EQ(times.count(), 5);
    EXPECT_NEAR(times.Median(), 30.0, 1e-9);
    // The worst time is kept in full, though the median is held to LongestCounted, as the next
    // test shows.
    EXPECT_EQ(times.worst(), 250000.0);
    // The lower middle of an even count.
    times.Add(35.0);
    // Sorted, the six are 10, 20, 30, 35, 40 and 250000: the third counts, not the mean 32.5 of
    // the third and fourth.
    EXPECT_NEAR(times.Median(), 30.0, 1e-9);
}

// Medians worked out by hand from the sorted times, where the middle falls on either side of
// 100 µs and of the longest time counted; then forgotten, the times before count for nothing.
TEST(DrawHookTimes, MedianOfFarApartTimesAndAfterClearing) {
    struct Case {
        std::vector<double> times;
        double median;
    };
    const Case cases[] = {
        {{5.0, 100.0, 100.1, 250.0, 99.9}, 100.0},
        {{100.0, 99.9}, 99.9},
        {{0.1, 99999.9, 100000.0}, 99999.9},
        {{150000.0, 1.0, 200000.0}, DrawHookTimes::LongestCounted},
        {{7.0, 3000.5, 3000.4, 60000.0}, 3000.4},
    };
    // One object serves all the cases, so times left over from one would shift the next one's
    // count and median.
    DrawHookTimes times;
    for (const Case& c : cases) {
        for (const double time : c.times)
            times.Add(time);
        EXPECT_EQ(times.count(), static_cast<std::int64_t>(c.times.size()));
        EXPECT_NEAR(times.Median(), c.median, 1e-9) << c.times.front();
        times.Clear();
        EXPECT_EQ(times.count(), 0);
        EXPECT_EQ(times.Median(), 0.0);
    }
    for (int i = 0; i < 3; ++i)
        times.Add(300.0);
    EXPECT_NEAR(times.Median(), 300.0, 1e-9);
    // A case above added 200000, so this also shows that Clear forgets the worst time.
    EXPECT_EQ(times.worst(), 300.0);
}
