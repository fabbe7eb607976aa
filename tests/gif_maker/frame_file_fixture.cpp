/*
 * Builds a frame file in memory from pictures, moves bytes to and from disk, and decodes a GIF
 * into the whole picture visible after each of its images. FrameFile writes a header, then a head
 * and zlib-compressed runs for each picture, then an end record. ReadGif draws image after image
 * on one canvas and copies it each time, so a frame that changes a small rectangle still yields a
 * full picture. TestPath gives tests separate folders below one scratch folder that the process
 * shares.
 */
#include "frame_file_fixture.h"

#include "formats/frame_stream.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gifmaker::testing {

namespace fs = orbhost::frame_stream;

std::string FrameFile(const std::vector<TimedPicture>& frames, std::uint64_t endTime) {
    std::ostringstream out;
    // The header takes the first picture's size and the frame heads carry none, so all pictures
    // must share it. With no pictures the header says 1 x 1.
    const std::uint32_t width = frames.empty() ? 1 : frames[0].picture.width;
    const std::uint32_t height = frames.empty() ? 1 : frames[0].picture.height;
    fs::WriteHeader(out, fs::Header{width, height});
    for (const TimedPicture& frame : frames) {
        std::vector<unsigned char> runs;
        fs::PackRuns(frame.picture.pixels.data(), frame.picture.pixels.size(), runs);
        // compress2 reads size as the room in packed and overwrites it with the length used. The
        // head and the write below therefore take size, not packed.size(), which stays at the
        // worst case.
        uLongf size = compressBound(static_cast<uLong>(runs.size()));
        std::vector<unsigned char> packed(size);
        EXPECT_EQ(compress2(packed.data(), &size, runs.data(), static_cast<uLong>(runs.size()), 1),
                  Z_OK);
        const fs::FrameHead head = fs::FrameHeadOf(frame.time, static_cast<std::uint32_t>(size));
        out.write(head.data(), head.size());
        out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(size));
    }
    fs::WriteEnd(out, endTime, static_cast<std::uint32_t>(frames.size()));
    return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a reader may open it straight afterwards.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {

// The test program's own folder, gone when the program ends.
struct ScratchFolder {
    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("orb_gif_maker_test." + std::to_string(getpid()));
    ~ScratchFolder() {
        // With an error code remove_all reports failure without throwing its filesystem error,
        // which would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

std::string TestPath(const std::string& name) {
    static const ScratchFolder scratch;
    // This is null when no test is running, so TestPath may only be called from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder =
        scratch.path / (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

namespace {

// The loop extension spans two neighbouring blocks: the 11-byte name, then a 1 and a 16-bit repeat
// count, low byte first. A count of 0 means for ever; 1, 5, 0 would be a finite loop and gives
// false.
bool IsLoopForEver(const SavedImage& image) {
    for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        const ExtensionBlock& next = image.ExtensionBlocks[i + 1];
        if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
            std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0 && next.ByteCount == 3 &&
            next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
            return true;
    }
    return false;
}

std::uint32_t Packed(const GifColorType& colour) {
    return std::uint32_t{colour.Red} << 16 | std::uint32_t{colour.Green} << 8 | colour.Blue;
}

} // namespace

GifRead ReadGif(const std::string& path) {
    GifRead read;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (gif == nullptr) {
        read.error = "cannot open the GIF";
        return read;
    }
    if (DGifSlurp(gif) == GIF_ERROR || gif->SColorMap == nullptr) {
        read.error = "cannot decode the GIF";
        DGifCloseFile(gif, &code);
        return read;
    }
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i)
        read.colourMap.push_back(Packed(gif->SColorMap->Colors[i]));
    // The canvas starts as zeros, so a pixel that no image has covered reads as black.
    Picture shown{static_cast<std::uint32_t>(gif->SWidth), static_cast<std::uint32_t>(gif->SHeight),
                  std::vector<std::uint32_t>(static_cast<std::size_t>(gif->SWidth) *
                                             static_cast<std::size_t>(gif->SHeight))};
    // giflib attaches the extensions that precede an image to that image, so a loop block at the
    // start of the GIF is found with the first one.
    read.loops = gif->ImageCount > 0 && IsLoopForEver(gif->SavedImages[0]);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, i, &control);
        const GifImageDesc& desc = image.ImageDesc;
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                const int index = image.RasterBits[y * desc.Width + x];
                // A transparent pixel leaves the canvas as the earlier images made it. Without
                // transparency giflib sets TransparentColor to -1, which no index equals, so every
                // pixel is drawn.
                if (index == control.TransparentColor)
                    continue;
                shown.pixels[static_cast<std::size_t>(desc.Top + y) * shown.width +
                             static_cast<std::size_t>(desc.Left + x)] = read.colourMap[index];
            }
        read.frames.push_back(
            ShownFrame{shown, desc.Left, desc.Top, desc.Width, desc.Height, control.DelayTime});
    }
    DGifCloseFile(gif, &code);
    return read;
}

} // namespace gifmaker::testing
