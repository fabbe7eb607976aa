// A plug-in in a fresh host, driven as a host drives it, for the checks: its start-up, its
// window opened, frames drawn into the guarded frame memory of every run, and its faults
// and service calls told in words.
#pragma once

#include "host/host.h"
#include "orbhost/check/check_outcome.h"
#include "orbhost/check/seeded_random.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orbhost {

// The key that opens a display of this interface's kind: W.
constexpr std::int32_t OpenKey = 87;

// A fault as the outcome of a check, with what the check was doing: a crash is crashed, a
// call that did not return timed out, a broken calling convention and what a plug-in must not
// do (end the process, call from a thread of its own) a failure.
CheckOutcome OutcomeOfFault(const host::PluginFault& fault, const std::string& doing);
// The plug-in's fault as the outcome of a check; nothing while it has not faulted.
std::optional<CheckOutcome> FaultOutcome(const host::Host& host, const std::string& doing);

// The outcome of a plug-in that could not be loaded.
CheckOutcome LoadFailure(const std::string& error);

// "OpenWindow (slot 194)", or for a slot this host has no service in, "slot 300, which this
// host does not emulate".
std::string SlotText(int slot);
// The first call in the log of a slot this host has no service in.
std::optional<int> SlotNotEmulated(const host::CallLog& log);

// Calm flight values from the seed: what a flight in level weather hands out.
host::AircraftState CalmAircraft(SeededRandom& random);

// The plug-in started, its StartHook run and the open key pressed: its window, if it opens
// one, is open.
void OpenDisplay(host::Host& host);
// The plug-in at path loaded into host, the call log off, and its display opened as
// OpenDisplay opens it; the check's outcome when the load failed.
std::optional<CheckOutcome> LoadQuietlyAndOpen(host::Host& host, const std::string& path);

// The frames of the open windows, kept from frame to frame as a host keeps them, each laid
// as a run lays it, or with its pixels against the no-access page at their start. A touch
// outside the pixels or of the record is the plug-in's fault, as in every run.
class FrameBench {
  public:
    explicit FrameBench(host::FramePlacement placement = host::FramePlacement::AgainstEnd)
        : placement_(placement) {}

    struct Drawn {
        std::uint64_t digest = 0; // of every window's pixels, with its size
        int windows = 0;          // drawn
    };
    // Draws every open window once, into a frame holding zeros, or with garbage the
    // garbage it gives.
    Drawn DrawAll(host::Host& host, SeededRandom* garbage = nullptr);

  private:
    host::FramePlacement placement_;
    std::map<host::WindowHandle, host::FramePages> frames_;
};

} // namespace orbhost
