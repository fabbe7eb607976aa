#include "orbhost/output/animation_recorder.h"

#include "formats/frame_stream.h"
#include "orbhost/screen/animation_crop.h"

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
    uLongf size = compressBound(static_cast<uLong>(rgb.size()));
    std::vector<unsigned char> packed(size);
    if (compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), 1) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

// Within what the frame file allows: the end of a run at a crawling rate is far away.
std::uint64_t Microseconds(double seconds) {
    const double latest = static_cast<double>(frame_stream::LatestTime);
    return static_cast<std::uint64_t>(std::llround(std::clamp(seconds * 1e6, 0.0, latest)));
}

} // namespace

int AnimationFrameStep(double rate, int framesPerSecond) {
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
    if (host::Result<> written = Written(file_.Write(record.str())); !written)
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

ScreenRegion AnimationRecorder::RegionOf(const Image& screen,
                                         const std::list<host::Window>& windows) const {
    const Centre centre = CentreOf(screen, windows);
    return CropRegion(screen, centre.x, centre.y, AnimationWidth, AnimationHeight);
}

host::Result<> AnimationRecorder::Finish() {
    if (!error_.empty())
        return host::Failure{error_};
    std::ostringstream end;
    frame_stream::WriteEnd(end, Microseconds(lastTime_ + interval_), frames_);
    if (host::Result<> written = Written(file_.Write(end.str())); !written)
        return written;
    return Written(file_.Commit());
}

} // namespace orbhost
