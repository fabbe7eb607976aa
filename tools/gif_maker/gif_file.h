// An animated GIF written with giflib: one global palette, frames that each cover a
// rectangle and leave what they do not change, played in a loop for ever. It is written
// under a temporary name beside its own, and takes its name only when it is whole.
#pragma once

#include "frame_change.h"
#include "palette.h"

#include <cstdint>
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
    // index, transparent(), that frames use for "unchanged".
    bool Open(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<Colour>& palette);
    std::uint8_t transparent() const { return transparent_; }
    // A frame: rect's pixels, row after row, shown for delay hundredths of a second.
    bool AddFrame(const Rect& rect, const std::vector<std::uint8_t>& pixels, std::uint16_t delay);
    // Ends the file and gives it its name.
    bool Finish();
    const std::string& error() const { return error_; }

  private:
    bool Failed(const std::string& what);
    void Discard();

    GifFileType* gif_ = nullptr;
    std::string path_;
    std::string partPath_;
    std::uint8_t transparent_ = 0;
    bool finished_ = false;
    std::string error_;
};

} // namespace gifmaker
