// The live mode's window on the platform's display: it shows the host's screen in its
// client area and reports the pilot's keys, clicks and resizes. One platform file makes it.
#pragma once

#include "host/result.h"
#include "orbhost/screen/image.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbhost {

// Key codes as the host hands them to a plug-in's key hook.
namespace keys {
constexpr std::int32_t Escape = 0x1B;
constexpr std::int32_t Space = 0x20;
constexpr std::int32_t Left = 0x25;
constexpr std::int32_t Up = 0x26;
constexpr std::int32_t Right = 0x27;
constexpr std::int32_t Down = 0x28;
constexpr std::int32_t A = 0x41;
constexpr std::int32_t P = 0x50;
constexpr std::int32_t S = 0x53;
constexpr std::int32_t Z = 0x5A;
constexpr std::int32_t F1 = 0x70;
constexpr std::int32_t Period = 0xBE;
} // namespace keys

enum class InputKind { Key, Click, Resize, Close };

struct ClientArea {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A place in the client area, from its top-left corner.
struct ClientPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Of each kind, only its own field holds anything.
struct WindowInput {
    InputKind kind;
    std::int32_t key = 0; // the key pressed, as keys:: names it
    ClientPoint click{};  // where the left button went down
    ClientArea size{};    // the client area's new size
};

class LiveWindow {
  public:
    virtual ~LiveWindow() = default;

    // The size that the client area really has, which the desktop may have made smaller
    // than the size asked for.
    virtual ClientArea Client() const = 0;

    // What happened since the last call, oldest first: key presses (not their repeats),
    // left clicks in the client area, new client sizes, and the window being closed.
    virtual std::vector<WindowInput> TakeInput() = 0;
    // Whether a key is held down now.
    virtual bool Held(std::int32_t key) const = 0;
    // Waits until the moment of the loop's clock has come, answering the platform's messages
    // meanwhile; returns early once the pilot has asked to quit.
    virtual void WaitUntil(std::chrono::steady_clock::time_point moment) = 0;
    // Whether input not yet taken asks to quit: Esc, or the window being closed.
    virtual bool QuitAsked() const = 0;

    // Shows screen in the client area, one screen pixel to one window pixel.
    virtual void Show(const Image& screen) = 0;
    virtual void SetTitle(const std::string& utf8) = 0;
    virtual void SetClientSize(std::int32_t width, std::int32_t height) = 0;
};

// Opens a window whose client area is width by height.
host::Result<std::unique_ptr<LiveWindow>> OpenLiveWindow(const std::string& title,
                                                         std::int32_t width, std::int32_t height);

} // namespace orbhost
