// Compares what the X screen showed with the host's own picture, pixel for pixel.
//
//   compare_screen SCREEN.xwd HOST.png X Y WIDTH HEIGHT
//       The client area of the window whose outer rectangle on the screen is X, Y, WIDTH,
//       HEIGHT (a frame of equal width left, right and below, the caption above) against
//       HOST.png, which is as large as the client area.
//   compare_screen --png A.png B.png
//       Two pictures.
//   compare_screen --xwd A.xwd B.xwd LEFT TOP WIDTH HEIGHT
//       The client area at LEFT, TOP of WIDTH x HEIGHT pixels in two screen dumps.
//
// Exit status 0 when every pixel matches, 1 when any differs, 2 when a file cannot be read.
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, row after row

    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "compare_screen: %s\n", what.c_str());
    return 2;
}

bool ReadPng(const std::string& path, Picture& picture) {
    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (rgb == nullptr)
        return false;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    stbi_image_free(rgb);
    return true;
}

// The header of an X window dump: 25 big-endian 32-bit words.
enum XwdField {
    HeaderSize = 0,
    Format = 2,
    Width = 4,
    Height = 5,
    ByteOrder = 7,
    BitsPerPixel = 11,
    BytesPerLine = 12,
    RedMask = 14,
    GreenMask = 15,
    BlueMask = 16,
    ColourCount = 19,
    XwdFields = 25,
};
constexpr std::uint32_t ZPixmap = 2;
constexpr std::size_t XwdColourSize = 12;

std::uint32_t BigEndianWord(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 0;
    while ((mask & 1) == 0) {
        mask >>= 1;
        pixel >>= 1;
    }
    return pixel & mask;
}

// A true-colour dump of 24 or 32 bits a pixel, as an X server of depth 24 writes it.
std::string ReadXwd(const std::string& path, Picture& picture) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (bytes.size() < XwdFields * 4)
        return "cannot read the screen dump " + path;
    std::uint32_t header[XwdFields];
    for (int i = 0; i < XwdFields; ++i)
        header[i] = BigEndianWord(bytes.data() + 4 * i);
    const std::size_t bytesPerPixel = header[BitsPerPixel] / 8;
    if (header[Format] != ZPixmap || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return path + " is not a true-colour dump of 24 or 32 bits a pixel";
    const std::size_t start =
        std::size_t{header[HeaderSize]} + std::size_t{header[ColourCount]} * XwdColourSize;
    const std::size_t line = header[BytesPerLine];
    if (line < std::size_t{header[Width]} * bytesPerPixel ||
        bytes.size() < start + line * std::size_t{header[Height]})
        return path + " is cut short";
    picture.width = static_cast<std::int32_t>(header[Width]);
    picture.height = static_cast<std::int32_t>(header[Height]);
    picture.pixels.clear();
    for (std::uint32_t y = 0; y < header[Height]; ++y)
        for (std::uint32_t x = 0; x < header[Width]; ++x) {
            const unsigned char* p = bytes.data() + start + y * line + x * bytesPerPixel;
            std::uint32_t word = 0;
            for (std::size_t i = 0; i < bytesPerPixel; ++i) {
                const std::size_t byte = header[ByteOrder] == 0 ? bytesPerPixel - 1 - i : i;
                word = word << 8 | p[byte];
            }
            picture.pixels.push_back(Channel(word, header[RedMask]) << 16 |
                                     Channel(word, header[GreenMask]) << 8 |
                                     Channel(word, header[BlueMask]));
        }
    return "";
}

// Compares host with the part of screen at (left, top) and reports the result.
int Compare(const Picture& screen, std::int32_t left, std::int32_t top, const Picture& host) {
    if (left < 0 || top < 0 || left + host.width > screen.width ||
        top + host.height > screen.height) {
        std::fprintf(stderr,
                     "compare_screen: %d x %d at (%d, %d) does not fit the %d x %d screen\n",
                     host.width, host.height, left, top, screen.width, screen.height);
        return 1;
    }
    long long differing = 0;
    for (std::int32_t y = 0; y < host.height; ++y)
        for (std::int32_t x = 0; x < host.width; ++x) {
            const std::uint32_t shown = screen.At(left + x, top + y), drawn = host.At(x, y);
            if (shown == drawn)
                continue;
            if (differing++ == 0)
                std::fprintf(stderr,
                             "compare_screen: first difference at (%d, %d): 0x%06X shown, 0x%06X "
                             "drawn\n",
                             x, y, shown, drawn);
        }
    if (differing > 0) {
        std::fprintf(stderr, "compare_screen: %lld of %lld pixels differ\n", differing,
                     static_cast<long long>(host.width) * host.height);
        return 1;
    }
    std::printf("compare_screen: %d x %d pixels at (%d, %d) match\n", host.width, host.height, left,
                top);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() == 3 && words[0] == "--png") {
        Picture a, b;
        if (!ReadPng(words[1], a) || !ReadPng(words[2], b))
            return Fail("cannot read " + words[1] + " or " + words[2]);
        if (a.width != b.width || a.height != b.height)
            return Fail(words[1] + " and " + words[2] + " differ in size"), 1;
        return Compare(a, 0, 0, b);
    }
    if (words.size() == 7 && words[0] == "--xwd") {
        Picture a, b;
        std::string error = ReadXwd(words[1], a);
        if (error.empty())
            error = ReadXwd(words[2], b);
        if (!error.empty())
            return Fail(error);
        const std::int32_t left = std::stoi(words[3]), top = std::stoi(words[4]);
        Picture area;
        area.width = std::stoi(words[5]);
        area.height = std::stoi(words[6]);
        if (left < 0 || top < 0 || left + area.width > b.width || top + area.height > b.height)
            return Fail("the client area does not fit " + words[2]);
        for (std::int32_t y = 0; y < area.height; ++y)
            for (std::int32_t x = 0; x < area.width; ++x)
                area.pixels.push_back(b.At(left + x, top + y));
        return Compare(a, left, top, area);
    }
    if (words.size() != 6)
        return Fail("usage: compare_screen SCREEN.xwd HOST.png X Y WIDTH HEIGHT, "
                    "compare_screen --png A.png B.png, or compare_screen --xwd A.xwd B.xwd LEFT "
                    "TOP WIDTH HEIGHT");
    Picture screen, host;
    const std::string error = ReadXwd(words[0], screen);
    if (!error.empty())
        return Fail(error);
    if (!ReadPng(words[1], host))
        return Fail("cannot read " + words[1]);
    const std::int32_t x = std::stoi(words[2]), y = std::stoi(words[3]);
    const std::int32_t width = std::stoi(words[4]), height = std::stoi(words[5]);
    const std::int32_t frame = (width - host.width) / 2;
    if (frame < 0 || height - host.height < frame)
        return Fail("the window is smaller than the host's screen");
    return Compare(screen, x + frame, y + height - frame - host.height, host);
}
