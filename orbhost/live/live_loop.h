// The live mode's loop: frame after frame, each at its own moment of the scenario's clock,
// the pilot's input taken, the frame run or held, the screen shown and the title kept up to
// date, until the pilot quits. It reads the time and waits only through what it is handed,
// so that a test flies it on a window and a clock of its own.
#pragma once

#include "formats/font_file.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/live/live_clock.h"
#include "orbhost/live/live_session.h"
#include "orbhost/live/live_window.h"
#include "orbhost/live/plugin_reload.h"
#include "orbhost/live/recording_on_disk.h"
#include "orbhost/messages/draw_hook_times.h"
#include "orbhost/output/trace_recorder.h"

#include <cstdint>

namespace orbhost {

// What a flight flies with, made by the set-up around it. The window waits by the clock.
struct FlightParts {
    LiveWindow& window;
    const LiveClock& clock;
    ProgramHost& host;
    LiveSession& session; // on host, which was started on the plug-in reload flies
    PluginReload& reload; // watches the plug-in's file for new builds
    const Font* helpFont; // null: F1 lays no help over the screen
    RecordingOnDisk& onDisk;
    // Takes the frames it wants, numbered as the window draws them from 0, a held frame and
    // one the plug-in faulted in counted too; null: no trace.
    TraceRecorder* trace = nullptr;
};

struct Flown {
    std::int64_t frames = 0; // that moved the flight on
    double seconds = 0.0;
    bool interrupted = false;
    bool faulted = false;    // the plug-in faulted and there was no build to go back to
    DrawHookSplit hookTimes; // of the frames in which a window drew
};

// Flies at the scenario's rate until Esc, the window's close, Ctrl-C, or a fault of the
// plug-in with no build to go back to.
Flown Fly(const FlightParts& parts, double rate);

} // namespace orbhost
