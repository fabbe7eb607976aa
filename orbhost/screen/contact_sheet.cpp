/*
 * Picks frames of a run, shrinks pictures and lays them out in a labelled grid. SheetFrameNumbers
 * chooses the frames, Thumbnail averages a picture down to ThumbnailSize, and ContactSheet pastes
 * the thumbnails into equal cells. SheetSize works in 64 bits, so that a sheet too large is
 * refused before its pixels are allocated.
 */
#include "orbhost/screen/contact_sheet.h"

#include "orbhost/screen/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orbhost {

namespace {

constexpr std::int32_t Gap = 8;
constexpr host::Pixel Background = 0x202020;
constexpr host::Pixel LabelColour = 0xFFFFFF;

host::Pixel Average(const Image& picture, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                    std::int32_t y1) {
    // The largest picture has about 67 million pixels, and a 32-bit sum of 8-bit channels could
    // wrap after some 16 million. The spans must not be empty, since n divides below.
    std::uint64_t r = 0, g = 0, b = 0;
    for (std::int32_t y = y0; y < y1; ++y)
        for (std::int32_t x = x0; x < x1; ++x) {
            const host::Pixel pixel = picture.At(x, y);
            r += pixel >> 16 & 0xFF;
            g += pixel >> 8 & 0xFF;
            b += pixel & 0xFF;
        }
    const std::uint64_t n =
        static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
    return static_cast<host::Pixel>((r / n) << 16 | (g / n) << 8 | (b / n));
}

// The source span [first, last) that target pixel i of n covers in a side of size.
std::pair<std::int32_t, std::int32_t> Span(std::int32_t i, std::int32_t n, std::int32_t size) {
    // The product is 64-bit and each span begins where the one before ends when shrinking: 10
    // pixels to 4 gives [0, 2), [2, 5), [5, 7) and [7, 10).
    const auto first = static_cast<std::int32_t>(static_cast<std::int64_t>(i) * size / n);
    const auto last = static_cast<std::int32_t>(static_cast<std::int64_t>(i + 1) * size / n);
    // When enlarging, a span can come out empty; widening it to one pixel repeats source pixels
    // and keeps Average from dividing by zero. 2 pixels to 4 gives [0, 1) twice, then [1, 2)
    // twice.
    return {first, std::max(last, first + 1)};
}

// Copies whole rows without clipping, so the sheet must have room for the picture at (left, top).
void Paste(Image& sheet, const Image& picture, std::int32_t left, std::int32_t top) {
    for (std::int32_t y = 0; y < picture.height; ++y)
        std::copy_n(
            &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)],
            picture.width, &sheet.At(left, top + y));
}

} // namespace

std::size_t SheetFrameCount(std::int64_t lastFrame, int count) {
    if (count <= 0)
        return 0;
    // lastFrame is a number counted from 0, so the run has lastFrame + 1 frames.
    return static_cast<std::size_t>(std::min<std::int64_t>(count, lastFrame + 1));
}

std::vector<std::int64_t> SheetFrameNumbers(std::int64_t lastFrame, int count) {
    std::vector<std::int64_t> numbers;
    if (count <= 0)
        return numbers;
    // Either case would come to a count of 1, and the spacing below divides by count - 1.
    if (count == 1 || lastFrame == 0)
        return {0};
    // More numbers than frames would only repeat them.
    count = static_cast<int>(SheetFrameCount(lastFrame, count));
    for (int k = 0; k < count; ++k) {
        // Multiplying before dividing lands the last number on lastFrame: with lastFrame 10 and
        // count 4 the numbers are 0, 3, 7 and 10.
        const auto number = static_cast<std::int64_t>(
            std::llround(static_cast<double>(k) * static_cast<double>(lastFrame) / (count - 1)));
        // The numbers never decrease, so comparing with the last one is enough to find a repeat.
        if (numbers.empty() || numbers.back() != number)
            numbers.push_back(number);
    }
    return numbers;
}

