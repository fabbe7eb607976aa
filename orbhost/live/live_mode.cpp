#include "orbhost/live/live_mode.h"

#include "host/discarded_stdout.h"
#include "host/path_text.h"
#include "host/platform/platform.h"
#include "orbhost/batch/draw_hook_times.h"
#include "orbhost/batch/plugin_report.h"
#include "orbhost/batch/summary.h"
#include "orbhost/exit_status.h"
#include "orbhost/failure.h"
#include "orbhost/live/help_panel.h"
#include "orbhost/live/live_pace.h"
#include "orbhost/live/live_session.h"
#include "orbhost/live/live_title.h"
#include "orbhost/live/live_window.h"
#include "orbhost/live/plugin_reload.h"
#include "orbhost/live/recording_file.h"
#include "orbhost/live/same_file.h"
#include "orbhost/message_text.h"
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

// Further apart than this, the window is not asked whether the pilot pressed Ctrl-C: the
// flight ends within a tenth of a second at any rate.
constexpr std::chrono::milliseconds QuitCheck{50};
// How often the recording on disk is brought up to date: it loses at most this much.
constexpr double RecordingUpdateSeconds = 0.5;

// Whether a file can be made at path, asked before the flight rather than after it. The
// trial file goes again when it closes.
host::Result<> Writable(const std::filesystem::path& path) {
    std::error_code failed;
    if (std::filesystem::is_directory(path, failed))
        return host::Failure{"cannot write " + host::PathText(path) + ": it is a folder"};
    const host::Result<PartFile> trial = PartFile::Open(path);
    if (!trial)
        return host::Failure{trial.error()};
    return host::Done{};
}

// A flight's files must be apart from each other and from the scenario it plays: else
// the screenshot replaces the recording, or the recording the scenario.
host::Result<> FilesApart(const Options& options) {
    struct Named {
        std::string name;
        const std::filesystem::path* path;
    };
    const Named files[] = {{"--record", &options.record},
                           {"--screenshot", &options.screenshot},
                           {"the scenario", &options.scenario}};
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t j = i + 1; j < 3; ++j)
            if (!files[i].path->empty() && !files[j].path->empty() &&
                SameFile(*files[i].path, *files[j].path))
                return host::Failure{files[i].name + " " + host::PathText(*files[i].path) +
                                     " and " + files[j].name + " " +
                                     host::PathText(*files[j].path) + " are one file"};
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
    bool faulted = false;    // the plug-in faulted and there was no build to go back to
    DrawHookSplit hookTimes; // of the frames in which a window drew
};

// Waits for the moment, or less once the pilot asks to quit.
void WaitFor(LiveWindow& window, Clock::time_point moment) {
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= moment || window.QuitAsked() || host::Interrupted())
            return;
        window.WaitUntil(std::min(moment, now + QuitCheck));
    }
}

// The recording, if any, on disk up to the last frame. What fails here fails again when
// the recording is finished, and is reported then.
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
        (void)file->Update(*recording, session.TimeOf(session.frame() - 1));
        updated = Clock::now();
    }
};

// The host's own keys, which reach the plug-in's key hook as every key does. True when
// the title has changed.
bool TakeHostKeys(const std::vector<WindowInput>& inputs, LivePace& pace, bool& help) {
    bool changed = false;
    for (const WindowInput& input : inputs) {
        if (input.kind != InputKind::Key)
            continue;
        if (input.a == keys::P) {
            pace.TogglePause();
            changed = true;
        } else if (input.a == keys::S) {
            pace.ToggleSlow();
            changed = true;
        } else if (input.a == keys::Period) {
            pace.Step();
        } else if (input.a == keys::F1) {
            help = !help;
        }
    }
    return changed;
}

