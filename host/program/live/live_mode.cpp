/*
 * Flies a scenario in a window, with a plug-in that can be reloaded on the way. RunLive tries the
 * output paths, opens the window, loads the plug-in and hands over to Fly, whose loop takes input,
 * runs or holds a frame, shows it, updates the title and waits for the next moment. The screenshot
 * and the recording are written only after the loop has ended and the plug-in's host is gone.
 */
#include "host/program/live/live_mode.h"

#include "host/program/draw_hook_times.h"
#include "host/program/exit_status.h"
#include "host/program/file_writing.h"
#include "host/program/font_file.h"
#include "host/program/interrupt.h"
#include "host/program/live/help_panel.h"
#include "host/program/live/live_pace.h"
#include "host/program/live/live_session.h"
#include "host/program/live/live_title.h"
#include "host/program/live/live_window.h"
#include "host/program/live/plugin_reload.h"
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

// Returns the exit status, so that RunLive can report and leave in one statement.
int Fail(const std::string& what) {
    std::fprintf(stderr, "orbhost: %s\n", EscapedText(what).c_str());
    return ExitRunFailed;
}

// Why a file cannot be made at path, asked before the flight rather than after it; empty
// when it can. The trial file goes again when it closes.
std::string WriteError(const std::filesystem::path& path) {
    // The trial file has the temporary name and is never committed, so a file already at path
    // stays as it is.
    return PartFile(path).error();
}

bool Quits(const std::vector<WindowInput>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const WindowInput& input) {
        return input.kind == InputKind::Close ||
               (input.kind == InputKind::Key && input.a == keys::Escape);
    });
}

// Asks for the keys that are down now instead of following key events, so a key held over many
// frames counts in each of them.
std::vector<std::int32_t> HeldFlightKeys(const LiveWindow& window) {
    std::vector<std::int32_t> held;
    for (std::int32_t key : {keys::Up, keys::Down, keys::Left, keys::Right, keys::A, keys::Z})
        if (window.Held(key))
            held.push_back(key);
    return held;
}

// What a flight leaves for the summary and the exit status.
struct Flown {
    std::int64_t frames = 0;
    double seconds = 0.0;
    bool interrupted = false;
    DrawHookSplit hookTimes; // of the frames in which a window drew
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
            // Stepping and the help panel leave changed alone, since the title is given only the
            // paused and slow states.
            pace.Step();
        } else if (input.a == keys::F1) {
            help = !help;
        }
    }
    return changed;
}

// Frame after frame, each at its own moment of the scenario's clock, until the pilot quits.
Flown Fly(LiveWindow& window, ProgramHost& host, LiveSession& session, PluginReload& reload,
          const Font* helpFont, double rate) {
    Flown flown;
    LivePace pace(rate);
    bool help = false;
    TitleState title;
    title.plugin = reload.Name();
    HookTimes lastSecond;
    double framesPerSecond = 0.0;
    const Clock::time_point first = Clock::now();
    Clock::time_point secondStart = first;
    // Hook times in seconds since secondStart, emptied each time the title's figures are renewed.
    std::vector<double> second, ownSecond;
    int framesThisSecond = 0;
    // The window's size as last reported or asked for, compared with the screen's after each
    // frame.
    std::int32_t clientWidth = host.screen().width, clientHeight = host.screen().height;
    Image shown;
    for (;;) {
        // Taken once a frame; the same list then serves quitting, resizing, the host's keys and
        // the pilot.
        std::vector<WindowInput> inputs = window.TakeInput();
        if (Quits(inputs))
            break;
        // Asked between frames, so a frame under way is finished and shown before the loop ends.
        if (Interrupted()) {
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
        const Image& screen = host.screen();
        if (help && helpFont != nullptr) {
            // The panel goes onto a copy, so it never gets into the host's screen, from which the
            // final screenshot is taken.
            shown = screen;
            DrawHelpPanel(shown, *helpFont);
            window.Show(shown);
        } else {
            window.Show(screen);
        }
        reload.FrameShown();
        // Holds the window to the screen's size, whether the screen changed or the user dragged
        // the window. The new size is noted at once, so that the next frame does not ask again.
        if (screen.width != clientWidth || screen.height != clientHeight) {
            window.SetClientSize(screen.width, screen.height);
            clientWidth = screen.width;
            clientHeight = screen.height;
        }
        // Frames in which no window drew are left out, as they would pull the medians down. The
        // lists for the title take seconds, hence the 1e-6, while hookTimes takes microseconds.
        if (!drawn.windows.empty()) {
            second.push_back(drawn.drawHookMicroseconds * 1e-6);
            ownSecond.push_back(drawn.ownMicroseconds * 1e-6);
            flown.hookTimes.Add(drawn.drawHookMicroseconds, drawn.ownMicroseconds);
        }
        // Set once and never taken back, so the title changes only when the first window opens.
        if (!title.displayOpened && !host.host().windows().empty()) {
            title.displayOpened = true;
            retitle = true;
        }
        // Held frames count too, so the rate in the title is that of pictures shown, not of
        // progress in the scenario.
        ++framesThisSecond;

        const Clock::time_point now = Clock::now();
        const double elapsed = Seconds(now - secondStart).count();
        if (elapsed >= 1.0) {
            lastSecond = SummariseHookTimes(std::move(second), std::move(ownSecond));
            // Divided by the time that really passed, which is a little over a second: 58 frames
            // in 1.02 s are 56.9 a second.
            framesPerSecond = framesThisSecond / elapsed;
            // The lists were moved from, which leaves their contents unspecified; clearing makes
            // them usable again.
            second.clear();
            ownSecond.clear();
            framesThisSecond = 0;
            secondStart = now;
            retitle = true;
        }
        // Polled between frames, after the picture is shown, so a reload never falls inside a
        // running frame.
        if (reload.Poll(session, now)) {
            title.plugin = reload.Name();
            title.problem = reload.problem();
            retitle = true;
        }
        // One place sets the title for every reason gathered above, so a pass sets it at most
        // once.
        if (retitle) {
            title.paused = pace.paused();
            title.slow = pace.slow();
            window.SetTitle(LiveTitle(title, lastSecond, rate, framesPerSecond));
        }
        // Waits by the scenario time of the frame that comes next, read after this frame has run.
        window.WaitUntil(pace.NextMoment(now, session.TimeOf(session.frame())));
    }
    flown.frames = session.frame();
    flown.seconds = Seconds(Clock::now() - first).count();
    return flown;
}

void PrintSummary(const Flown& flown) {
    // The frames are the session's own number. A flight that took no time shows a rate of 0
    // instead of dividing by zero.
    std::fprintf(stderr, "orbhost: %s%lld frames in %.1f s, %.1f frames/s%s\n",
                 flown.interrupted ? "interrupted; " : "", static_cast<long long>(flown.frames),
                 flown.seconds, flown.seconds > 0.0 ? flown.frames / flown.seconds : 0.0,
                 DrawHookSummary(flown.hookTimes).c_str());
}

// The host's own font for the help panel; null, after saying why, without one.
std::optional<Font> HelpFont(const std::filesystem::path& fontFolder) {
    // A missing font costs only the help panel: the caller gets no font and the flight goes on.
    FontRead read = ReadFontFile(fontFolder / HelpFontFile);
    if (!read.error.empty()) {
        std::fprintf(stderr, "orbhost: no key help: %s\n", EscapedText(read.error).c_str());
        return std::nullopt;
    }
    return std::move(read.font);
}

} // namespace

