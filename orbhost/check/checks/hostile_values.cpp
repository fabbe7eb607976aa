// Hostile values: each getter in turn answers NaN, the infinities, huge values, -0, a
// subnormal and a value out of any flight's range while the others answer calm ones; then
// seeded mixes of them all; HostReady flipping between keys; every key code; clicks inside
// and outside the window; at level 3 the smallest screens and the largest this host allows.
// A finding is a crash, a call that does not return, a write outside the frame or a call of
// a slot this host does not emulate.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

#include <cmath>
#include <limits>
#include <vector>

namespace orbhost {

namespace {

struct Value {
    const char* name;
    double value;
};

constexpr double Huge = 1e300;
const Value HostileValues[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"+infinity", std::numeric_limits<double>::infinity()},
    {"-infinity", -std::numeric_limits<double>::infinity()},
    {"+huge", Huge},
    {"-huge", -Huge},
    {"-0", -0.0},
    {"a subnormal", std::numeric_limits<double>::denorm_min()},
    {"out of range", 12345.678},
    {"out of range below", -12345.678},
};

// The floats get the float of the value: the huge ones the largest float.
float AsFloat(double value) {
    constexpr double Largest = std::numeric_limits<float>::max();
    if (std::isfinite(value) && std::abs(value) > Largest)
        return static_cast<float>(std::copysign(Largest, value));
    if (value != 0.0 && std::abs(value) < std::numeric_limits<float>::denorm_min())
        return std::copysign(std::numeric_limits<float>::denorm_min(), static_cast<float>(value));
    return static_cast<float>(value);
}

// The ten values the getters hand out, each set in turn.
constexpr int Getters = 10;
const char* const GetterNames[Getters] = {
    "GetAttitude's pitch",
    "GetAttitude's heading",
    "GetAttitude's roll",
    "GetOrientation's first",
    "GetOrientation's second",
    "GetOrientation's third",
    "GetAirspeed",
    "GetHeightAboveGround",
    "GetHeading",
    "GetVerticalSpeed",
};

void SetGetter(host::AircraftState& state, int getter, double value) {
    if (getter < 3)
        state.attitude[getter] = value;
    else if (getter < 6)
        state.orientation[getter - 3] = value;
    else if (getter == 6)
        state.airspeed = AsFloat(value);
    else if (getter == 7)
        state.heightAboveGround = AsFloat(value);
    else if (getter == 8)
        state.heading = AsFloat(value);
    else
        state.verticalSpeed = AsFloat(value);
}

// One plug-in started in a host, with what the check is doing to it, for the findings.
class Trial {
  public:
    Trial(host::Host& host, Findings& findings) : host_(host), findings_(findings) {}

    // Draws every window, then looks at what the plug-in did while doing: a write outside a
    // frame is a fault, as in every run.
    bool Draw(const std::string& doing) {
        host::SetGuardFrame(frame_++);
        bench_.DrawAll(host_);
        return Look(doing);
    }
    // After any call: a fault ends the trial, a slot outside the host is a finding.
    bool Look(const std::string& doing) {
        if (host_.faulted()) {
            doing_ = doing;
            return false;
        }
        if (const std::optional<int> slot = SlotNotEmulated(host_.log); slot && slots_++ == 0)
            findings_.Fail("the plug-in called " + SlotText(*slot) + " (" + doing + ")");
        host_.log.Clear();
        return true;
    }
    const std::string& doing() const { return doing_; }

