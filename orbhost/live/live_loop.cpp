#include "orbhost/live/live_loop.h"

#include "host/platform/platform.h"
#include "host/tick_clock.h"
#include "orbhost/live/help_panel.h"
#include "orbhost/live/live_pace.h"
#include "orbhost/live/live_title.h"
#include "orbhost/live/live_window_size.h"
#include "orbhost/messages/failure.h"

#include <algorithm>
#include <vector>

namespace orbhost {

namespace {

using Clock = LiveClock::Clock;

// Further apart than this, the window is not asked whether the pilot pressed Ctrl-C: the
// flight ends within a tenth of a second at any rate.
constexpr std::chrono::milliseconds QuitCheck{50};

bool Quits(const std::vector<WindowInput>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const WindowInput& input) {
        return input.kind == InputKind::Close ||
               (input.kind == InputKind::Key && input.key == keys::Escape);
    });
}

std::vector<std::int32_t> HeldFlightKeys(const LiveWindow& window) {
    std::vector<std::int32_t> held;
    for (std::int32_t key : {keys::Up, keys::Down, keys::Left, keys::Right, keys::A, keys::Z})
        if (window.Held(key))
            held.push_back(key);
    return held;
}

// Waits for the moment, or less once the pilot asks to quit.
void WaitFor(LiveWindow& window, const LiveClock& clock, Clock::time_point moment) {
    for (;;) {
        const Clock::time_point now = clock.Now();
        if (now >= moment || window.QuitAsked() || host::Interrupted())
            return;
        window.WaitUntil(std::min(moment, now + QuitCheck));
    }
}

// The screen, with the help laid over a copy of it when there is a font to write it in.
void Show(LiveWindow& window, const Image& screen, const Font* helpFont, Image& shown) {
    if (helpFont == nullptr) {
        window.Show(screen);
        return;
    }
    shown = screen;
    DrawHelpPanel(shown, *helpFont);
    window.Show(shown);
}

// The frame just shown, for a trace that wants it: its DrawHook and services, and on the
// host's track the outside view and the window's show inside the frame's host part, from
// before its input was delivered to now.
void TraceShown(TraceRecorder& trace, std::int64_t number, std::uint64_t begin,
                const ProgramHost::FrameDrawn& drawn, std::uint64_t showBegin,
                std::uint64_t showEnd) {
    if (!trace.Wants(number))
        return;
    trace.Add(TraceTrack::Host, "window show", showBegin, showEnd, number, 1);
    trace.AddFrame(TracedFrame{number, begin, drawn.hookBegin, drawn.hookEnd, drawn.paintBegin,
                               drawn.paintEnd},
                   host::TheServiceTimes());
}

} // namespace

Flown Fly(const FlightParts& parts, double rate) {
    auto& [window, clock, host, session, reload, helpFont, onDisk, trace] = parts;
    Flown flown;
    LivePace pace(rate);
    bool help = false;
    const Clock::time_point first = clock.Now();
    TitleMeter meter(reload.Name(), rate);
    ClientSize client(window.Client());
    Image shown;
    std::int64_t drawnFrames = 0;
    for (;;) {
        const std::vector<WindowInput> inputs = window.TakeInput();
        if (Quits(inputs))
            break;
        if (host::Interrupted()) {
            flown.interrupted = true;
            break;
        }
        client.Take(inputs);
        bool retitle = pace.TakeKeys(inputs);
        help = help != TogglesHelp(inputs);
        const PilotInput pilot{ControlsOf(HeldFlightKeys(window), inputs), inputs};
        const std::int64_t number = drawnFrames++;
        const std::uint64_t frameBegin = trace != nullptr ? host::Ticks() : 0;
        if (trace != nullptr)
            trace->Ready(number);
        // The first frame always runs: a held flight has a frame to hold.
        const ProgramHost::FrameDrawn drawn = pace.TakeAdvance() || session.frame() == 0
                                                  ? session.RunFrame(pilot)
                                                  : session.HoldFrame(pilot);
        // A frame that the plug-in faulted in is not shown: the build before it flies on
        // from the next, or the flight ends.
        if (session.faulted()) {
            if (session.fault()->kind == host::FaultKind::Interrupted) {
                Warn(reload.Name() + ": " + host::FaultText(*session.fault()));
                flown.interrupted = true;
                break;
            }
            if (!reload.GoBack(session)) {
                flown.faulted = true;
                break;
            }
            meter.SetPlugin(reload.Name(), reload.problem());
            window.SetTitle(meter.Title());
            continue;
        }
        const std::uint64_t showBegin = trace != nullptr ? host::Ticks() : 0;
        Show(window, host.screen(), help ? helpFont : nullptr, shown);
        if (trace != nullptr)
            TraceShown(*trace, number, frameBegin, drawn, showBegin, host::Ticks());
        reload.FrameShown(clock.Now());
        client.Fit(window, host.screen());
        if (!drawn.windows.empty())
            flown.hookTimes.Add(drawn.drawHookMicroseconds, drawn.ownMicroseconds);
        const Clock::time_point now = clock.Now();
        retitle = meter.Count(drawn, !host.host().windows().empty(), now) || retitle;
        if (reload.Poll(session, now)) {
            meter.SetPlugin(reload.Name(), reload.problem());
            retitle = true;
        }
        // A new build that faulted in its start-up, with no build left to go back to.
        if (session.faulted()) {
            flown.faulted = true;
            break;
        }
        if (retitle) {
            meter.SetPace(pace.paused(), pace.slow());
            window.SetTitle(meter.Title());
        }
        onDisk.Update(session, now);
        WaitFor(window, clock, pace.NextMoment(now, session.TimeOf(session.frame())));
    }
    flown.frames = session.frame();
    flown.seconds = std::chrono::duration<double>(clock.Now() - first).count();
    return flown;
}

} // namespace orbhost
