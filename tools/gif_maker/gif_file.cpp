/*
 * Writes a looping GIF through giflib into a temporary file, which is renamed to the wanted name
 * at the end. Open comes first, then AddFrame for each frame in order, then Finish. They share
 * gif_, file_ and partPath_: a failure closes and removes what these hold and keeps its message,
 * and the null gif_ makes a later AddFrame or Finish return that message again.
 */
#include "gif_file.h"

#include "host/path_text.h"
#include "host/platform/platform.h"
#include "host/temporary_file.h"

#include <gif_lib.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace gifmaker {

namespace {

// The application extension that asks a viewer to loop; 0 loops for ever.
constexpr char LoopApplication[] = "NETSCAPE2.0";
// The first byte is the sub-block's number, the other two the loop count, low byte first.
constexpr std::array<unsigned char, 3> LoopForEver{1, 0, 0};

// A GIF colour table has a power of two entries, and GifMakeMapObject refuses other sizes: 5
// colours need 8, 128 need 128.
int ColourMapSize(std::size_t colours) {
    int size = 2;
    while (static_cast<std::size_t>(size) < colours)
        size *= 2;
    return size;
}

// GifErrorString returns null for a code it does not know, which a std::string must not be made
// from.
std::string GifError(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "giflib error " + std::to_string(code);
}

// giflib's writes go to the temporary file; a short count fails the write.
int WriteBytes(GifFileType* gif, const GifByteType* bytes, int count) {
    std::FILE* file = static_cast<std::FILE*>(gif->UserData);
    return static_cast<int>(std::fwrite(bytes, 1, static_cast<std::size_t>(count), file));
}

} // namespace

GifFile::~GifFile() {
    if (!finished_)
        Discard();
}

// giflib may still write while it closes, so it goes before file_, and the file is removed only
// once closed. Each member is reset, so a second call, such as the destructor's after a failure,
// finds nothing to do.
void GifFile::Discard() {
    if (gif_ != nullptr) {
        int ignored = 0;
        EGifCloseFile(gif_, &ignored);
        gif_ = nullptr;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!partPath_.empty()) {
        (void)host::RemoveFile(partPath_);
        partPath_.clear();
    }
}

// The first message stays, whatever fails later.
host::Failure GifFile::Failed(const std::string& what) {
    if (error_.empty())
        error_ = what;
    Discard();
    return host::Failure{error_};
}

host::Failure GifFile::WriteFailed(int code) {
    // The text is put together before Failed runs, because Discard clears partPath_.
    return Failed("cannot write " + host::PathText(partPath_) + ": " + GifError(code));
}

host::Result<> GifFile::Open(const std::string& path, std::uint32_t width, std::uint32_t height,
                             const std::vector<Colour>& palette) {
    path_ = path;
    if (palette.empty() || palette.size() > MostColours)
        return Failed("a palette of " + std::to_string(palette.size()) + " colours");
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return Failed("a GIF cannot be " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels");
    host::Result<host::TemporaryFile> made = host::CreateTemporaryFile(path);
    if (!made)
        return Failed("cannot write " + path + ": " + made.error());
    // Held in the members from here on, so that any later failure closes and removes the temporary
    // file.
    file_ = made->file;
    partPath_ = made->path;
    int code = 0;
    gif_ = EGifOpen(file_, WriteBytes, &code);
    if (gif_ == nullptr)
        return WriteFailed(code);
    // The index just past the palette's last: a full palette of 127 colours uses 0 to 126, and 127
    // means "unchanged".
    transparent_ = static_cast<std::uint8_t>(palette.size());
    // The extra index needs an entry too: 100 colours make 101 entries, rounded up to 128. Those
    // past the palette stay black.
    const int size = ColourMapSize(palette.size() + 1);
    std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].r, palette[i].g, palette[i].b};
    ColorMapObject* map = GifMakeMapObject(size, colours.data());
    if (map == nullptr)
        return Failed("cannot make the GIF's colour map");
    // Delays, transparency and the loop extension belong to GIF89a. The version has to be set
    // before the screen descriptor, as that call writes the file's signature.
    EGifSetGifVersion(gif_, true);
    const int described = EGifPutScreenDesc(gif_, static_cast<int>(width), static_cast<int>(height),
                                            map->BitsPerPixel, 0, map);
    // giflib keeps its own copy of the map, so this one is freed whether or not the call
    // succeeded.
    GifFreeMapObject(map);
    if (described == GIF_ERROR)
        return WriteFailed(gif_->Error);
    // The size less one leaves out the string's closing zero: the block is exactly 11 bytes.
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof LoopApplication - 1, LoopApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, LoopForEver.size(), LoopForEver.data()) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
        return WriteFailed(gif_->Error);
    return host::Done{};
}

host::Result<> GifFile::AddFrame(const Rect& rect, const std::vector<std::uint8_t>& pixels,
                                 std::uint16_t delay) {
    if (gif_ == nullptr)
        return host::Failure{error_};
    GraphicsControlBlock control{};
    // The picture stays on the screen after its delay, so the next frame's see-through pixels, and
    // all outside its rectangle, go on showing it.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = transparent_;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    // A graphics control block applies to the image that follows it, so it is written first. The
    // null colour map makes the image use the global palette.
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(gif_, static_cast<int>(rect.x), static_cast<int>(rect.y),
                         static_cast<int>(rect.width), static_cast<int>(rect.height), false,
                         nullptr) == GIF_ERROR)
        return WriteFailed(gif_->Error);
    // EGifPutLine takes a pointer to writable pixels, so each row is copied out of the const
    // vector.
    std::vector<GifPixelType> row(rect.width);
    for (std::uint32_t y = 0; y < rect.height; ++y) {
        const auto begin =
            pixels.begin() + static_cast<std::ptrdiff_t>(std::size_t{y} * rect.width);
        std::copy(begin, begin + rect.width, row.begin());
        if (EGifPutLine(gif_, row.data(), static_cast<int>(rect.width)) == GIF_ERROR)
            return WriteFailed(gif_->Error);
    }
    return host::Done{};
}

host::Result<> GifFile::Finish() {
    if (gif_ == nullptr)
        return host::Failure{error_};
    int code = 0;
    const int closed = EGifCloseFile(gif_, &code);
    // Dropped before the result is looked at, so that Discard cannot close it a second time.
    gif_ = nullptr;
    if (closed == GIF_ERROR)
        return WriteFailed(code);
    // A full disk often shows only when the last buffered bytes go out.
    bool written = std::fflush(file_) == 0;
    // fclose stands first in the expression so that it runs even after a failed flush; the stream
    // is gone either way, hence the null below.
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    if (!written)
        return Failed("cannot write " + host::PathText(partPath_) + ": " + std::strerror(errno));
    // The rename waits until the file is closed with all its bytes written. partPath_ is still
    // set, so a failed rename removes the temporary file.
    if (host::Result<> renamed = host::RenameOver(partPath_, path_); !renamed)
        return Failed("cannot name the GIF " + path_ + ": " + renamed.error());
    // Keeps the destructor from discarding what is now the finished GIF's.
    finished_ = true;
    return host::Done{};
}

} // namespace gifmaker
