// DrawHook on the real plug-in module, the floor of its work, the bare clear of its frame and
// the check of the frame's pad that the host makes after each DrawHook (part of the DrawHook
// figure, and timed alone), on the same runtime, in the same run and in the same way:
// natively, and on the 32-bit Windows build under Wine, for which Google Benchmark is not
// built. Each repetition times a batch of frames of each, the four in turn and in an order
// that rotates, and each figure is the median of the repetitions, which a busy machine
// disturbs least.
//   orb_frame_timing [repetitions, default 20]
#include "bench_scene.h"
#include "frame_floor.h"

#include "tests/support/stdout_capture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double BatchNanoseconds = 2e7;

// Nanoseconds per frame over a batch of frames.
template <typename Frame> double TimeBatch(int frames, Frame frame) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    return took.count() / frames;
}

struct Figures {
    double median;
    double least;
    double most;
};

Figures Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    return {median, times.front(), times.back()};
}

void Print(const char* name, const Figures& figures) {
    std::printf("%-10s median %8.0f ns, from %8.0f to %8.0f ns\n", name, figures.median,
                figures.least, figures.most);
}

int ReadRepetitions(int argc, char** argv) {
    if (argc == 1)
        return 20;
    char* end = nullptr;
    const long repetitions = argc == 2 ? std::strtol(argv[1], &end, 10) : 0;
    if (argc > 2 || *end != '\0' || repetitions < 1 || repetitions > 10000) {
        std::fprintf(stderr, "usage: orb_frame_timing [repetitions, 1 to 10000, default 20]\n");
        std::exit(2);
    }
    return static_cast<int>(repetitions);
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = ReadRepetitions(argc, argv);
    orbbench::BenchScene scene;
    const orbbench::FrameWork work = orbbench::LearnFrame(scene);
    host::Frame* const frame = scene.frame();
    const host::Service* const services = scene.services();
    const auto drawHook = [&scene] { scene.Draw(); };
    const auto floor = [&work, services, frame] { orbbench::DrawFloor(work, services, frame); };
    const auto clear = [frame] { orbbench::ClearFrame(frame); };
    const auto check = [&scene] { scene.Check(); };

    std::vector<double> frameTimes;
    std::vector<double> floorTimes;
    std::vector<double> clearTimes;
    std::vector<double> checkTimes;
    int frames = 1;
    {
        host::StdoutRedirect redirect(orbbench::DiagnosticFile());
        // Batches of about 20 ms of frames; finding the size warms all three up.
        while (TimeBatch(frames, drawHook) * frames < BatchNanoseconds && frames < (1 << 24))
            frames *= 2;
        TimeBatch(frames, floor);
        TimeBatch(frames, clear);
        TimeBatch(frames, check);
        for (int r = 0; r < repetitions; ++r) {
            for (int turn = 0; turn < 4; ++turn) {
                switch ((r + turn) % 4) {
                case 0:
                    frameTimes.push_back(TimeBatch(frames, drawHook));
                    break;
                case 1:
                    floorTimes.push_back(TimeBatch(frames, floor));
                    break;
                case 2:
                    clearTimes.push_back(TimeBatch(frames, clear));
                    break;
                default:
                    checkTimes.push_back(TimeBatch(frames, check));
                    break;
                }
            }
        }
    }
    host::RemoveFile(orbbench::DiagnosticFile());

    const Figures frameFigures = Summarise(frameTimes);
    const Figures floorFigures = Summarise(floorTimes);
    const Figures clearFigures = Summarise(clearTimes);
    std::printf("%d repetitions of %d frames each; the floor: %zu line pixels, %zu DrawText "
                "calls, %zu diagnostic lines\n",
                repetitions, frames, work.linePixels.size(), work.texts.size(),
                work.diagnostics.size());
    Print("DrawHook", frameFigures);
    Print("FrameFloor", floorFigures);
    Print("Clear", clearFigures);
    Print("FrameCheck", Summarise(checkTimes));
    std::printf("frame / floor = %.2f (goal: at most 1.10), frame / clear = %.2f\n",
                frameFigures.median / floorFigures.median,
                frameFigures.median / clearFigures.median);
    return 0;
}
