#include "host/program/live/live_mode.h"

#include "host/program/draw_hook_times.h"
#include "host/program/exit_status.h"
#include "host/program/file_writing.h"
#include "host/program/interrupt.h"
#include "host/program/live/live_session.h"
#include "host/program/live/live_title.h"
#include "host/program/live/live_window.h"
#include "host/program/live/recording_file.h"
#include "host/program/message_text.h"
#include "host/program/path_text.h"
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

// Further apart than this, the window is not asked whether the pilot pressed Ctrl-C: the
// flight ends within a tenth of a second at any rate.
constexpr std::chrono::milliseconds QuitCheck{50};
// How often the recording on disk is brought up to date: it loses at most this much.
constexpr double RecordingUpdateSeconds = 0.5;

// Why a file cannot be made at path, asked before the flight rather than after it; empty
// when it can. The trial file goes again when it closes.
std::string WriteError(const std::filesystem::path& path) {
    std::error_code failed;
    if (std::filesystem::is_directory(path, failed))
        return "cannot write " + PathText(path) + ": it is a folder";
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

// Waits for the moment, or less once the pilot asks to quit.
void WaitFor(LiveWindow& window, Clock::time_point moment) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= moment || window.QuitAsked() || Interrupted())
            return;
        window.WaitUntil(std::min(moment, now + QuitCheck));
    }
}

// The recording, if any, on disk up to the last frame; the first error is kept for the end.
struct RecordingOnDisk {
    Recording* recording;
    RecordingFile* file;
    Clock::time_point updated = Clock::now();

    void Update(const LiveSession& session) {
        if (recording == nullptr || session.frame() == 0)
            return;
        // After the first frame at once: at a low rate the next may be a long way off.
        if (session.frame() > 1 && Seconds(Clock::now() - updated).count() < RecordingUpdateSeconds)
            return;
        file->Update(*recording, session.TimeOf(session.frame() - 1));
        updated = Clock::now();
    }
};

// Frame after frame, each at its own moment of the scenario's clock, until the pilot quits.
Flown Fly(LiveWindow& window, ProgramHost& host, LiveSession& session, double rate,
          RecordingOnDisk& onDisk) {
    Flown flown;
    const Clock::time_point first = Clock::now();
    Clock::time_point start = first, secondStart = first;
    std::vector<double> second;
    int framesThisSecond = 0;
    const ClientArea client = window.Client();
    std::int32_t clientWidth = client.width, clientHeight = client.height;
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
        onDisk.Update(session);
        WaitFor(window, start + sinceStart(session.frame()));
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
    // The screen is the client area that the window got.
    const ClientArea client = opened.window->Client();
    Scenario onScreen = scenario;
    onScreen.screenWidth = std::max(client.width, 1);
    onScreen.screenHeight = std::max(client.height, 1);

    std::optional<Recording> recording;
    std::optional<RecordingFile> recordingFile;
    if (!options.record.empty()) {
        recording.emplace(onScreen.rate, onScreen.screenWidth, onScreen.screenHeight);
        recordingFile.emplace(options.record);
        if (!recordingFile->error().empty())
            return Fail(recordingFile->error());
    }
    RecordingOnDisk onDisk{recording ? &*recording : nullptr,
                           recordingFile ? &*recordingFile : nullptr};
    CatchInterrupt();
    Flown flown;
    Image last;
    double end = 0.0;
    {
        // The plug-in's diagnostic lines would flood the terminal at the frame rate.
        host::StdoutRedirect quiet(NullDevice);
        ProgramHost host(options.fontFolder);
        host.SetScreen(onScreen.screenWidth, onScreen.screenHeight);
        if (!host.Start(options.plugin))
            return Fail(host.error());
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        LiveSession session(host, onScreen, recording ? &*recording : nullptr);
        flown = Fly(*opened.window, host, session, onScreen.rate, onDisk);
        end = session.frame() > 0 ? session.TimeOf(session.frame() - 1) : 0.0;
        last = host.screen();
    }
    opened.window.reset();
    PrintSummary(flown);
    // The recording first: it is kept whatever becomes of the screenshot.
    bool failed = false;
    if (recordingFile && !recordingFile->Finish(*recording, end)) {
        Fail(recordingFile->error());
        failed = true;
    }
    const std::string error = options.screenshot.empty() ? "" : WritePng(options.screenshot, last);
    if (!error.empty()) {
        Fail(error);
        failed = true;
    }
    if (failed)
        return ExitRunFailed;
    return flown.interrupted ? ExitInterrupted : ExitSuccess;
}

} // namespace orbhost
