// Drives the plug-in through the emulated host with every host value taken from the
// fuzzer's bytes: keys, mouse events, readiness, screen sizes, the aircraft's attitude,
// orientation and flight values, and frames of any size, with or without pixels, drawn
// at any moment, also while the window is being opened. After every frame it checks that
// nothing was written outside the frame's pixels, that every pixel is black or in the
// display's colour, that every text is in that colour, that the frame uses no service
// beyond sampling, text and the hand-back, and that the frame is handed back exactly once,
// last.
#include "frame_checks.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "loaded_plugin.h"
#include "quiet_stdout.h"
#include "tests/support/display_colours.h"

#include "host/host.h"
#include "tests/support/guarded_frame.h"

#include <cstdlib>
#include <utility>

namespace {

using orbfuzz::CheckCalls;
using orbfuzz::CheckPixels;
using orbfuzz::FuzzInput;

constexpr std::int32_t KeyW = 87;
constexpr std::uint32_t GreenColour = orbtest::Green;
constexpr std::uint32_t RedColour = orbtest::Red;
constexpr int MaxOperations = 64;
constexpr std::int32_t MaxPixels = 1 << 20;

// The display's colour as the keys and clicks so far set it: 0 at first, W opens the
// window in green, turns it red and closes it; a click in the close box closes it. Closing
// leaves the colour as it was until the next W opens the window.
class DisplayModel {
  public:
    std::uint32_t colour() const { return colour_; }

    void PressW() {
        switch (state_) {
        case State::Closed:
            state_ = State::Green;
            colour_ = GreenColour;
            break;
        case State::Green:
            state_ = State::Red;
            colour_ = RedColour;
            break;
        case State::Red:
            state_ = State::Closed;
            break;
        }
    }

    void Click(std::uint32_t x, std::uint32_t y) {
        if (x > 380 && y < 37)
            state_ = State::Closed;
    }

  private:
    enum class State { Closed, Green, Red };
    State state_ = State::Closed;
    std::uint32_t colour_ = 0;
};

struct FrameShape {
    std::int32_t width;
    std::int32_t height;
    bool withPixels;
};

// The display's own size, the degenerate ones, short and wide frames, or any size up to
// a bound on the pixel count.
FrameShape ReadFrameShape(FuzzInput& in) {
    const std::uint8_t kind = in.Byte();
    const bool withPixels = (kind & 0x80) == 0;
    switch ((kind & 0x7F) % 6) {
    case 0:
        return {400, 200, withPixels};
    case 1:
        return {0, 0, withPixels};
    case 2:
        return {1, 1, withPixels};
    case 3:
        return {400, in.Byte() % 200, withPixels};
    case 4:
        return {401 + 4 * in.Byte(), 200, withPixels};
    default:
        break;
    }
    const std::int32_t width = in.Raw<std::int16_t>();
    std::int32_t height = in.Raw<std::int16_t>();
    if (width > 0 && height > MaxPixels / width)
        height = MaxPixels / width;
    return {width, height, withPixels};
}

// One frame's memory for every draw of the run: a fresh allocation of up to 4 MB for each
// would cost more than all the rest of an input.
host::GuardedFrame& ReusedFrame() {
    static host::GuardedFrame frame(0, 0);
    return frame;
}

class Session {
  public:
    explicit Session(host::Host& host) : host_(host) {}

    void Run(FuzzInput& in) {
        for (int i = 0; i < MaxOperations && !in.empty(); ++i)
            Step(in);
    }

  private:
    void Step(FuzzInput& in) {
        switch (in.Byte() % 9) {
        case 0:
            PressKey(KeyW);
            break;
        case 1:
            PressKey(in.Raw<std::int32_t>());
            break;
        case 2:
            host_.ready = in.Byte() & 1;
            break;
        case 3:
            Click(in);
            break;
        case 4:
            SetScreenSize(in);
            break;
        case 5:
            host_.RunStartHook();
            break;
        case 6:
            SetAircraft(in);
            break;
        case 7:
            Draw(ReadFrameShape(in), ReadWindow(in), model_.colour());
            break;
        default:
            ArmDrawWhileOpening(ReadFrameShape(in));
            break;
        }
    }

    host::WindowHandle ReadWindow(FuzzInput& in) {
        const std::uint8_t which = in.Byte();
        if ((which & 1) == 0 && !host_.windows().empty())
            return host_.windows().back().handle;
        return in.Raw<host::WindowHandle>();
    }

    void Draw(FrameShape shape, host::WindowHandle window, std::uint32_t colour) {
        host::GuardedFrame& frame = ReusedFrame();
        frame.Reshape(shape.width, shape.height, shape.withPixels);
        // Only this frame's calls are checked; a log that keeps its memory records them
        // without growing.
        host_.log.Clear();
        host_.Draw(window, frame.frame());
        CheckCalls(host_, frame.frame(), colour);
        CheckPixels(frame, shape.withPixels, colour);
    }

    // A host may draw the window inside OpenWindow, before the plug-in has set the
    // window's colour: such a frame has the colour of before.
    void ArmDrawWhileOpening(FrameShape shape) {
        host_.onWindowOpened = [this, shape](host::Window& window) {
            Draw(shape, window.handle, colourBeforeKey_);
        };
    }

    void PressKey(std::int32_t key) {
        colourBeforeKey_ = model_.colour();
        const bool acts = key == KeyW && host_.ready != 0;
        host_.PressKey(key);
        host_.onWindowOpened = nullptr;
        if (acts)
            model_.PressW();
    }

    void Click(FuzzInput& in) {
        const host::WindowHandle window = ReadWindow(in);
        const std::uint32_t detail = in.Raw<std::uint32_t>();
        const bool inCloseBox = (in.Byte() & 1) == 0;
        const std::uint32_t x = inCloseBox ? 390 : in.Raw<std::uint32_t>();
        const std::uint32_t y = inCloseBox ? 10 : in.Raw<std::uint32_t>();
        host_.MouseEvent(window, detail, x, y);
        model_.Click(x, y);
    }

    void SetScreenSize(FuzzInput& in) {
        switch (in.Byte() % 3) {
        case 0:
            host_.screenWidth = 800;
            host_.screenHeight = 600;
            break;
        case 1:
            host_.screenWidth = 1024;
            host_.screenHeight = 768;
            break;
        default:
            host_.screenWidth = in.Raw<std::int32_t>();
            host_.screenHeight = in.Raw<std::int32_t>();
            break;
        }
    }

    void SetAircraft(FuzzInput& in) {
        host::AircraftState& aircraft = host_.aircraft;
        for (double& angle : aircraft.attitude)
            angle = in.Double();
        for (double& value : aircraft.orientation)
            value = in.Double();
        aircraft.airspeed = in.Float();
        aircraft.heightAboveGround = in.Float();
        aircraft.heading = in.Float();
        aircraft.verticalSpeed = in.Float();
    }

    host::Host& host_;
    DisplayModel model_;
    std::uint32_t colourBeforeKey_ = 0;
};

// The call log of the inputs before, whose dropped entries keep their memory: a fresh
// log would allocate for every call of an input's first frame.
host::CallLog& KeptLog() {
    static host::CallLog log;
    return log;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbfuzz::DiscardStdout();
    host::Host host;
    host.log = std::move(KeptLog());
    host.log.Clear();
    if (!orbfuzz::LoadPlugin(host))
        std::abort();
    host.Start();
    FuzzInput in(data, size);
    Session(host).Run(in);
    KeptLog() = std::move(host.log);
    return 0;
}
