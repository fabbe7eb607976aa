// The host's services timing themselves: each call a slice, a service called inside another
// counted but not timed twice, the calls past the table's room counted and timed, and the
// tick clock's microseconds against the steady clock's.
#include "host/crash_guard.h"
#include "host/service_times.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

void SpinFor(std::chrono::microseconds time) {
    const Clock::time_point end = Clock::now() + time;
    while (Clock::now() < end) {
    }
}

double MicrosecondsOf(const host::ServiceSlice& slice) {
    return host::TicksToMicroseconds(slice.end - slice.begin);
}

} // namespace

// As the plug-in calling OpenWindow, whose hook calls AcquireDataCell: the outer slice holds
// the inner one's time, which is not added again.
TEST(ServiceTimes, TimeAServiceCalledInsideAnotherOnce) {
    host::ServiceTimes& times = host::TheServiceTimes();
    times.Clear();
    {
        const host::InHostService outer("OpenWindow", nullptr);
        SpinFor(std::chrono::microseconds(300));
        {
            const host::InHostService inner("AcquireDataCell", nullptr);
            SpinFor(std::chrono::microseconds(200));
        }
    }
    ASSERT_EQ(times.calls(), 2u);
    ASSERT_EQ(times.slices().size(), 2u);
    const host::ServiceSlice& inner = times.slices()[0];
    const host::ServiceSlice& outer = times.slices()[1];
    EXPECT_STREQ(inner.name, "AcquireDataCell");
    EXPECT_STREQ(outer.name, "OpenWindow");
    EXPECT_EQ(outer.depth, 0);
    EXPECT_EQ(inner.depth, 1);
    EXPECT_LE(outer.begin, inner.begin);
    EXPECT_GE(outer.end, inner.end);
    EXPECT_GE(MicrosecondsOf(inner), 200.0);
    EXPECT_GE(MicrosecondsOf(outer), 500.0);
    EXPECT_EQ(times.ticks(), outer.end - outer.begin);

    // A new frame starts empty.
    times.Clear();
    EXPECT_EQ(times.calls(), 0u);
    EXPECT_TRUE(times.slices().empty());
    EXPECT_EQ(times.ticks(), 0u);
}

// A frame of more calls than the table has room for keeps the first ones, and counts and
// times them all.
TEST(ServiceTimes, CountAndTimeTheCallsPastTheRoom) {
    host::ServiceTimes& times = host::TheServiceTimes();
    times.Clear();
    const std::size_t calls = host::ServiceTimes::Room + 5;
    for (std::size_t i = 0; i < calls; ++i) {
        const host::InHostService service(i < host::ServiceTimes::Room ? "DrawText" : "Later",
                                          nullptr);
        if (i == calls - 1)
            SpinFor(std::chrono::microseconds(300));
    }
    EXPECT_EQ(times.calls(), calls);
    ASSERT_EQ(times.slices().size(), host::ServiceTimes::Room);
    EXPECT_STREQ(times.slices().back().name, "DrawText");
    std::uint64_t kept = 0;
    for (const host::ServiceSlice& slice : times.slices())
        kept += slice.end - slice.begin;
    // The last call, not kept, spun for 300 us.
    EXPECT_GE(host::TicksToMicroseconds(times.ticks() - kept), 300.0);
}

// The ticks between two reads, in microseconds, lie between the steady clock's times inside
// and around them, but for the rate's error of a ten thousandth and a little more.
TEST(TickClock, AgreesWithTheSteadyClock) {
    for (const auto wait : {std::chrono::milliseconds(5), std::chrono::milliseconds(40)}) {
        const Clock::time_point aroundStart = Clock::now();
        const std::uint64_t start = host::Ticks();
        const Clock::time_point insideStart = Clock::now();
        std::this_thread::sleep_for(wait);
        const Clock::time_point insideEnd = Clock::now();
        const std::uint64_t end = host::Ticks();
        const Clock::time_point aroundEnd = Clock::now();
        const double ticked = host::TicksToMicroseconds(end - start);
        const std::chrono::duration<double, std::micro> inside = insideEnd - insideStart;
        const std::chrono::duration<double, std::micro> around = aroundEnd - aroundStart;
        EXPECT_GE(ticked, inside.count() * 0.999);
        EXPECT_LE(ticked, around.count() * 1.001);
    }
}
