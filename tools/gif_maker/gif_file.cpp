#include "gif_file.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace gifmaker {

namespace {

// The application extension that asks a viewer to loop; 0 loops for ever.
constexpr char LoopApplication[] = "NETSCAPE2.0";
constexpr std::array<unsigned char, 3> LoopForEver{1, 0, 0};

int ColourMapSize(std::size_t colours) {
    int size = 2;
    while (static_cast<std::size_t>(size) < colours)
        size *= 2;
    return size;
}

std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "giflib error " + std::to_string(code);
}

// A temporary file beside path that is new and the GIF maker's own: made exclusively, never
// through a link, under the first of path.part, path.2.part and so on that is free. Its
// name goes to made; the handle, or -1 with errno.
int CreateTemporary(const std::string& path, std::string& made) {
    constexpr int Tries = 100;
    for (int n = 1; n <= Tries; ++n) {
        made = n == 1 ? path + ".part" : path + "." + std::to_string(n) + ".part";
        const int handle =
            open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (handle >= 0 || errno != EEXIST)
            return handle;
    }
    return -1;
}

} // namespace

GifFile::~GifFile() {
    if (!finished_)
        Discard();
}

void GifFile::Discard() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
        gif_ = nullptr;
    }
    if (!partPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partPath_, ignored);
    }
}

bool GifFile::Failed(const std::string& what) {
    if (error_.empty())
        error_ = what;
    Discard();
    return false;
}

bool GifFile::Open(const std::string& path, std::uint32_t width, std::uint32_t height,
                   const std::vector<Colour>& palette) {
    path_ = path;
    if (palette.empty() || palette.size() > MostColours)
        return Failed("a palette of " + std::to_string(palette.size()) + " colours");
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return Failed("a GIF cannot be " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels");
    // Opened here, not by giflib, so that the file gets the permissions that the user's
    // umask gives, as other files do, where giflib's would be readable by the owner alone.
    const int handle = CreateTemporary(path, partPath_);
    if (handle < 0) {
        const std::string why = std::strerror(errno);
        partPath_.clear(); // nothing was made to remove
        return Failed("cannot write " + path + ".part: " + why);
    }
    int code = 0;
    gif_ = EGifOpenFileHandle(handle, &code);
    if (gif_ == nullptr) {
        close(handle);
        return Failed("cannot write " + partPath_ + ": " + GifError(code));
    }
    transparent_ = static_cast<std::uint8_t>(palette.size());
    const int size = ColourMapSize(palette.size() + 1);
    std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    if (map == nullptr)
        return Failed("cannot make the GIF's colour map");
    EGifSetGifVersion(gif_, true);
    const int described = EGifPutScreenDesc(gif_, static_cast<int>(width), static_cast<int>(height),
                                            map->BitsPerPixel, 0, map);
    GifFreeMapObject(map);
    if (described == GIF_ERROR)
        return Failed("cannot write " + partPath_ + ": " + GifError(gif_->Error));
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof LoopApplication - 1, LoopApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, LoopForEver.size(), LoopForEver.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        return Failed("cannot write " + partPath_ + ": " + GifError(gif_->Error));
    return true;
}

bool GifFile::AddFrame(const Rect& rect, const std::vector<std::uint8_t>& pixels,
                       std::uint16_t delay) {
    if (gif_ == nullptr)
        return false;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparent_;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_, static_cast<int>(rect.x), static_cast<int>(rect.y),
                         static_cast<int>(rect.width), static_cast<int>(rect.height), false,
                         nullptr) == GIF_ERROR)
        return Failed("cannot write " + partPath_ + ": " + GifError(gif_->Error));
    std::vector<GifPixelType> row(rect.width);
    for (std::uint32_t y = 0; y < rect.height; ++y) {
        const auto begin =
            pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * rect.width);
        std::copy(begin, begin + rect.width, row.begin());
        if (EGifPutLine(gif_, row.data(), static_cast<int>(rect.width)) == GIF_ERROR)
            return Failed("cannot write " + partPath_ + ": " + GifError(gif_->Error));
    }
    return true;
}

bool GifFile::Finish() {
    if (gif_ == nullptr)
        return false;
    int code = 0;
    const int closed = EGifCloseFile(gif_, &code);
    gif_ = nullptr;
    if (closed == GIF_ERROR)
        return Failed("cannot write " + partPath_ + ": " + GifError(code));
    std::error_code renamed;
    std::filesystem::rename(partPath_, path_, renamed);
    if (renamed)
        return Failed("cannot name the GIF " + path_ + ": " + renamed.message());
    finished_ = true;
    return true;
}

} // namespace gifmaker
