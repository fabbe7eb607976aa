#include "orbhost/compare/png_scanlines.h"

#include "orbhost/compare/png_filters.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace orbhost {

namespace {

// Where a pass's pixels lie in the picture: every step-th column from x, every step-th
// row from y.
struct Pass {
    std::uint32_t x, y, xStep, yStep;
};

constexpr Pass WholePicture[] = {{0, 0, 1, 1}};
constexpr Pass Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::uint32_t Count(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

int ChannelsOf(PngColour colour) {
    switch (colour) {
    case PngColour::Grey:
    case PngColour::Palette:
        return 1;
    case PngColour::GreyAlpha:
        return 2;
    case PngColour::Rgb:
        return 3;
    case PngColour::Rgba:
        return 4;
    }
    return 1;
}

std::string ColoursText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " colour" : " colours");
}

// A pixel whose palette index is past the palette: where in its row, and the index.
struct PastThePalette {
    std::uint32_t at;
    unsigned index;
};

// Turns one unfiltered row's samples into pixels.
class RowReader {
  public:
    explicit RowReader(const PngParts& parts)
        : parts_(parts), depth_(parts.header.bitDepth), channels_(ChannelsOf(parts.header.colour)) {
    }

    // The pixels of row, count of them, to out, one in every step; or the first pixel past
    // the palette.
    std::optional<PastThePalette> Pixels(const unsigned char* row, std::uint32_t count,
                                         std::uint32_t* out, std::uint32_t step) const {
        if (depth_ == 8 && !parts_.key &&
            (parts_.header.colour == PngColour::Rgb || parts_.header.colour == PngColour::Rgba)) {
            EightBitColour(row, count, out, step);
            return std::nullopt;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t first = static_cast<std::size_t>(i) * channels_;
            std::uint32_t pixel = 0;
            switch (parts_.header.colour) {
            case PngColour::Palette: {
                const unsigned index = Sample(row, first);
                if (index >= parts_.palette.size())
                    return PastThePalette{i, index};
                pixel = parts_.palette[index];
                break;
            }
            case PngColour::Grey: {
                const unsigned grey = Sample(row, first);
                pixel = Grey(Eight(grey)) | (Keyed({grey, grey, grey}) ? 0 : 0xFF);
                break;
            }
            case PngColour::GreyAlpha:
                pixel = Grey(Eight(Sample(row, first))) | Eight(Sample(row, first + 1));
                break;
            case PngColour::Rgb: {
                const unsigned r = Sample(row, first), g = Sample(row, first + 1),
                               b = Sample(row, first + 2);
                pixel = Rgb(Eight(r), Eight(g), Eight(b)) | (Keyed({r, g, b}) ? 0 : 0xFF);
                break;
            }
            case PngColour::Rgba:
                pixel = Rgb(Eight(Sample(row, first)), Eight(Sample(row, first + 1)),
                            Eight(Sample(row, first + 2))) |
                        Eight(Sample(row, first + 3));
                break;
            }
            out[static_cast<std::size_t>(i) * step] = pixel;
        }
        return std::nullopt;
    }

  private:
    // The pictures compared are mostly 8-bit RGB, as the host writes them: their pixels
    // without the choices of the general case, which took a third of the time.
    void EightBitColour(const unsigned char* row, std::uint32_t count, std::uint32_t* out,
                        std::uint32_t step) const {
        const bool alpha = channels_ == 4;
        for (std::uint32_t i = 0; i < count; ++i, row += channels_)
            out[static_cast<std::size_t>(i) * step] =
                Rgb(row[0], row[1], row[2]) | (alpha ? row[3] : 0xFF);
    }

    // The index-th sample of the row at the picture's bit depth.
    unsigned Sample(const unsigned char* row, std::size_t index) const {
        if (depth_ == 8)
            return row[index];
        if (depth_ == 16)
            return static_cast<unsigned>(row[2 * index] << 8 | row[2 * index + 1]);
        const std::size_t bit = index * static_cast<std::size_t>(depth_);
        const int shift = 8 - depth_ - static_cast<int>(bit % 8);
        return static_cast<unsigned>(row[bit / 8] >> shift) & ((1u << depth_) - 1);
    }

