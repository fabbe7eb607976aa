// The benchmarks for a target Google Benchmark is not built for, the 32-bit Windows one run
// under Wine: DrawHook on the real DLL and the floor of its work on the same runtime, in
// the same run and in the same way. Each repetition times a batch of frames of each, the
// two in turn and in alternating order, and each figure is the median of the repetitions,
// which a busy machine disturbs least.
//   orb_bench [repetitions, default 20]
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
        std::fprintf(stderr, "usage: orb_bench [repetitions, 1 to 10000, default 20]\n");
        std::exit(2);
    }
    return static_cast<int>(repetitions);
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = ReadRepetitions(argc, argv);
    // Learnt first: one host at a time may load the plug-in.
    const orbbench::FrameWork work = orbbench::LearnFrame();
    orbbench::BenchScene scene;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(orbbench::BenchScene::Width) *
                                      orbbench::BenchScene::Height);
    const auto drawHook = [&scene] { scene.Draw(); };
    const auto floor = [&work, &pixels] { orbbench::DrawFloor(work, pixels); };

    std::vector<double> frameTimes;
    std::vector<double> floorTimes;
    int frames = 1;
    {
        host::StdoutRedirect redirect(orbbench::DiagnosticFile());
        // Batches of about 20 ms of frames; finding the size warms both up.
        while (TimeBatch(frames, drawHook) * frames < BatchNanoseconds && frames < (1 << 24))
            frames *= 2;
        TimeBatch(frames, floor);
        for (int r = 0; r < repetitions; ++r) {
            if (r % 2 == 0)
                frameTimes.push_back(TimeBatch(frames, drawHook));
            floorTimes.push_back(TimeBatch(frames, floor));
            if (r % 2 == 1)
                frameTimes.push_back(TimeBatch(frames, drawHook));
        }
    }
    host::RemoveFile(orbbench::DiagnosticFile());

    const Figures frame = Summarise(frameTimes);
    const Figures floorFigures = Summarise(floorTimes);
    std::printf("%d repetitions of %d frames each\n", repetitions, frames);
    Print("DrawHook", frame);
    Print("FrameFloor", floorFigures);
    std::printf("frame %.0f ns, floor %.0f ns, frame / floor = %.2f (goal: at most 1.20)\n",
                frame.median, floorFigures.median, frame.median / floorFigures.median);
    return 0;
}
