// Reading orbhost's frame file: its frames one after the other, unpacked, and the end
// record that vouches for the file being whole.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace gifmaker {

class FrameReader {
  public:
    enum class Step { Frame, End, Bad };

    // Fails when the file cannot be opened or does not begin as a frame file.
    host::Result<> Open(const std::string& path);
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // The next frame as R, G, B bytes and its time in microseconds.
    // End once the end record is read and agrees with the frames before it; Bad with
    // error() for anything else. After End or Bad, Next stays there.
    Step Next(std::vector<unsigned char>& rgb, std::uint64_t& time);
    // When the last frame stops showing, once Next has returned End.
    std::uint64_t endTime() const { return endTime_; }
    std::uint32_t framesRead() const { return framesRead_; }
    const std::string& error() const { return error_; }

  private:
    Step Bad(const std::string& what);

    std::ifstream file_;
    std::string path_;
    std::uint32_t width_ = 0, height_ = 0;
    std::uint32_t framesRead_ = 0;
    std::uint64_t lastTime_ = 0;
    std::uint64_t endTime_ = 0;
    Step state_ = Step::Frame;
    std::string error_;
    std::vector<unsigned char> runs_; // a frame's, unpacked
};

} // namespace gifmaker
