// The plug-in's own part of a frame as a run measures it, on the scene of orb_frame_timing
// (the display open, level cruise) but with the host's real services, which time themselves:
// DrawHook, the own part and the services' part, each the median of many frames; the
// service calls a frame makes, and what timing one costs, as a share of a frame at 60 Hz.
// Run it beside orb_frame_timing, whose DrawHook (with services that do nothing) is the
// own part's yardstick, on the same machine and build. The frames are drawn back to back,
// as orb_frame_timing draws them, and then a few hundred paced at 60 Hz, as the live window
// draws them: idle in between, the processor comes back to the plug-in's code and frame cold.
//   orb_own_part_timing [frames, default 20000]
#include "host/discarded_stdout.h"
#include "host/platform/platform.h"
#include "host/service_times.h"
#include "orbhost/hosting/program_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

constexpr std::int32_t KeyW = 87;
constexpr double FrameAt60Microseconds = 1e6 / 60;
constexpr int PacedFrames = 300;

struct Medians {
    double whole, own, services;
};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

int ReadFrames(int argc, char** argv) {
    if (argc == 1)
        return 20000;
    char* end = nullptr;
    const long frames = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 2 || *end != '\0' || frames < 1 || frames > 10000000) {
        std::fprintf(stderr, "usage: orb_own_part_timing [frames, 1 to 10000000, default 20000]\n");
        std::exit(2);
    }
    return static_cast<int>(frames);
}

// Nanoseconds of one timed service's bookkeeping of time: a slice made and kept, with no
// service around it.
double TimerNanoseconds() {
    constexpr int Calls = 1 << 20;
    host::ServiceTimes& times = host::TheServiceTimes();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Calls; ++i) {
        if (i % host::ServiceTimes::Room == 0)
            times.Clear();
        host::ServiceTimer timer("bench");
        timer.Place(1, false);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / Calls;
}

} // namespace

// The medians of frames drawn one after another, with pause between them.
Medians TimeFrames(orbhost::ProgramHost& program, int frames, std::chrono::microseconds pause) {
    std::vector<double> whole, own, services;
    whole.reserve(static_cast<std::size_t>(frames));
    own.reserve(static_cast<std::size_t>(frames));
    services.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        const orbhost::ProgramHost::FrameDrawn drawn = program.DrawFrame(false);
        whole.push_back(drawn.drawHookMicroseconds);
        own.push_back(drawn.ownMicroseconds);
        services.push_back(drawn.drawHookMicroseconds - drawn.ownMicroseconds);
    }
    return {Median(whole), Median(own), Median(services)};
}

int main(int argc, char** argv) {
    const int frames = ReadFrames(argc, argv);
    Medians backToBack{}, paced{};
    std::size_t calls = 0;
    {
        const host::DiscardedStdout quiet;
        orbhost::ProgramHost program(host::ProgramFolder() / "fonts");
        if (const host::Result<> started = program.Start(ORB_PLUGIN_FILE); !started) {
            std::fprintf(stderr, "%s\n", started.error().c_str());
            return 1;
        }
        program.SetAircraft(
            orbhost::FlightValues{0.0, 0.0, orbhost::Inverted::No, 250.0, 3000.0, 90.0, 5.0});
        program.host().PressKey(KeyW);
        if (program.host().windows().empty()) {
            std::fprintf(stderr, "the display did not open\n");
            return 1;
        }
        // The first frames warm the caches, as orb_frame_timing's first batches do.
        TimeFrames(program, 100, std::chrono::microseconds(0));
        backToBack = TimeFrames(program, frames, std::chrono::microseconds(0));
        calls = host::TheServiceTimes().calls();
        paced = TimeFrames(program, PacedFrames,
                           std::chrono::microseconds(static_cast<int>(FrameAt60Microseconds)));
    }
    const double timer = TimerNanoseconds();
    const double measure = timer * static_cast<double>(calls) / 1000;
    std::printf("%d frames back to back: DrawHook median %.2f us, own %.2f us, services %.2f us\n",
                frames, backToBack.whole, backToBack.own, backToBack.services);
    std::printf("%d frames at 60 Hz: DrawHook median %.2f us, own %.2f us, services %.2f us\n",
                PacedFrames, paced.whole, paced.own, paced.services);
    std::printf("%zu service calls a frame, %.1f ns each to time: %.2f us a frame, %.3f %% of a "
                "frame at 60 Hz\n",
                calls, timer, measure, 100 * measure / FrameAt60Microseconds);
    return 0;
}
