#include "host/program/live/live_mode.h"

#include "host/program/draw_hook_times.h"
#include "host/program/exit_status.h"
#include "host/program/file_writing.h"
#include "host/program/interrupt.h"
#include "host/program/live/live_session.h"
#include "host/program/live/live_title.h"
#include "host/program/live/live_window.h"
#include "host/program/message_text.h"
#include "host/program/plugin_report.h"
#include "host/program/png_writer.h"
#include "host/program/program_host.h"
#include "host/stdout_redirect.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace orbhost {

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

#if defined(_WIN32)
constexpr const char* NullDevice = "NUL";
#else
constexpr const char* NullDevice = "/dev/null";
#endif

// Further behind than this, the clock gives up the lost time instead of racing after it.
constexpr double LargestLag = 0.25;

int Fail(const std::string& what) {
    std::fprintf(stderr, "orbhost: %s\n", EscapedText(what).c_str());
    return ExitRunFailed;
}

// Why a file cannot be made at path, asked before the flight rather than after it; empty
// when it can. The trial file goes again when it closes.
std::string WriteError(const std::filesystem::path& path) {
    return PartFile(path).error();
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
    std::vector<double> second;
    int framesThisSecond = 0;
    std::int32_t clientWidth = host.screen().width, clientHeight = host.screen().height;
    for (;;) {
        std::vector<WindowInput> inputs = window.TakeInput();
        if (Quits(inputs))
            break;
        if (Interrupted()) {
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
            second.push_back(drawn.drawHookMicroseconds * 1e-6);
            flown.hookTimes.Add(drawn.drawHookMicroseconds);
        }
        ++framesThisSecond;

        const Clock::time_point now = Clock::now();
        const double elapsed = Seconds(now - secondStart).count();
        if (elapsed >= 1.0) {
            window.SetTitle(
                LiveTitle(SummariseHookTimes(second), rate, framesThisSecond / elapsed));
            second.clear();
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
    if (flown.hookTimes.count() > 0)
        std::fprintf(stderr, "; DrawHook median %.1f us, worst %.1f us", flown.hookTimes.Median(),
                     flown.hookTimes.worst());
    std::fputc('\n', stderr);
}

} // namespace

int RunLive(const Scenario& scenario, const LiveOptions& options) {
    for (const std::filesystem::path* path : {&options.record, &options.screenshot}) {
        const std::string error = path->empty() ? "" : WriteError(*path);
        if (!error.empty())
            return Fail(error);
    }
    WindowOpened opened =
        OpenLiveWindow(FirstLiveTitle(), scenario.screenWidth, scenario.screenHeight);
    if (!opened.window)
        return Fail(opened.error);

    std::optional<Recording> recording;
    if (!options.record.empty())
        recording.emplace(scenario.rate, scenario.screenWidth, scenario.screenHeight);
    CatchInterrupt();
    Flown flown;
    Image last;
    {
        // The plug-in's diagnostic lines would flood the terminal at the frame rate.
        host::StdoutRedirect quiet(NullDevice);
        ProgramHost host(options.fontFolder);
        host.SetScreen(scenario.screenWidth, scenario.screenHeight);
        if (!host.Start(options.plugin))
            return Fail(host.error());
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        LiveSession session(host, scenario, recording ? &*recording : nullptr);
        flown = Fly(*opened.window, host, session, scenario.rate);
        last = host.screen();
    }
    opened.window.reset();
    PrintSummary(flown);
    std::string error = options.screenshot.empty() ? "" : WritePng(options.screenshot, last);
    if (error.empty() && recording)
        error = WriteWholeFile(options.record, recording->Finish());
    if (!error.empty())
        return Fail(error);
    return flown.interrupted ? ExitInterrupted : ExitSuccess;
}

} // namespace orbhost