// Frame after frame, each at its own moment of the scenario's clock, until the pilot quits.
Flown Fly(LiveWindow& window, ProgramHost& host, LiveSession& session, PluginReload& reload,
          const Font* helpFont, double rate, RecordingOnDisk& onDisk) {
    Flown flown;
    LivePace pace(rate);
    bool help = false;
    TitleState title;
    title.plugin = reload.Name();
    HookTimes lastSecond;
    double framesPerSecond = 0.0;
    const Clock::time_point first = Clock::now();
    Clock::time_point secondStart = first;
    DrawHookSplit second;
    int framesThisSecond = 0;
    const ClientArea client = window.Client();
    std::int32_t clientWidth = client.width, clientHeight = client.height;
    Image shown;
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
        bool retitle = TakeHostKeys(inputs, pace, help);
        const PilotInput pilot{ControlsOf(HeldFlightKeys(window), inputs), inputs};
        // The first frame always runs: a held flight has a frame to hold.
        const ProgramHost::FrameDrawn drawn = pace.TakeAdvance() || session.frame() == 0
                                                  ? session.RunFrame(pilot)
                                                  : session.HoldFrame(pilot);
        // A frame that the plug-in faulted in is not shown: the build before it flies on
        // from the next, or the flight ends.
        if (session.faulted()) {
            if (session.fault()->kind == host::FaultKind::Interrupted) {
                std::fprintf(stderr, "orbhost: %s: %s\n", reload.Name().c_str(),
                             EscapedText(host::FaultText(*session.fault())).c_str());
                flown.interrupted = true;
                break;
            }
            if (!reload.GoBack(session)) {
                flown.faulted = true;
                break;
            }
            title.plugin = reload.Name();
            title.problem = reload.problem();
            window.SetTitle(LiveTitle(title, lastSecond, rate, framesPerSecond));
            continue;
        }
        const Image& screen = host.screen();
        if (help && helpFont != nullptr) {
            shown = screen;
            DrawHelpPanel(shown, *helpFont);
            window.Show(shown);
        } else {
            window.Show(screen);
        }
        reload.FrameShown();
        if (screen.width != clientWidth || screen.height != clientHeight) {
            window.SetClientSize(screen.width, screen.height);
            clientWidth = screen.width;
            clientHeight = screen.height;
        }
        if (!drawn.windows.empty()) {
            second.Add(drawn.drawHookMicroseconds, drawn.ownMicroseconds);
            flown.hookTimes.Add(drawn.drawHookMicroseconds, drawn.ownMicroseconds);
        }
        if (!title.displayOpened && !host.host().windows().empty()) {
            title.displayOpened = true;
            retitle = true;
        }
        ++framesThisSecond;

        const Clock::time_point now = Clock::now();
        const double elapsed = Seconds(now - secondStart).count();
        if (elapsed >= 1.0) {
            lastSecond = SummariseHookTimes(second);
            framesPerSecond = framesThisSecond / elapsed;
            second.Clear();
            framesThisSecond = 0;
            secondStart = now;
            retitle = true;
        }
        if (reload.Poll(session, now)) {
            title.plugin = reload.Name();
            title.problem = reload.problem();
            retitle = true;
        }
        // A new build that faulted in its start-up, with no build left to go back to.
        if (session.faulted()) {
            flown.faulted = true;
            break;
        }
        if (retitle) {
            title.paused = pace.paused();
            title.slow = pace.slow();
            window.SetTitle(LiveTitle(title, lastSecond, rate, framesPerSecond));
        }
        onDisk.Update(session);
        WaitFor(window, pace.NextMoment(now, session.TimeOf(session.frame())));
    }
    flown.frames = session.frame();
    flown.seconds = Seconds(Clock::now() - first).count();
    return flown;
}

void PrintSummary(const Flown& flown) {
    std::fprintf(stderr, "orbhost: %s%lld frames in %.1f s, %.1f frames/s%s\n",
                 flown.interrupted ? "interrupted; " : "", static_cast<long long>(flown.frames),
                 flown.seconds, flown.seconds > 0.0 ? flown.frames / flown.seconds : 0.0,
                 DrawHookSummary(flown.hookTimes).c_str());
}