PictureSize ThumbnailSize(PictureSize picture, std::int32_t side) {
    const std::int64_t longer = std::max(picture.width, picture.height);
    if (longer <= 0)
        return PictureSize{1, 1};
    // 1024 x 768 becomes 512 x 384 at side 512. A 2000 x 1 strip would lose its height to the
    // division and keeps one row. A picture smaller than side is scaled up.
    return PictureSize{std::max<std::int64_t>(1, picture.width * side / longer),
                       std::max<std::int64_t>(1, picture.height * side / longer)};
}

Image Thumbnail(const Image& picture, std::int32_t side) {
    const PictureSize size = ThumbnailSize(PictureSize{picture.width, picture.height}, side);
    const auto width = static_cast<std::int32_t>(size.width);
    const auto height = static_cast<std::int32_t>(size.height);
    Image thumbnail(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        const auto [y0, y1] = Span(y, height, picture.height);
        for (std::int32_t x = 0; x < width; ++x) {
            const auto [x0, x1] = Span(x, width, picture.width);
            thumbnail.At(x, y) = Average(picture, x0, x1, y0, y1);
        }
    }
    return thumbnail;
}

PictureSize SheetSize(std::size_t count, int columns, PictureSize thumbnail, int labelHeight) {
    if (count == 0 || columns <= 0)
        return PictureSize{0, 0};
    const auto across = static_cast<std::int64_t>(std::min<std::size_t>(count, columns));
    // Rounds up to whole rows: 7 frames in 3 columns take 3.
    const auto down =
        static_cast<std::int64_t>((count - 1) / static_cast<std::size_t>(columns) + 1);
    // Must agree with cellHeight in ContactSheet, or the last row would run past the sheet.
    const std::int64_t cellHeight = thumbnail.height + labelHeight + Gap;
    return PictureSize{Gap + across * (thumbnail.width + Gap), Gap + down * (cellHeight + Gap)};
}

Image ContactSheet(const std::vector<SheetFrame>& frames, int columns, const Font& labelFont) {
    // The widest and the tallest thumbnail may be different ones; smaller thumbnails sit at the
    // top left of their cell.
    PictureSize cell;
    for (const SheetFrame& frame : frames) {
        cell.width = std::max<std::int64_t>(cell.width, frame.thumbnail.width);
        cell.height = std::max<std::int64_t>(cell.height, frame.thumbnail.height);
    }
    const PictureSize size = SheetSize(frames.size(), columns, cell, labelFont.height);
    // Checked before the sizes are narrowed to 32 bits and before Image, which throws on a size
    // beyond the bounds.
    if (frames.empty() || columns <= 0 || !PictureFits(size))
        return Image();
    const auto cellWidth = static_cast<std::int32_t>(cell.width);
    const auto pictureHeight = static_cast<std::int32_t>(cell.height);
    const std::int32_t cellHeight = pictureHeight + labelFont.height + Gap;
    Image sheet(static_cast<std::int32_t>(size.width), static_cast<std::int32_t>(size.height),
                Background);
    // Shares the sheet's pixels, so labels drawn on it land in the sheet.
    host::Frame surface = sheet.AsFrame();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::int32_t left =
            Gap +
            static_cast<std::int32_t>(i % static_cast<std::size_t>(columns)) * (cellWidth + Gap);
        const std::int32_t top =
            Gap +
            static_cast<std::int32_t>(i / static_cast<std::size_t>(columns)) * (cellHeight + Gap);
        Paste(sheet, frames[i].thumbnail, left, top);
        char label[32];
        // A very long time is cut to 31 characters instead of running past the label.
        std::snprintf(label, sizeof label, "%.2f s", frames[i].time);
        DrawGlyphs(surface, labelFont, left, top + pictureHeight + Gap / 2, LabelColour, label);
    }
    return sheet;
}

} // namespace orbhost
