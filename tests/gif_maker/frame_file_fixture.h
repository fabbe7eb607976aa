// Small frame files for the GIF maker's tests, written in orbhost's format, and reading a
// GIF back as the pictures a viewer shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gifmaker::testing {

// A picture of 0xRRGGBB pixels, row after row.
struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

struct TimedPicture {
    Picture picture;
    std::uint64_t time = 0; // microseconds
};

// The bytes of a whole frame file of the pictures, ending at endTime.
std::string FrameFile(const std::vector<TimedPicture>& frames, std::uint64_t endTime);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A file's path in a fresh folder of the test's own.
std::string TestPath(const std::string& name);

struct ShownFrame {
    Picture picture;                              // the whole picture after the frame
    int left = 0, top = 0, width = 0, height = 0; // the frame's rectangle
    int delay = 0;                                // hundredths of a second
};

struct GifRead {
    std::vector<ShownFrame> frames;
    std::vector<std::uint32_t> colourMap; // the global one
    bool loops = false;                   // loops for ever
    std::string error;
};

// Decodes the GIF with giflib and lays each frame over the picture before, as a viewer does.
GifRead ReadGif(const std::string& path);

} // namespace gifmaker::testing
