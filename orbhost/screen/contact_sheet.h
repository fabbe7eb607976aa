// The contact sheet: chosen frames of a run, scaled down side by side, each with its time
// under it.
#pragma once

#include "formats/font_file.h"
#include "orbhost/screen/image.h"

#include <cstdint>
#include <vector>

namespace orbhost {

struct SheetFrame {
    Image thumbnail;
    double time;
};

// count frame numbers spread evenly from 0 to lastFrame, both included, without repeats.
std::vector<std::int64_t> SheetFrameNumbers(std::int64_t lastFrame, int count);
// How many numbers that is: count, or every frame when there are fewer.
std::size_t SheetFrameCount(std::int64_t lastFrame, int count);

// A thumbnail's longer side.
constexpr std::int32_t ThumbnailSide = 512;

// The size of a picture's thumbnail: the longer side side, the shape kept, and at least a
// pixel a side.
PictureSize ThumbnailSize(PictureSize picture, std::int32_t side = ThumbnailSide);

// The picture scaled to its thumbnail size, each pixel the average of the ones it covers.
Image Thumbnail(const Image& picture, std::int32_t side = ThumbnailSide);

// The size of a sheet of count frames in columns, with thumbnails of at most thumbnail
// and labels of labelHeight rows; 64-bit, so that an impossible sheet shows as one.
PictureSize SheetSize(std::size_t count, int columns, PictureSize thumbnail, int labelHeight);

// The sheet of the frames; empty without frames or when it would not fit a picture.
Image ContactSheet(const std::vector<SheetFrame>& frames, int columns, const Font& labelFont);

} // namespace orbhost