// The host's own font for the help panel; null, after saying why, without one.
std::optional<Font> HelpFont(const std::filesystem::path& fontFolder) {
    host::Result<Font> font = ReadFontFile(fontFolder / HelpFontFile);
    if (!font) {
        std::fprintf(stderr, "orbhost: no key help: %s\n", EscapedText(font.error()).c_str());
        return std::nullopt;
    }
    return std::move(*font);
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
    if (const host::Result<> apart = FilesApart(options); !apart)
        return Fail(apart.error(), ExitBadInput);
    // Copied before the window opens, which would not answer meanwhile; the copies go after
    // the host that loaded them.
    PluginReload reload(PluginOf(options));
    const host::Result<std::filesystem::path> copy = reload.FirstCopy();
    if (!copy)
        return Fail(copy.error());
    host::Result<std::unique_ptr<LiveWindow>> opened =
        OpenLiveWindow(FirstLiveTitle(), scenario.screenWidth, scenario.screenHeight);
    if (!opened)
        return Fail(opened.error());
    std::unique_ptr<LiveWindow> window = std::move(*opened);
    // The screen is the client area that the window got.
    const ClientArea client = window->Client();
    scenario.screenWidth = std::max(client.width, 1);
    scenario.screenHeight = std::max(client.height, 1);

    std::optional<Recording> recording;
    std::optional<RecordingFile> recordingFile;
    if (!options.record.empty()) {
        recording.emplace(scenario.rate, scenario.screenWidth, scenario.screenHeight);
        host::Result<RecordingFile> opening = RecordingFile::Open(options.record);
        if (!opening)
            return Fail(opening.error());
        recordingFile.emplace(std::move(*opening));
    }
    RecordingOnDisk onDisk{recording ? &*recording : nullptr,
                           recordingFile ? &*recordingFile : nullptr};
    host::CatchInterrupt();
    Flown flown;
    Image last;
    double end = 0.0;
    {
        // The plug-in's diagnostic lines would flood the terminal at the frame rate.
        const host::DiscardedStdout quiet;
        ProgramHost host(FontFolderOf(options));
        host.SetScreen(scenario.screenWidth, scenario.screenHeight);
        if (const host::Result<> started = host.Start(*copy); !started)
            return Fail(started.error(), host.host().faulted() ? ExitPluginFault : ExitRunFailed);
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        LiveSession session(host, scenario, recording ? &*recording : nullptr);
        // Where a call cannot be stopped, the process ends inside it: the recording and the
        // screenshot are finished first, with the frame being drawn.
        const host::LastWords ending([&](const host::PluginFault& fault) {
            std::fprintf(stderr, "orbhost: %s: %s\n", reload.Name().c_str(),
                         EscapedText(host::FaultText(fault)).c_str());
            if (recordingFile)
                if (const host::Result<> finished =
                        recordingFile->Finish(*recording, session.TimeOf(session.frame()));
                    !finished)
                    Fail(finished.error());
            if (!options.screenshot.empty())
                if (const host::Result<> written = WritePng(options.screenshot, host.screen());
                    !written)
                    Fail(written.error());
        });
        const std::optional<Font> helpFont = HelpFont(FontFolderOf(options));
        flown = Fly(*window, host, session, reload, helpFont ? &*helpFont : nullptr, scenario.rate,
                    onDisk);
        end = session.frame() > 0 ? session.TimeOf(session.frame() - 1) : 0.0;
        last = host.screen();
    }
    window.reset();
    PrintSummary(flown);
    // The recording first: it is kept whatever becomes of the screenshot.
    bool failed = false;
    if (recordingFile)
        if (const host::Result<> finished = recordingFile->Finish(*recording, end); !finished) {
            Fail(finished.error());
            failed = true;
        }
    if (!options.screenshot.empty())
        if (const host::Result<> written = WritePng(options.screenshot, last); !written) {
            Fail(written.error());
            failed = true;
        }
    if (failed)
        return ExitRunFailed;
    if (flown.faulted)
        return ExitPluginFault;
    return flown.interrupted ? ExitInterrupted : ExitSuccess;
}

} // namespace orbhost
