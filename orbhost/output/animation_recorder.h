// The animation of a run as orbhost records it: a region of the screen around the
// plug-in's window, at a steady rate, handed to the GIF maker in one frame file that is
// whole or absent.
#pragma once

#include "host/host.h"
#include "orbhost/output/deflate_packer.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/screen/image.h"
#include "orbhost/screen/screen_region.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

namespace orbhost {

// The region of the screen that the animation shows.
constexpr std::int32_t AnimationWidth = 576;
constexpr std::int32_t AnimationHeight = 324;
// A GIF's delays are counted in hundredths of a second, and browsers slow down any below
// two: faster animations are not made.
constexpr int FastestAnimation = 50;

// Every how many frames of a scenario at rate the animation takes one, for about
// framesPerSecond frames a second (not fewer, unless the scenario has fewer).
int AnimationFrameStep(double rate, int framesPerSecond);

class AnimationRecorder {
  public:
    // The file appears at path when Finish succeeds; until then it is written under its
    // temporary name, which goes when the recorder does unfinished. interval is the time
    // between two frames, in seconds. With a list, the file is added to it once it has its
    // name.
    static host::Result<AnimationRecorder> Open(const std::filesystem::path& path, double interval,
                                                OutputList* list = nullptr);
    AnimationRecorder(AnimationRecorder&&) = default;
    AnimationRecorder& operator=(AnimationRecorder&&) = delete;
    AnimationRecorder(const AnimationRecorder&) = delete;
    AnimationRecorder& operator=(const AnimationRecorder&) = delete;

    // Adds the screen at time (seconds), cropped around the newest open window; with none
    // open, around where the last one was, or else the screen's centre. After a failure,
    // every later call fails with it.
    host::Result<> Add(const Image& screen, const std::list<host::Window>& windows, double time);
    // The part of the screen that Add would take with these windows open: all of the
    // screen that a frame of the animation alone needs drawn.
    ScreenRegion RegionOf(const Image& screen, const std::list<host::Window>& windows) const;
    // Ends the file and gives it its name.
    host::Result<> Finish();
    std::uint32_t frames() const { return frames_; }

  private:
    struct Centre {
        bool found;
        std::int64_t x, y;
    };
    Centre CentreOf(const Image& screen, const std::list<host::Window>& windows) const;
    AnimationRecorder(PartFile file, double interval)
        : file_(std::move(file)), interval_(interval) {}
    host::Result<> Failed(const std::string& what);
    host::Result<> Written(const host::Result<>& written);

    PartFile file_;
    double interval_;
    std::uint32_t frames_ = 0;
    double lastTime_ = 0.0;
    bool centred_ = false;
    std::int64_t centreX_ = 0, centreY_ = 0;
    std::string error_;
    // Kept from frame to frame: under Wine every buffer of half a megabyte or more is a
    // fresh mapping of the system's, paid for page by page. The runs are packed at the
    // fastest level: the frame file is passed on at once, and the GIF maker's work is what
    // shrinks it.
    Image frame_{AnimationWidth, AnimationHeight};
    std::vector<unsigned char> runs_;
    std::vector<unsigned char> packed_;
    DeflatePacker packer_{1};
};

} // namespace orbhost