int RunLive(const Scenario& scenario, const LiveOptions& options) {
    // Both files are tried before anything opens, so that a bad path does not cost the pilot a
    // whole flight.
    for (const std::filesystem::path* path : {&options.record, &options.screenshot}) {
        const std::string error = path->empty() ? "" : WriteError(*path);
        if (!error.empty())
            return Fail(error);
    }
    WindowOpened opened =
        OpenLiveWindow(FirstLiveTitle(), scenario.screenWidth, scenario.screenHeight);
    if (!opened.window)
        return Fail(opened.error);

    // Lives outside the block below because the session fills it through a pointer and it is
    // written out after the session is gone.
    std::optional<Recording> recording;
    if (!options.record.empty())
        recording.emplace(scenario.rate, scenario.screenWidth, scenario.screenHeight);
    // From here on Ctrl-C makes Fly return instead of ending the program, so the summary and files
    // still follow.
    CatchInterrupt();
    Flown flown;
    Image last;
    {
        // The plug-in's diagnostic lines would flood the terminal at the frame rate.
        host::StdoutRedirect quiet(host::NullDevice);
        // The copies go after the host that loaded them.
        PluginReload reload(options.plugin);
        std::string error;
        const std::filesystem::path copy = reload.FirstCopy(error);
        if (copy.empty())
            return Fail(error);
        ProgramHost host(options.fontFolder);
        host.SetScreen(scenario.screenWidth, scenario.screenHeight);
        if (!host.Start(copy))
            return Fail(host.error());
        // Goes to stderr because stdout leads to the null device within this block.
        std::fputs(DescribePlugin(host.host()).c_str(), stderr);
        LiveSession session(host, scenario, recording ? &*recording : nullptr);
        const std::optional<Font> helpFont = HelpFont(options.fontFolder);
        flown = Fly(*opened.window, host, session, reload, helpFont ? &*helpFont : nullptr,
                    scenario.rate);
        // Copied because the host, and its screen with it, ends at the closing brace.
        last = host.screen();
    }
    // Closed before the files are written, so no window that has stopped answering stays on the
    // desktop meanwhile.
    opened.window.reset();
    PrintSummary(flown);
    std::string error = options.screenshot.empty() ? "" : WritePng(options.screenshot, last);
    // Finish is called only now, when the session can add nothing more to the recording.
    if (error.empty() && recording)
        error = WriteWholeFile(options.record, recording->Finish());
    if (!error.empty())
        return Fail(error);
    // An interrupted flight has its own status even though its files were written in full.
    return flown.interrupted ? ExitInterrupted : ExitSuccess;
}

} // namespace orbhost
