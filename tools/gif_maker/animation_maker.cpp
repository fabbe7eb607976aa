/*
 * Turns a file of timed frames into an animated GIF in two passes. The first reads the frames,
 * gathers their colours for the palette and keeps them as runs while they fit in a bound. The
 * second maps each picture to palette indices, from the kept runs or by reading the file again,
 * and hands it to a FrameWriter. The writer holds one picture back until a later one or the end
 * settles its delay. Times are in microseconds until Ticks turns them into hundredths of a second.
 */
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
    // Rounds to the nearest tick. Frames at 16667, 33334 and 50001 microseconds fall on ticks 2, 3
    // and 5, while rounding each gap of 16667 by itself would give 2, 4 and 6.
    return (microseconds + 5000) / 10000;
}

// Whether both names reach one file, by whatever names or links: judged by the file's
// identity, not its name.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // A GIF path that does not exist yet makes stat fail, which counts as a different file.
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
        // Going over the bound also drops the frames already kept, and later calls return at once,
        // so the list never has gaps. Exactly reaching the bound is still allowed.
        if (bytes > bound) {
            all = false;
            frames = {};
            return;
        }
        frames.push_back(Frame{std::move(runs), time});
    }
};

// The first pass: every frame's colours, the check that the file is whole, and the frames
// kept; the palette chosen.
host::Result<std::vector<Colour>> PaletteOfFrames(const std::string& framesPath,
                                                  AnimationMade& made, KeptFrames& kept,
                                                  const Progress& progress) {
    FrameReader reader;
    if (host::Result<> opened = reader.Open(framesPath); !opened)
        return host::Failure{opened.error()};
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
        // The total is passed as 0 because the frame count is known only at the end of this pass.
        if (progress)
            progress(1, reader.framesRead(), 0);
    }
    // The loop also ends on a bad file, so this is checked before the counts and times are used.
    if (step == FrameReader::Step::Bad)
        return host::Failure{reader.error()};
    if (reader.framesRead() == 0)
        return host::Failure{framesPath + ": no frames"};
    made.framesRead = reader.framesRead();
    made.duration = reader.endTime() - first;
    kept.endTime = reader.endTime();
    host::Result<std::vector<Colour>> palette = ChoosePalette(colours);
    if (palette)
        made.colours = palette->size();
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

    // Pictures must come in time order: ticks below the pending start would wrap the unsigned
    // subtraction. A picture equal to the pending one just lets that one show longer.
    host::Result<> Take(std::vector<std::uint8_t> indices, std::uint64_t ticks) {
        if (!pending_) {
            pending_ = Pending{std::move(indices), ticks};
            return host::Done{};
        }
        if (indices == pending_->indices)
            return host::Done{};
        // Too soon for a frame of its own, the new picture replaces the pending one but keeps its
        // start. If A starts at 0, B comes at ShortestDelay - 1 and C much later, B is written
        // from 0 until C and A is left out.
        if (ticks - pending_->start < ShortestDelay) {
            pending_->indices = std::move(indices);
            return host::Done{};
        }
        host::Result<> written = Write(ticks);
        // A successful Write moves the pending indices away, so they must be replaced before the
        // next comparison.
        pending_ = Pending{std::move(indices), ticks};
        return written;
    }

    host::Result<> End(std::uint64_t ticks) {
        if (!pending_)
            return host::Done{};
        // The last picture gets at least ShortestDelay, even if the end time equals its start.
        return Write(std::max(ticks, pending_->start + ShortestDelay));
    }
    std::uint32_t written() const { return written_; }

  private:
    host::Result<> Write(std::uint64_t endTicks) {
        // Capped at 65535 ticks, or 655.35 seconds, so that the cast to 16 bits below keeps the
        // value.
        const std::uint64_t delay = std::min<std::uint64_t>(endTicks - pending_->start, 0xFFFF);
        Rect rect{0, 0, width_, height_};
        std::vector<std::uint8_t> pixels = pending_->indices;
        // The first frame covers the whole picture; later ones are compared with shown_, the
        // picture of the last frame written.
        if (written_ > 0) {
            rect = ChangedRect(shown_, pending_->indices, width_, height_);
            // A short frame replaced in between may leave the picture as shown: one
            // unchanged pixel keeps its time.
            if (rect.empty())
                rect = Rect{0, 0, 1, 1};
            pixels = ChangedPixels(shown_, pending_->indices, width_, rect, gif_.transparent());
        }
        if (host::Result<> added = gif_.AddFrame(rect, pixels, static_cast<std::uint16_t>(delay));
            !added)
            return added;
        shown_ = std::move(pending_->indices);
        ++written_;
        return host::Done{};
    }

    GifFile& gif_;
    std::uint32_t width_, height_;
    std::optional<Pending> pending_;
    std::vector<std::uint8_t> shown_;
    std::uint32_t written_ = 0;
};

} // namespace

