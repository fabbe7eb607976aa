// An animated GIF written with giflib: one global palette, frames that each cover a
// rectangle and leave what they do not change, played in a loop for ever. It is written
// to the host's temporary file beside its own name, and takes its name only when it is
// whole.
#pragma once

#include "frame_change.h"
#include "host/result.h"
#include "palette.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct GifFileType;

namespace gifmaker {

class GifFile {
  public:
    GifFile() = default;
    // Removes the temporary file of a GIF that was not finished.
    ~GifFile();
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    // Starts the file: width x height, the palette (at most MostColours), and one more
    // index, transparent(), that frames use for "unchanged". After a failure every later
    // call fails, and the temporary file is gone.
    host::Result<> Open(const std::string& path, std::uint32_t width, std::uint32_t height,
                        const std::vector<Colour>& palette);
    std::uint8_t transparent() const { return transparent_; }
    // A frame: rect's pixels, row after row, shown for delay hundredths of a second.
    host::Result<> AddFrame(const Rect& rect, const std::vector<std::uint8_t>& pixels,
                            std::uint16_t delay);
    // Ends the file and gives it its name.
    host::Result<> Finish();

  private:
    host::Failure Failed(const std::string& what);
    host::Failure WriteFailed(int code);
    void Discard();

    GifFileType* gif_ = nullptr;
    std::FILE* file_ = nullptr; // the temporary file, which giflib writes through
    std::string path_;
    std::filesystem::path partPath_;
    std::uint8_t transparent_ = 0;
    bool finished_ = false;
    std::string error_;
};

} // namespace gifmaker
