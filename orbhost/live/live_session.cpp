/*
 * Moves the flight on frame by frame: Lead takes values from the scenario or the flight model,
 * path_ follows them, and the host gets the result before the scenario's events, the pilot's input
 * and the drawing, in that order. What is delivered for the first time is kept in received_, which
 * Reload plays to a new build, and goes to the recording if there is one. RunFrame advances
 * frame_, HoldFrame does not. The host, scenario and recording are held by reference or pointer
 * and must outlive the session.
 */
#include "orbhost/live/live_session.h"

#include "orbhost/hosting/event_delivery.h"
#include "orbhost/scenario/frame_clock.h"
#include "orbhost/scenario/interpolation.h"

#include <algorithm>

namespace orbhost {

namespace {

bool Pressed(const std::vector<WindowInput>& inputs, std::int32_t key) {
    return std::any_of(inputs.begin(), inputs.end(), [key](const WindowInput& input) {
        return input.kind == InputKind::Key && input.key == key;
    });
}

// Space alone counts as a touch, while Up and Down together cancel to 0 and leave the scenario
// leading.
bool Touched(const FlightControls& controls) {
    return controls.pitch != 0 || controls.roll != 0 || controls.speed != 0 || controls.level;
}

// A field added to FlightControls must be compared here too, or Lead misses a change of it.
bool SameControls(const FlightControls& a, const FlightControls& b) {
    return a.pitch == b.pitch && a.roll == b.roll && a.speed == b.speed && a.level == b.level;
}

} // namespace

// Level comes only from a press of Space, not from heldKeys, so one press levels for one frame.
FlightControls ControlsOf(const std::vector<std::int32_t>& heldKeys,
                          const std::vector<WindowInput>& inputs) {
    const auto down = [&](std::int32_t key) {
        return std::find(heldKeys.begin(), heldKeys.end(), key) != heldKeys.end() ||
               Pressed(inputs, key);
    };
    // Both keys of an axis down give 1 - 1 = 0.
    const auto axis = [&](std::int32_t plus, std::int32_t minus) {
        return (down(plus) ? 1 : 0) - (down(minus) ? 1 : 0);
    };
    // As on a control stick: pushing forward (up) lowers the nose.
    return FlightControls{axis(keys::Down, keys::Up), axis(keys::Right, keys::Left),
                          axis(keys::A, keys::Z), Pressed(inputs, keys::Space)};
}

Scenario StandingStart() {
    Scenario scenario;
    scenario.keyFrames.push_back(
        KeyFrame{0.0, FlightValues{0.0, 0.0, Inverted::Auto, 0.0, 0.0, 90.0, 0.0}});
    return scenario;
}

LiveSession::LiveSession(ProgramHost& host, const Scenario& scenario, Recording* recording)
    : host_(host), scenario_(scenario), recording_(recording), clock_(scenario) {}

FlightValues LiveSession::Lead(const PilotInput& pilot, double time, bool& changed) {
    // The hand-over is final: nothing clears model_, so letting go of the keys does not bring the
    // scenario back.
    if (!model_ && (Touched(pilot.controls) || time > scenario_.end + TimeSlack)) {
        // In frame 0 path_ has followed nothing yet, so the model starts from the scenario's
        // values.
        model_.emplace(frame_ == 0 ? ValuesAt(scenario_.keyFrames, time) : path_.values());
        changed = true;
    }
    if (model_) {
        changed = changed || !SameControls(pilot.controls, controls_);
        controls_ = pilot.controls;
        model_->Step(pilot.controls, 1.0 / scenario_.rate);
        FlightValues values = model_->values();
        values.inverted = Inverted::Auto;
        return values;
    }
    // The scenario's own key frame in force keeps its inverted rule for the segment.
    const auto& frames = scenario_.keyFrames;
    // Counts the key frames at or before time, which must be sorted: with key frames at 0 and 10
    // s, 4 s gives 1 and 10 s gives 2, so the one in force is at the count less one.
    const auto after =
        std::upper_bound(frames.begin(), frames.end(), time,
                         [](double t, const KeyFrame& frame) { return t < frame.time; });
    const std::size_t inForce = static_cast<std::size_t>(after - frames.begin());
    changed = changed || inForce != scenarioKeyFrame_;
    scenarioKeyFrame_ = inForce;
    FlightValues values = ValuesAt(frames, time);
    // Before the first key frame the count is 0, and the first one's rule is used.
    if (!frames.empty())
        values.inverted = frames[inForce == 0 ? 0 : inForce - 1].values.inverted;
    return values;
}

ProgramHost::FrameDrawn LiveSession::RunFrame(const PilotInput& pilot) {
    host::SetGuardFrame(frame_);
    const double time = clock_.TimeOf(frame_);
    // Frame 0 has no frame before it to compare with, so it counts as a change.
    bool changed = frame_ == 0;
    const FlightValues lead = Lead(pilot, time, changed);
    const std::optional<KeyFrame> added = path_.Follow(time, lead, changed);
    host_.SetAircraft(path_.values());
    if (recording_ != nullptr && added)
        recording_->KeyFrame(*added);

    // Only an event that DeliverEvent reports as delivered is recorded.
    for (const Event& event : clock_.Due(frame_))
        if (DeliverEvent(event, host_))
            Record(time, event);
    for (const WindowInput& input : pilot.inputs)
        DeliverInput(input, time);

    ProgramHost::FrameDrawn drawn = host_.DrawFrame(true);
    // Counted even if the plug-in faulted while drawing, so an older build goes on with the next
    // frame instead of repeating this one.
    ++frame_;
    return drawn;
}

ProgramHost::FrameDrawn LiveSession::HoldFrame(const PilotInput& pilot) {
    // The frame held is the last that ran.
    host::SetGuardFrame(frame_ > 0 ? frame_ - 1 : 0);
    const double time = clock_.TimeOf(frame_ > 0 ? frame_ - 1 : 0);
    for (const WindowInput& input : pilot.inputs)
        DeliverInput(input, time);
    return host_.DrawFrame(true);
}

host::Result<std::string> LiveSession::Reload(const std::filesystem::path& plugin) {
    // Restarts at the scenario's screen size, not the present one; resizes since then are among
    // the events in received_.
    host::Result<std::string> restarted =
        host_.Restart(plugin, scenario_.screenWidth, scenario_.screenHeight);
    if (!restarted)
        return restarted;
    host_.SetAircraft(path_.values());
    // Delivered directly, not through Record, which would append to the list being walked.
    for (const Event& event : received_)
        DeliverEvent(event, host_);
    return restarted;
}

void LiveSession::Record(double time, const Event& event) {
    // Kept even without a recording, because Reload needs it.
    received_.push_back(event);
    if (recording_ != nullptr)
        recording_->Deliver(time, event);
}

void LiveSession::DeliverInput(const WindowInput& input, double time) {
    switch (input.kind) {
    case InputKind::Key:
        host_.host().PressKey(input.key);
        Record(time, Event{.time = time, .kind = EventKind::Key, .key = input.key});
        return;
    case InputKind::Click: {
        // The newest window is drawn last and lies on top; a replay clicks in the newest.
        const auto& windows = host_.host().windows();
        // The right and bottom edges are outside: a window at x 100 of width 50 takes clicks from
        // 100 to 149.
        const auto hit = std::find_if(windows.rbegin(), windows.rend(), [&](const host::Window& w) {
            return input.click.x >= w.x && input.click.x - w.x < w.width && input.click.y >= w.y &&
                   input.click.y - w.y < w.height;
        });
        if (hit == windows.rend())
            return;
        // Made relative to the window, and copied so that the record does not read hit after the
        // call.
        const std::int32_t x = input.click.x - hit->x, y = input.click.y - hit->y;
        host_.host().MouseEvent(hit->handle, 1, static_cast<std::uint32_t>(x),
                                static_cast<std::uint32_t>(y));
        Record(time, Event{.time = time, .kind = EventKind::Mouse, .x = x, .y = y});
        return;
    }
    case InputKind::Resize: {
        // A side of 0 becomes 1. The clamped size is the one compared, so a change beyond the
        // limits alone sets and records nothing.
        const std::int32_t width = std::clamp(input.size.width, 1, LargestScreenSide);
        const std::int32_t height = std::clamp(input.size.height, 1, LargestScreenSide);
        if (width == host_.screen().width && height == host_.screen().height)
            return;
        host_.SetScreen(width, height);
        Record(time,
               Event{.time = time, .kind = EventKind::Screen, .width = width, .height = height});
        return;
    }
    case InputKind::Close:
        return;
    }
}

} // namespace orbhost
