// The live mode without its window: frame after frame the aircraft follows the scenario
// or the flight model, the scenario's events and the pilot's input are delivered, and the
// screen is drawn as batch mode draws a picture. Everything delivered can be recorded.
#pragma once

#include "orbhost/hosting/program_host.h"
#include "orbhost/live/flight_model.h"
#include "orbhost/live/flight_path.h"
#include "orbhost/live/live_window.h"
#include "orbhost/live/recording.h"
#include "orbhost/scenario/frame_clock.h"
#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace orbhost {

// The pilot's part of one frame.
struct PilotInput {
    FlightControls controls;
    // Key presses, clicks and resizes since the last frame, oldest first.
    std::vector<WindowInput> inputs;
};

// The controls that held keys and this frame's presses give: a press counts as held for
// its frame, so a tap shorter than a frame still moves the aircraft.
FlightControls ControlsOf(const std::vector<std::int32_t>& heldKeys,
                          const std::vector<WindowInput>& inputs);

// A scenario that starts level on the ground, heading 90, the display closed.
Scenario StandingStart();

class LiveSession {
  public:
    // The host has been started on the scenario's screen; recording may be null.
    LiveSession(ProgramHost& host, const Scenario& scenario, Recording* recording);

    // Runs the next frame. The scenario leads the aircraft until its end or until the pilot
    // touches a flight control; from then on the flight model flies it from where it was.
    // The aircraft follows what leads it along the segments that the recording holds.
    ProgramHost::FrameDrawn RunFrame(const PilotInput& pilot);

    // Draws the screen again with the aircraft where it is, after delivering the pilot's
    // input, while the flight is held: the clock stays, and the input counts as delivered in
    // the last frame that ran.
    ProgramHost::FrameDrawn HoldFrame(const PilotInput& pilot);

    // Flies another build of the plug-in from its start-up on, and delivers to it again,
    // without recording them, the events the old one received, so that its display comes
    // back as it was. Fails when the new build could not be loaded and the old one flies
    // on; the value names a font that the new one's start-up lacked, empty when none.
    host::Result<std::string> Reload(const std::filesystem::path& plugin);

    // Whether the plug-in flown has faulted, and how: then nothing more of it is called.
    bool faulted() const { return host_.host().faulted(); }
    const std::optional<host::PluginFault>& fault() const { return host_.host().fault(); }

    // The frame that runs next, and its time in seconds.
    std::int64_t frame() const { return frame_; }
    double TimeOf(std::int64_t frame) const { return clock_.TimeOf(frame); }
    bool flying() const { return model_.has_value(); }

  private:
    // What leads the aircraft at time, and whether that changed since the frame before.
    FlightValues Lead(const PilotInput& pilot, double time, bool& changed);
    void DeliverInput(const WindowInput& input, double time);
    void Record(double time, const Event& event);

    ProgramHost& host_;
    const Scenario& scenario_;
    Recording* recording_;
    FrameClock clock_;
    std::int64_t frame_ = 0;
    std::optional<FlightModel> model_;
    FlightPath path_;
    // What led the last frame: the scenario's key frame in force, or the controls.
    std::size_t scenarioKeyFrame_ = 0;
    FlightControls controls_;
    std::vector<Event> received_; // every event delivered, in order
};

} // namespace orbhost
