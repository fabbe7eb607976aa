/*
 * Writes a run's screens one after another into a frame file, each cropped to a fixed size around
 * the newest window and compressed. The constructor writes the header, each Add appends one frame
 * record, and Finish appends the end record and commits the file. The first failure, of the file
 * or of the recorder itself, is kept in error_; from then on Add and Finish only return false.
 */
#include "host/program/animation_recorder.h"

#include "host/program/animation_crop.h"
#include "host/program/frame_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace orbhost {

namespace {

// The picture's pixels as RGB bytes, row after row, compressed with zlib's fastest level:
// the frame file is passed on at once, and the GIF maker's work is what shrinks it.
std::vector<unsigned char> Compress(const Image& image) {
    const std::vector<unsigned char> rgb = RgbBytesOf(image);
    // size is the room available going in and the bytes used coming out, which is why packed is
    // cut to it afterwards.
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

// Negative times become 0 and the rest round to the nearest microsecond: 0.0333333 s gives 33333.
std::uint64_t Microseconds(double seconds) {
    return static_cast<std::uint64_t>(std::llround(std::max(0.0, seconds) * 1e6));
}

} // namespace

// A rate of 60 with 25 frames per second asked gives floor(2.4) = 2, so rounding down errs towards
// more frames. fewest is rounded up, so that rate / step never exceeds FastestAnimation, and it
// wins when it is the larger.
int AnimationFrameStep(double rate, int framesPerSecond) {
    const int fewest = static_cast<int>(std::ceil(rate / FastestAnimation));
    const int step = static_cast<int>(std::floor(rate / std::max(1, framesPerSecond)));
    return std::max({1, fewest, step});
}

AnimationRecorder::AnimationRecorder(const std::filesystem::path& path, double interval)
    : file_(path), interval_(interval) {
    std::ostringstream header;
    frame_stream::WriteHeader(header, frame_stream::Header{AnimationWidth, AnimationHeight});
    file_.Write(header.str());
    Written();
}

// Keeps the first reason only, and returns false so that a caller can fail in one expression.
bool AnimationRecorder::Failed(const std::string& what) {
    if (error_.empty())
        error_ = what;
    return false;
}

bool AnimationRecorder::Written() {
    return file_.error().empty() || Failed(file_.error());
}

bool AnimationRecorder::Add(const Image& screen, const std::list<host::Window>& windows,
                            double time) {
    if (!error_.empty())
        return false;
    if (frames_ == frame_stream::MostFrames)
        return Failed("the animation has more than " + std::to_string(frame_stream::MostFrames) +
                      " frames");
    const Centre centre = CentreOf(screen, windows);
    // The fallback to the middle of the screen is not remembered, so it holds only until a first
    // window appears.
    if (centre.found) {
        centreX_ = centre.x;
        centreY_ = centre.y;
        centred_ = true;
    }
    const std::vector<unsigned char> pixels =
        Compress(CropAround(screen, centre.x, centre.y, AnimationWidth, AnimationHeight));
    if (pixels.empty())
        return Failed("cannot compress a frame of the animation");
    std::ostringstream record;
    frame_stream::WriteFrame(record, Microseconds(time), pixels);
    file_.Write(record.str());
    if (!Written())
        return false;
    // Counted only once the record is written, so that the end record's count and time match the
    // file.
    ++frames_;
    lastTime_ = time;
    return true;
}

AnimationRecorder::Centre
AnimationRecorder::CentreOf(const Image& screen, const std::list<host::Window>& windows) const {
    if (!windows.empty()) {
        const host::Window& newest = windows.back();
        // Widened before adding, so that a window far off the screen cannot overflow: x -10 and
        // width 301 give -10 + 150 = 140.
        return Centre{true, std::int64_t{newest.x} + newest.width / 2,
                      std::int64_t{newest.y} + newest.height / 2};
    }
    if (centred_)
        return Centre{true, centreX_, centreY_};
    return Centre{false, screen.width / 2, screen.height / 2};
}

// Finds the centre as Add does but does not remember it, so asking changes no later frame.
ScreenRegion AnimationRecorder::RegionOf(const Image& screen,
                                         const std::list<host::Window>& windows) const {
    const Centre centre = CentreOf(screen, windows);
    return CropRegion(screen, centre.x, centre.y, AnimationWidth, AnimationHeight);
}

bool AnimationRecorder::Finish() {
    if (!error_.empty())
        return false;
    std::ostringstream end;
    // The last frame lasts one interval: at 2.0 s with an interval of 0.04 s, the end is at
    // 2040000 microseconds.
    frame_stream::WriteEnd(end, Microseconds(lastTime_ + interval_), frames_);
    file_.Write(end.str());
    file_.Commit();
    return Written();
}

} // namespace orbhost
