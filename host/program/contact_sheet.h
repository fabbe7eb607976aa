// The contact sheet: chosen frames of a run, scaled down side by side, each with its time
// under it.
#pragma once

#include "host/program/font_file.h"
#include "host/program/image.h"

#include <cstdint>
#include <vector>

namespace orbhost {

struct SheetFrame {
    Image thumbnail;
    double time;
};

// count frame numbers spread evenly from 0 to lastFrame, both included, without repeats.
std::vector<std::int64_t> SheetFrameNumbers(std::int64_t lastFrame, int count);

// The picture scaled to width, each pixel the average of the ones it covers.
Image Thumbnail(const Image& picture, std::int32_t width);

Image ContactSheet(const std::vector<SheetFrame>& frames, int columns, const Font& labelFont);

} // namespace orbhost
