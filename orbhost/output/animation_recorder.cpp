/*
 * Writes cropped screens into one frame file: the header when it is opened, then a head and packed
 * pixels for each frame, then an end record. Add picks a centre, crops around it, packs the pixels
 * in two passes and writes them. The first failure stays in error_, and later calls to Add and
 * Finish return it. Finish comes last, since it commits the file under its final name.
 */
#include "orbhost/output/animation_recorder.h"

#include "formats/frame_stream.h"
#include "orbhost/screen/animation_crop.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string_view>

namespace orbhost {

namespace {

// Within what the frame file allows: the end of a run at a crawling rate is far away.
std::uint64_t Microseconds(double seconds) {
    const double latest = static_cast<double>(frame_stream::LatestTime);
    // The clamp comes before the rounding, so a negative time becomes 0 and a huge one cannot
    // overflow the integer.
    return static_cast<std::uint64_t>(std::llround(std::clamp(seconds * 1e6, 0.0, latest)));
}

} // namespace

int AnimationFrameStep(double rate, int framesPerSecond) {
    // Rounding up keeps the result within FastestAnimation: at rate 60 with 50 asked, this gives 2
    // and the floor below gives 1, so every second frame is taken, 30 a second.
    const int fewest = static_cast<int>(std::ceil(rate / FastestAnimation));
    const int step = static_cast<int>(std::floor(rate / std::max(1, framesPerSecond)));
    return std::max({1, fewest, step});
}

host::Result<AnimationRecorder> AnimationRecorder::Open(const std::filesystem::path& path,
                                                        double interval, OutputList* list) {
    host::Result<PartFile> file = PartFile::Open(path, list);
    if (!file)
        return host::Failure{file.error()};
    std::ostringstream header;
    frame_stream::WriteHeader(header, frame_stream::Header{AnimationWidth, AnimationHeight});
    if (host::Result<> written = file->Write(header.str()); !written)
        return host::Failure{written.error()};
    return AnimationRecorder(std::move(*file), interval);
}

host::Result<> AnimationRecorder::Failed(const std::string& what) {
    if (error_.empty())
        error_ = what;
    return host::Failure{error_};
}

host::Result<> AnimationRecorder::Written(const host::Result<>& written) {
    return written ? written : Failed(written.error());
}

host::Result<> AnimationRecorder::Add(const Image& screen, const std::list<host::Window>& windows,
                                      double time) {
    if (!error_.empty())
        return host::Failure{error_};
    if (frames_ == frame_stream::MostFrames)
        return Failed("the animation has more than " + std::to_string(frame_stream::MostFrames) +
                      " frames");
    const Centre centre = CentreOf(screen, windows);
    if (centre.found) {
        // Only a window's centre is remembered; the screen's centre is worked out anew until Add
        // has seen a window.
        centreX_ = centre.x;
        centreY_ = centre.y;
        centred_ = true;
    }
    CropAround(screen, centre.x, centre.y, frame_);
    frame_stream::PackRuns(frame_.pixels.data(), frame_.pixels.size(), runs_);
    const std::size_t packed = packer_.Pack(runs_.data(), runs_.size(), packed_);
    if (packed == 0)
        return Failed("cannot compress a frame of the animation");
    // The head carries the packed size, so it can be made only after packing.
    const frame_stream::FrameHead head =
        frame_stream::FrameHeadOf(Microseconds(time), static_cast<std::uint32_t>(packed));
    if (host::Result<> written = Written(file_.Write(std::string_view(head.data(), head.size())));
        !written)
        return written;
    // packed_ keeps its room from call to call, so only its first packed bytes belong to this
    // frame.
    const std::string_view bytes(reinterpret_cast<const char*>(packed_.data()), packed);
    if (host::Result<> written = Written(file_.Write(bytes)); !written)
        return written;
    ++frames_;
    lastTime_ = time;
    return host::Done{};
}

AnimationRecorder::Centre
AnimationRecorder::CentreOf(const Image& screen, const std::list<host::Window>& windows) const {
    if (!windows.empty()) {
        const host::Window& newest = windows.back();
        return Centre{true, std::int64_t{newest.x} + newest.width / 2,
                      std::int64_t{newest.y} + newest.height / 2};
    }
    if (centred_)
        return Centre{true, centreX_, centreY_};
    return Centre{false, screen.width / 2, screen.height / 2};
}

// Changes no state, so asking just before Add with the same windows gives the same centre.
ScreenRegion AnimationRecorder::RegionOf(const Image& screen,
                                         const std::list<host::Window>& windows) const {
    const Centre centre = CentreOf(screen, windows);
    return CropRegion(screen, centre.x, centre.y, AnimationWidth, AnimationHeight);
}

host::Result<> AnimationRecorder::Finish() {
    if (!error_.empty())
        return host::Failure{error_};
    std::ostringstream end;
    // The end lies one interval after the last frame, so that frame gets its full time: a last
    // frame at 1.96 s with an interval of 0.04 s ends at 2000000 microseconds.
    frame_stream::WriteEnd(end, Microseconds(lastTime_ + interval_), frames_);
    if (host::Result<> written = Written(file_.Write(end.str())); !written)
        return written;
    return Written(file_.Commit());
}

} // namespace orbhost
