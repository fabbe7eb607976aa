// The emulated host as a program runs it: the host's fonts from its font folder, a frame
// for every open window, and the screen on which presented frames are laid over the
// outside view.
#pragma once

#include "formats/font_file.h"
#include "host/host.h"
#include "orbhost/scenario/scenario.h"
#include "orbhost/screen/image.h"
#include "orbhost/screen/kept_outside_view.h"
#include "orbhost/screen/screen_region.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orbhost {

class ProgramHost {
  public:
    // fontFolder is empty for the working directory.
    explicit ProgramHost(std::filesystem::path fontFolder);
    // Shuts the plug-in down while the fonts it releases still exist.
    ~ProgramHost();
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    // Loads the plug-in from its path, relative to the working folder, and runs the
    // start-up order; fails when the plug-in, one of its exports or a font it names could
    // not be had, or when the start-up faulted (host().faulted() tells).
    host::Result<> Start(const std::filesystem::path& pluginPath);
    // Flies another build: loads it, and once it is loaded with its exports, ends the
    // plug-in flying now, sets the screen as at a fresh start and runs the start-up. Fails
    // when the new one could not be loaded: the old one then flies on; or when its start-up
    // faulted (host().faulted()): then none flies. Its value names a font that the new
    // one's start-up could not have; empty when there was none.
    host::Result<std::string> Restart(const std::filesystem::path& pluginPath,
                                      std::int32_t screenWidth, std::int32_t screenHeight);

    void SetScreen(std::int32_t width, std::int32_t height);
    void SetAircraft(const FlightValues& values);
    // Sends a mouse event to the newest open window; false when no window is open.
    bool MouseInWindow(std::int32_t x, std::int32_t y);

    struct FrameDrawn {
        std::vector<host::WindowHandle> windows; // whose DrawHook ran, in order
        double drawHookMicroseconds = 0.0;       // of them all, the plug-in's calls included
        // Of that, the plug-in's own part; the rest went to the host's services, which time
        // themselves (host::TheServiceTimes holds this frame's calls of them).
        double ownMicroseconds = 0.0;
        // Ticks at the first DrawHook's call and the last one's return, for a trace to place
        // the services inside; both 0 when none ran.
        std::uint64_t hookBegin = 0;
        std::uint64_t hookEnd = 0;
        // Ticks around the painting of the screen; both 0 when there was no picture.
        std::uint64_t paintBegin = 0;
        std::uint64_t paintEnd = 0;
    };

    // Asks every open window to draw itself. With picture, the screen then shows the
    // outside view with each frame that the plug-in presented laid over it, in the order
    // the windows drew.
    FrameDrawn DrawFrame(bool picture);
    // Shows only region of that picture of the last frame drawn, for a frame of which no
    // more is seen; the rest of the screen keeps what it showed.
    void PaintScreen(const ScreenRegion& region);

    host::Host& host() { return host_; }
    const host::Host& host() const { return host_; }
    const Image& screen() const { return screen_; }
    // The font a record names, or null if the record holds no font loaded by this host.
    const Font* FontOf(const unsigned char* record) const;

  private:
    host::Result<> LoadPlugin(const std::filesystem::path& pluginPath);
    void LoadFont(unsigned char* record);
    void UnloadFont(unsigned char* record);
    void DrawText(host::Frame* frame, unsigned char* record, std::int32_t x, std::int32_t y,
                  std::uint32_t colour, const char* text);
    void PresentFrame(host::Frame* frame, std::uint32_t keyColour);

    // The frame being drawn, and the key colour once the plug-in presented it.
    struct Presenting {
        const host::Frame* frame = nullptr;
        std::optional<host::Pixel> keyColour;
    };
    // A frame presented in the last frame drawn, at its window's place then.
    struct Presented {
        host::Frame frame;
        std::int32_t x, y;
        host::Pixel keyColour;
    };

    host::Host host_;
    std::filesystem::path fontFolder_;
    std::string fontError_;                  // the first font that could not be loaded
    std::vector<std::optional<Font>> fonts_; // by index; an unloaded font leaves a gap
    std::map<host::WindowHandle, host::FramePages> windowFrames_;
    Presenting presenting_;
    std::vector<Presented> presented_;
    FlightValues values_;
    Image screen_;
    KeptOutsideView outsideView_{0};
    bool screenReplaced_ = true; // since the outside view was last drawn on it
};

} // namespace orbhost