    // A sample as 8 bits: the upper byte of 16, the lower depths spread over 0 to 255.
    std::uint32_t Eight(unsigned sample) const {
        if (depth_ == 8)
            return sample;
        if (depth_ == 16)
            return sample >> 8;
        return sample * 255 / ((1u << depth_) - 1);
    }

    bool Keyed(std::array<unsigned, 3> samples) const {
        return parts_.key && samples[0] == (*parts_.key)[0] && samples[1] == (*parts_.key)[1] &&
               samples[2] == (*parts_.key)[2];
    }

    static std::uint32_t Grey(std::uint32_t grey) { return Rgb(grey, grey, grey); }
    static std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return r << 24 | g << 16 | b << 8;
    }

    const PngParts& parts_;
    int depth_;
    int channels_;
};

} // namespace

host::Result<Picture> DecodeScanlines(const PngParts& parts, PngImageData& data) {
    const PngHeader& header = parts.header;
    const std::size_t bitsPerPixel =
        static_cast<std::size_t>(header.bitDepth) * ChannelsOf(header.colour);
    const std::size_t bytesPerPixel = bitsPerPixel < 8 ? 1 : bitsPerPixel / 8;
    Picture picture;
    picture.width = static_cast<std::int32_t>(header.width);
    picture.height = static_cast<std::int32_t>(header.height);
    picture.pixels.resize(static_cast<std::size_t>(header.width) * header.height);
    const RowReader reader(parts);
    // A row's filter type, then its bytes; and the row above, unfiltered.
    std::vector<unsigned char> row, above;
    const std::span<const Pass> passes(header.interlaced ? std::span<const Pass>(Adam7)
                                                         : std::span<const Pass>(WholePicture));
    for (std::size_t p = 0; p < passes.size(); ++p) {
        const Pass& pass = passes[p];
        // An interlaced picture's rows come in passes, each over every row a few times.
        const std::string inPass = header.interlaced ? " in pass " + std::to_string(p + 1) : "";
        const std::uint32_t columns = Count(header.width, pass.x, pass.xStep);
        const std::uint32_t rows = Count(header.height, pass.y, pass.yStep);
        if (columns == 0 || rows == 0)
            continue; // a pass without pixels has no rows, not even their filter types
        const std::size_t rowBytes = (columns * bitsPerPixel + 7) / 8;
        row.assign(1 + rowBytes, 0);
        above.assign(rowBytes, 0);
        for (std::uint32_t r = 0; r < rows; ++r) {
            const host::Result<> read = data.Read(row.data(), row.size());
            if (!read)
                return host::Failure{read.error()};
            const std::uint32_t y = pass.y + r * pass.yStep;
            const std::span<unsigned char> bytes(row.data() + 1, rowBytes);
            if (!Unfilter(row[0], bytes, above, bytesPerPixel))
                return host::Failure{"row " + std::to_string(y) + inPass + " has filter type " +
                                     std::to_string(row[0]) + ", not one of PNG's 0 to 4"};
            std::uint32_t* out =
                picture.pixels.data() + static_cast<std::size_t>(y) * header.width + pass.x;
            const std::optional<PastThePalette> bad =
                reader.Pixels(bytes.data(), columns, out, pass.xStep);
            if (bad)
                return host::Failure{"pixel " + std::to_string(pass.x + bad->at * pass.xStep) +
                                     ", " + std::to_string(y) + " has palette index " +
                                     std::to_string(bad->index) + ", past a palette of " +
                                     ColoursText(parts.palette.size())};
            std::copy(bytes.begin(), bytes.end(), above.begin());
        }
    }
    const host::Result<> finished = data.Finish();
    if (!finished)
        return host::Failure{finished.error()};
    return picture;
}

} // namespace orbhost