  private:
    host::Host& host_;
    Findings& findings_;
    FrameBench bench_;
    std::int64_t frame_ = 0;
    int slots_ = 0;
    std::string doing_;
};

bool EachGetter(host::Host& host, Trial& trial, SeededRandom& random) {
    for (int getter = 0; getter < Getters; ++getter)
        for (const Value& value : HostileValues) {
            host.aircraft = CalmAircraft(random);
            SetGetter(host.aircraft, getter, value.value);
            if (!trial.Draw(std::string("with ") + GetterNames[getter] + " answering " +
                            value.name))
                return false;
        }
    return true;
}

bool Mixes(host::Host& host, Trial& trial, SeededRandom& random, int count) {
    for (int mix = 0; mix < count; ++mix) {
        host.aircraft = CalmAircraft(random);
        for (int getter = 0; getter < Getters; ++getter)
            if (random.Below(3) == 0)
                SetGetter(host.aircraft, getter,
                          HostileValues[random.Below(std::size(HostileValues))].value);
        if (!trial.Draw("with mix " + std::to_string(mix + 1) + " of the hostile values"))
            return false;
    }
    host.aircraft = host::AircraftState{};
    return true;
}

bool Keys(host::Host& host, Trial& trial, int lastKey) {
    for (const std::int32_t ready : {0, 1, 0, 1}) {
        host.ready = ready;
        host.PressKey(OpenKey);
        if (!trial.Draw("with HostReady answering " + std::to_string(ready)))
            return false;
    }
    std::vector<std::int32_t> keys = {std::numeric_limits<std::int32_t>::min(), -1,
                                      std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t key = 0; key <= lastKey; ++key)
        keys.push_back(key);
    for (const std::int32_t key : keys) {
        host.PressKey(key);
        if (!trial.Look("at key code " + std::to_string(key)))
            return false;
        // Every so often the windows the keys left open are drawn too.
        if (key % 16 == 0 && !trial.Draw("after key code " + std::to_string(key)))
            return false;
    }
    return true;
}

bool Clicks(host::Host& host, Trial& trial) {
    if (host.windows().empty())
        host.PressKey(OpenKey);
    constexpr std::uint32_t Far = 0xFFFFFFFF;
    for (int round = 0; round < 2 && !host.windows().empty(); ++round) {
        const host::Window window = host.windows().back();
        const auto w = static_cast<std::uint32_t>(window.width);
        const auto h = static_cast<std::uint32_t>(window.height);
        const std::uint32_t places[][2] = {{w / 2, h / 2}, {0, 0},     {w - 1, h - 1},
                                           {w, h},         {Far, Far}, {Far / 2, 0},
                                           {0, Far / 2},   {w - 1, 0}};
        for (const auto& place : places) {
            if (host.FindWindow(window.handle) == nullptr)
                break;
            for (const std::uint32_t detail : {1u, 0u, 2u, Far}) {
                host.MouseEvent(window.handle, detail, place[0], place[1]);
                if (!trial.Look("at a click at " + std::to_string(place[0]) + ", " +
                                std::to_string(place[1])))
                    return false;
            }
            host.SpareWindow(window.handle);
            if (!trial.Draw("after a click at " + std::to_string(place[0]) + ", " +
                            std::to_string(place[1])))
                return false;
        }
        host.PressKey(OpenKey);
    }
    // A window's handle that the host never gave.
    host.MouseEvent(0xBADF00D, 1, 1, 1);
    host.SpareWindow(0xBADF00D);
    return trial.Look("at a click in a window the host never opened");
}

bool Screens(host::Host& host, Trial& trial) {
    constexpr std::int32_t Largest = 8192;
    const std::int32_t sizes[][2] = {{0, 0},       {1, 1},       {Largest, Largest},
                                     {Largest, 1}, {1, Largest}, {1024, 768}};
    for (const auto& size : sizes) {
        host.screenWidth = size[0];
        host.screenHeight = size[1];
        const std::string doing =
            "on a screen of " + std::to_string(size[0]) + " x " + std::to_string(size[1]);
        host.RunStartHook();
        for (int press = 0; press < 3; ++press) {
            host.PressKey(OpenKey);
            if (!trial.Draw(doing))
                return false;
        }
    }
    return true;
}

} // namespace

CheckOutcome CheckHostileValues(const CheckContext& context) {
    host::Host host;
    if (host::Result<> loaded = host.Load(context.plugin); !loaded)
        return LoadFailure(loaded.error());
    Findings findings;
    OpenDisplay(host);
    if (auto fault = FaultOutcome(host, "at start-up"))
        return *fault;
    host.log.Clear();
    SeededRandom random(context.seed);
    Trial trial(host, findings);
    const bool pedantic = context.level >= 3;
    const bool ended = EachGetter(host, trial, random) &&
                       Mixes(host, trial, random, pedantic ? 2000 : 200) &&
                       Keys(host, trial, pedantic ? 0xFFFF : 0xFF) && Clicks(host, trial) &&
                       (!pedantic || Screens(host, trial));
    if (!ended)
        if (auto fault = FaultOutcome(host, trial.doing()))
            return *fault;
    return findings.Outcome(std::string("NaN, infinities, huge, -0, subnormal and out-of-range "
                                        "values from each getter, seeded mixes, HostReady "
                                        "flipping, key codes 0 to ") +
                            (pedantic ? "65535" : "255") + ", clicks inside and outside" +
                            (pedantic ? ", screens of 0 x 0 to 8192 x 8192" : ""));
}

} // namespace orbhost