// The second pass over the frames kept.
host::Result<> WriteKeptFrames(KeptFrames& kept, PaletteMap& map, FrameWriter& writer,
                               const AnimationMade& made, const Progress& progress) {
    // Widened before multiplying, so that the product is not computed in 32 bits.
    const std::size_t pixels = std::size_t{made.width} * made.height;
    for (std::size_t n = 0; n < kept.frames.size(); ++n) {
        KeptFrames::Frame& frame = kept.frames[n];
        if (host::Result<> taken = writer.Take(MapRuns(map, frame.runs, pixels), Ticks(frame.time));
            !taken)
            return taken;
        frame.runs = {};
        if (progress)
            progress(2, static_cast<std::uint32_t>(n + 1), made.framesRead);
    }
    return writer.End(Ticks(kept.endTime));
}

// The second pass reading the file again.
host::Result<> WriteFramesOfFile(const std::string& framesPath, PaletteMap& map,
                                 FrameWriter& writer, const AnimationMade& made,
                                 const Progress& progress) {
    FrameReader reader;
    if (host::Result<> opened = reader.Open(framesPath); !opened)
        return opened;
    std::vector<unsigned char> rgb;
    std::uint64_t time = 0;
    FrameReader::Step step;
    while ((step = reader.Next(rgb, time)) == FrameReader::Step::Frame) {
        if (host::Result<> taken = writer.Take(MapFrame(map, rgb), Ticks(time)); !taken)
            return taken;
        if (progress)
            progress(2, reader.framesRead(), made.framesRead);
    }
    if (step == FrameReader::Step::Bad)
        return host::Failure{reader.error()}; // the file changed since the first pass
    return writer.End(Ticks(reader.endTime()));
}

host::Result<AnimationMade> MakeAnimation(const std::string& framesPath, const std::string& gifPath,
                                          const Progress& progress, std::size_t keptBound) {
    // Checked before anything is opened, since writing the GIF would destroy the frames it is made
    // from.
    if (SameFile(framesPath, gifPath))
        return host::Failure{"the GIF " + gifPath + " would replace the frame file " + framesPath +
                             ", which it is"};
    AnimationMade made;
    KeptFrames kept;
    kept.bound = keptBound;
    host::Result<std::vector<Colour>> palette = PaletteOfFrames(framesPath, made, kept, progress);
    if (!palette)
        return host::Failure{palette.error()};

    GifFile gif;
    if (host::Result<> opened = gif.Open(gifPath, made.width, made.height, *palette); !opened)
        return host::Failure{opened.error()};
    // The palette is moved away here, so gif.Open has to use it first.
    PaletteMap map(std::move(*palette));
    FrameWriter writer(gif, made.width, made.height);
    host::Result<> written = kept.all ? WriteKeptFrames(kept, map, writer, made, progress)
                                      : WriteFramesOfFile(framesPath, map, writer, made, progress);
    if (written)
        written = gif.Finish();
    if (!written)
        return host::Failure{written.error()};
    made.framesWritten = writer.written();
    // The size is read after Finish, and the error code keeps a failed query from throwing.
    std::error_code sized;
    made.bytes = std::filesystem::file_size(gifPath, sized);
    return made;
}

} // namespace gifmaker
