#include "animation_maker.h"

#include "colour_runs.h"
#include "frame_change.h"
#include "frame_reader.h"
#include "gif_file.h"
#include "palette.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace gifmaker {

namespace {

// Hundredths of a second, on the run's own clock, so that rounding does not add up.
std::uint64_t Ticks(std::uint64_t microseconds) {
    return (microseconds + 5000) / 10000;
}

// Whether both names reach one file, by whatever names or links: judged by the file's
// identity, not its name.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The frames as the first pass read them, for the second, while they fit in the bound.
struct KeptFrames {
    struct Frame {
        std::vector<unsigned char> runs;
        std::uint64_t time = 0;
    };
    std::vector<Frame> frames;
    std::uint64_t endTime = 0;
    std::size_t bound = 0;
    std::size_t bytes = 0;
    bool all = true; // false once the bound was passed, when the file is read again

    void Keep(const std::vector<unsigned char>& rgb, std::uint64_t time) {
        if (!all)
            return;
        std::vector<unsigned char> runs = RunsOf(rgb);
        bytes += runs.size();
        if (bytes > bound) {
            all = false;
            frames = {};
            return;
        }
        frames.push_back(Frame{std::move(runs), time});
    }
};

// The first pass: every frame's colours, the check that the file is whole, and the frames
// kept.
std::vector<Colour> PaletteOfFrames(const std::string& framesPath, AnimationMade& made,
                                    KeptFrames& kept, const Progress& progress) {
    FrameReader reader;
    if (!reader.Open(framesPath)) {
        made.error = reader.error();
        return {};
    }
    made.width = reader.width();
    made.height = reader.height();
    ColourSet colours;
    std::vector<unsigned char> rgb;
    std::uint64_t time = 0, first = 0;
    FrameReader::Step step;
    while ((step = reader.Next(rgb, time)) == FrameReader::Step::Frame) {
        if (reader.framesRead() == 1)
            first = time;
        colours.Add(rgb);
        kept.Keep(rgb, time);
        if (progress)
            progress(1, reader.framesRead(), 0);
    }
    if (step == FrameReader::Step::Bad) {
        made.error = reader.error();
        return {};
    }
    if (reader.framesRead() == 0) {
        made.error = framesPath + ": no frames";
        return {};
    }
    made.framesRead = reader.framesRead();
    made.duration = reader.endTime() - first;
    kept.endTime = reader.endTime();
    std::vector<Colour> palette = ChoosePalette(colours, made.error);
    made.colours = palette.size();
    return palette;
}

// A frame waiting for the next one, which tells how long it shows.
struct Pending {
    std::vector<std::uint8_t> indices;
    std::uint64_t start = 0; // ticks
};

class FrameWriter {
  public:
    FrameWriter(GifFile& gif, std::uint32_t width, std::uint32_t height)
        : gif_(gif), width_(width), height_(height) {}

    bool Take(std::vector<std::uint8_t> indices, std::uint64_t ticks) {
        if (!pending_) {
            pending_ = Pending{std::move(indices), ticks};
            return true;
        }
        if (indices == pending_->indices)
            return true;
        if (ticks - pending_->start < ShortestDelay) {
            pending_->indices = std::move(indices);
            return true;
        }
        const bool written = Write(ticks);
        pending_ = Pending{std::move(indices), ticks};
        return written;
    }

    bool End(std::uint64_t ticks) {
        return !pending_ || Write(std::max(ticks, pending_->start + ShortestDelay));
    }
    std::uint32_t written() const { return written_; }

  private:
    bool Write(std::uint64_t endTicks) {
        const std::uint64_t delay = std::min<std::uint64_t>(endTicks - pending_->start, 0xFFFF);
        Rect rect{0, 0, width_, height_};
        std::vector<std::uint8_t> pixels = pending_->indices;
        if (written_ > 0) {
            rect = ChangedRect(shown_, pending_->indices, width_, height_);
            // A short frame replaced in between may leave the picture as shown: one
            // unchanged pixel keeps its time.
            if (rect.empty())
                rect = Rect{0, 0, 1, 1};
            pixels = ChangedPixels(shown_, pending_->indices, width_, rect, gif_.transparent());
        }
        if (!gif_.AddFrame(rect, pixels, static_cast<std::uint16_t>(delay)))
            return false;
        shown_ = std::move(pending_->indices);
        ++written_;
        return true;
    }

    GifFile& gif_;
    std::uint32_t width_, height_;
    std::optional<Pending> pending_;
    std::vector<std::uint8_t> shown_;
    std::uint32_t written_ = 0;
};

} // namespace

// The second pass over the frames kept: false with the GIF's error.
bool WriteKeptFrames(KeptFrames& kept, PaletteMap& map, FrameWriter& writer,
                     const AnimationMade& made, const Progress& progress) {
    const std::size_t pixels = std::size_t{made.width} * made.height;
    for (std::size_t n = 0; n < kept.frames.size(); ++n) {
        KeptFrames::Frame& frame = kept.frames[n];
        if (!writer.Take(MapRuns(map, frame.runs, pixels), Ticks(frame.time)))
            return false;
        frame.runs = {};
        if (progress)
            progress(2, static_cast<std::uint32_t>(n + 1), made.framesRead);
    }
    return writer.End(Ticks(kept.endTime));
}

// The second pass reading the file again: empty, or the reader's or the GIF's error.
std::string WriteFramesOfFile(const std::string& framesPath, PaletteMap& map, FrameWriter& writer,
                              const GifFile& gif, const AnimationMade& made,
                              const Progress& progress) {
    FrameReader reader;
    if (!reader.Open(framesPath))
        return reader.error();
    std::vector<unsigned char> rgb;
    std::uint64_t time = 0;
    FrameReader::Step step;
    while ((step = reader.Next(rgb, time)) == FrameReader::Step::Frame) {
        if (!writer.Take(MapFrame(map, rgb), Ticks(time)))
            return gif.error();
        if (progress)
            progress(2, reader.framesRead(), made.framesRead);
    }
    if (step == FrameReader::Step::Bad)
        return reader.error(); // the file changed since the first pass
    return writer.End(Ticks(reader.endTime())) ? "" : gif.error();
}

AnimationMade MakeAnimation(const std::string& framesPath, const std::string& gifPath,
                            const Progress& progress, std::size_t keptBound) {
    AnimationMade made;
    if (SameFile(framesPath, gifPath)) {
        made.error =
            "the GIF " + gifPath + " would replace the frame file " + framesPath + ", which it is";
        return made;
    }
    KeptFrames kept;
    kept.bound = keptBound;
    std::vector<Colour> palette = PaletteOfFrames(framesPath, made, kept, progress);
    if (!made.error.empty())
        return made;

    GifFile gif;
    if (!gif.Open(gifPath, made.width, made.height, palette)) {
        made.error = gif.error();
        return made;
    }
    PaletteMap map(std::move(palette));
    FrameWriter writer(gif, made.width, made.height);
    if (kept.all) {
        if (!WriteKeptFrames(kept, map, writer, made, progress))
            made.error = gif.error();
    } else {
        made.error = WriteFramesOfFile(framesPath, map, writer, gif, made, progress);
    }
    if (made.error.empty() && !gif.Finish())
        made.error = gif.error();
    if (!made.error.empty())
        return made;
    made.framesWritten = writer.written();
    std::error_code sized;
    made.bytes = std::filesystem::file_size(gifPath, sized);
    return made;
}

} // namespace gifmaker
