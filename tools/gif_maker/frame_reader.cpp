/*
 * Reads a frame file from front to back, checking as it goes. Open takes the picture's size from
 * the header, which Next needs to unpack each frame: zlib inflates the record to runs, and the
 * runs are spread into RGB. state_ stays at Frame while there may be more to read; once it is End
 * or Bad, Next returns it without touching the file.
 */
#include "frame_reader.h"

#include "formats/frame_stream.h"

#include <zlib.h>

namespace gifmaker {

namespace fs = orbhost::frame_stream;

host::Result<> FrameReader::Open(const std::string& path) {
    path_ = path;
    file_.open(path, std::ios::binary);
    if (!file_) {
        Bad("cannot open " + path);
        return host::Failure{error_};
    }
    const host::Result<fs::Header> header = fs::ReadHeader(file_);
    if (!header) {
        Bad(header.error());
        return host::Failure{error_};
    }
    width_ = header->width;
    height_ = header->height;
    return host::Done{};
}

// Only the first error's text is kept. The step is returned so that Next can record a failure and
// leave in one statement.
FrameReader::Step FrameReader::Bad(const std::string& what) {
    if (state_ != Step::Bad)
        error_ = path_ + ": " + what;
    state_ = Step::Bad;
    return state_;
}

FrameReader::Step FrameReader::Next(std::vector<unsigned char>& rgb, std::uint64_t& time) {
    if (state_ != Step::Frame)
        return state_;
    host::Result<fs::Record> read = fs::ReadRecord(file_);
    // The count is not raised yet, so a failure in the third frame says "after frame 2".
    const std::string at = " after frame " + std::to_string(framesRead_);
    if (!read)
        return Bad(read.error() + at);
    const fs::Record& record = *read;
    switch (record.kind) {
    case fs::RecordKind::End:
        if (record.frameCount != framesRead_)
            return Bad("the end record counts " + std::to_string(record.frameCount) +
                       " frames, the file holds " + std::to_string(framesRead_));
        if (framesRead_ > 0 && record.time <= lastTime_)
            return Bad("the end time is not after the last frame");
        if (file_.peek() != std::char_traits<char>::eof())
            return Bad("bytes follow the end record");
        endTime_ = record.time;
        state_ = Step::End;
        return state_;
    case fs::RecordKind::Frame:
        break;
    }
    if (framesRead_ == fs::MostFrames)
        return Bad("more than " + std::to_string(fs::MostFrames) + " frames");
    // lastTime_ starts at 0, so without the count's test a first frame at time 0 would be refused.
    if (framesRead_ > 0 && record.time <= lastTime_)
        return Bad("a frame's time is not after the one before" + at);
    // Each side is bounded by the header's check, so this fits in 64 bits with room.
    const std::size_t pixels = std::size_t{width_} * height_;
    rgb.resize(pixels * 3);
    runs_.resize(fs::LargestRunBytes(pixels));
    // size goes in as the room in runs_ and comes back as the bytes inflated; uncompress fails
    // rather than write past that room.
    uLongf size = static_cast<uLongf>(runs_.size());
    const int unpacked = uncompress(runs_.data(), &size, record.pixels.data(),
                                    static_cast<uLong>(record.pixels.size()));
    if (unpacked != Z_OK || !fs::UnpackRuns(runs_.data(), size, pixels, rgb.data()))
        return Bad("a frame's pixels do not unpack to " + std::to_string(width_) + " x " +
                   std::to_string(height_) + at);
    // The time and the count move on only once the pixels have unpacked, though rgb may have been
    // overwritten by then.
    time = record.time;
    lastTime_ = record.time;
    ++framesRead_;
    return Step::Frame;
}

} // namespace gifmaker
