// One output of a batch run, fed each frame as it is played: the pictures, the contact
// sheet, the animation, the record of every frame, the call listing, the log and the
// progress line are each one. The run lists the outputs that its options ask for, and the
// player hands each frame to them in that order.
#pragma once

#include "host/host.h"
#include "host/result.h"
#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbhost {

class ProgramHost;
struct PlayResult;

// What the player knows of a frame once it is drawn.
struct FrameFacts {
    std::int64_t number = 0;
    double time = 0.0;
    host::AircraftState aircraft;          // as the getters hand it out
    std::span<const Event> events;         // delivered before the frame, in order
    bool painted = false;                  // the whole screen shows the frame
    std::vector<host::WindowHandle> drawn; // the windows whose DrawHook ran
    double drawHookMicroseconds = 0.0;     // all of them together
    double ownMicroseconds = 0.0;          // of that, the plug-in's own part
    // Ticks: the frame's start, before its events; DrawHook's, and the screen's painting.
    std::uint64_t begin = 0;
    std::uint64_t hookBegin = 0, hookEnd = 0;
    std::uint64_t paintBegin = 0, paintEnd = 0;
};

class FrameSink {
  public:
    virtual ~FrameSink() = default;

    // Before the frame is drawn, its events delivered: whether this output needs the whole
    // screen painted.
    virtual bool Before(std::int64_t frame, ProgramHost& host) = 0;
    // The frame, drawn without a fault. The first failure of an output stops the run after
    // the frame, and the outputs after it in the list do not take the frame.
    virtual host::Result<> Take(const FrameFacts& facts, ProgramHost& host, PlayResult& played) = 0;
    // Once the run stops, however it stopped, the last output first; kept is false when
    // the run failed and none of its files are to stay.
    virtual host::Result<> Stop(bool kept) = 0;
    // When a call into the plug-in cannot be stopped and the process ends inside it: what
    // this output has stays, as complete as the frames before.
    virtual void Abandon() {}
};

} // namespace orbhost
