#include "orbhost/live/live_mode.h"

#include "host/platform/platform.h"
#include "host/stdout_redirect.h"
#include "orbhost/batch/draw_hook_times.h"
#include "orbhost/batch/plugin_report.h"
#include "orbhost/batch/summary.h"
#include "orbhost/exit_status.h"
#include "orbhost/failure.h"
#include "orbhost/live/live_session.h"
#include "orbhost/live/live_title.h"
#include "orbhost/live/live_window.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/program_host.h"
#include "orbhost/scenario/scenario_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace orbhost {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Further behind than this, the clock gives up the lost time instead of racing after it.
constexpr double LargestLag = 0.25;

// Whether a file can be made at path, asked before the flight rather than after it. The
// trial file goes again when it closes.
host::Result<> Writable(const std::filesystem::path& path) {
    const host::Result<PartFile> trial = PartFile::Open(path);
    if (!trial)
        return host::Failure{trial.error()};
    return host::Done{};
}

bool Quits(const std::vector<WindowInput>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const WindowInput& input) {
        return input.kind == InputKind::Close ||
               (input.kind == InputKind::Key && input.a == keys::Escape);
    });
}

std::vector<std::int32_t> HeldFlightKeys(const LiveWindow& window) {
    std::vector<std::int32_t> held;
    for (std::int32_t key : {keys::Up, keys::Down, keys::Left, keys::Right, keys::A, keys::Z})
        if (window.Held(key))
            held.push_back(key);
    return held;
}

struct Flown {
    std::int64_t frames = 0;
    double seconds = 0.0;
    bool interrupted = false;
    DrawHookTimes hookTimes; // of the frames in which a window drew
};

// Frame after frame, each at its own moment of the scenario's clock, until the pilot quits.
Flown Fly(LiveWindow& window, ProgramHost& host, LiveSession& session, double rate) {
    Flown flown;
    const Clock::time_point first = Clock::now();
    Clock::time_point start = first, secondStart = first;
    DrawHookTimes second;
    int framesThisSecond = 0;
    std::int32_t clientWidth = host.screen().width, clientHeight = host.screen().height;
    for (;;) {
        std::vector<WindowInput> inputs = window.TakeInput();
        if (Quits(inputs))
            break;
        if (host::Interrupted()) {
            flown.interrupted = true;
            break;
        }
        for (const WindowInput& input : inputs)
            if (input.kind == InputKind::Resize) {
                clientWidth = input.a;
                clientHeight = input.b;
            }
        const ProgramHost::FrameDrawn drawn =
            session.RunFrame(PilotInput{ControlsOf(HeldFlightKeys(window), inputs), inputs});
        const Image& screen = host.screen();
        window.Show(screen);
        if (screen.width != clientWidth || screen.height != clientHeight) {
            window.SetClientSize(screen.width, screen.height);
            clientWidth = screen.width;
            clientHeight = screen.height;
        }
        if (!drawn.windows.empty()) {
            second.Add(drawn.drawHookMicroseconds);
            flown.hookTimes.Add(drawn.drawHookMicroseconds);
        }
        ++framesThisSecond;

        const Clock::time_point now = Clock::now();
        const double elapsed = Seconds(now - secondStart).count();
        if (elapsed >= 1.0) {
            window.SetTitle(LiveTitle(second, rate, framesThisSecond / elapsed));
            second.Clear();
            framesThisSecond = 0;
            secondStart = now;
        }
        const auto sinceStart = [&](std::int64_t frame) {
            return std::chrono::duration_cast<Clock::duration>(Seconds(session.TimeOf(frame)));
        };
        if (Seconds(now - (start + sinceStart(session.frame()))).count() > LargestLag)
            start = now - sinceStart(session.frame());
        window.WaitUntil(start + sinceStart(session.frame()));
    }
    flown.frames = session.frame();
    flown.seconds = Seconds(Clock::now() - first).count();
    return flown;
}

void PrintSummary(const Flown& flown) {
    std::fprintf(stderr, "orbhost: %s%lld frames in %.1f s, %.1f frames/s",
                 flown.interrupted ? "interrupted; " : "", static_cast<long long>(flown.frames),
                 flown.seconds, flown.seconds > 0.0 ? flown.frames / flown.seconds : 0.0);
    std::fprintf(stderr, "%s\n", DrawHookSummary(flown.hookTimes).c_str());
}

} // namespace

int RunLive(const Options& options) {
    Scenario scenario = StandingStart();
    if (!options.scenario.empty()) {
        host::Result<Scenario> read = ReadScenarioFile(options.scenario);
        if (!read)
            return Fail(read.error(), ExitBadInput);
        scenario = std::move(*read);
    }
    for (const std::filesystem::path* path : {&options.record, &options.screenshot})
        if (const host::Result<> writable = path->empty() ? host::Done{} : Writable(*path);
            !writable)
            return Fail(writable.error());
    host::Result<std::unique_ptr<LiveWindow>> opened =
        OpenLiveWindow(FirstLiveTitle(), scenario.screenWidth, scenario.screenHeight);
    if (!opened)
        return Fail(opened.error());
    std::unique_ptr<LiveWindow> window = std::move(*opened);

    std::optional<Recording> recording;
    if (!options.record.empty())
        recording.emplace(scenario.rate, scenario.screenWidth, scenario.screenHeight);
    host::CatchInterrupt();
    Flown flown;
    Image last;
    {
        // The plug-in's diagnostic lines would flood the terminal at the frame rate.
        host::StdoutRedirect quiet(host::NullDevice());
        ProgramHost host(FontFolderOf(options));
        host.SetScreen(scenario.screenWidth, scenario.screenHeight);
        if (const host::Result<> started = host.Start(PluginOf(options)); !started)
            return Fail(started.error());
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        LiveSession session(host, scenario, recording ? &*recording : nullptr);
        flown = Fly(*window, host, session, scenario.rate);
        last = host.screen();
    }
    window.reset();
    PrintSummary(flown);
    host::Result<> written = host::Done{};
    if (!options.screenshot.empty())
        written = WritePng(options.screenshot, last);
    if (written && recording)
        written = WriteWholeFile(options.record, recording->Finish());
    if (!written)
        return Fail(written.error());
    return flown.interrupted ? ExitInterrupted : ExitSuccess;
}

} // namespace orbhost
