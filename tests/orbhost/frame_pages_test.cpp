// The frame the host hands to DrawHook and the records it hands over to read: a touch outside
// the pixels, or a write to a record, is a crash that the guard tells in the words of what
// was touched, or, in the pad before the first pixel, a write found after the call; the
// memory is kept from frame to frame as an array's would be. Pages are 4096 bytes on both
// builds' systems: the offsets below are worked out for that.
#include "host/crash_guard.h"
#include "host/frame_pages.h"
#include "host/host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using host::Access;
using host::FrameAccessText;

unsigned char* Bytes(host::Pixel* pixels) {
    return reinterpret_cast<unsigned char*>(pixels);
}

// What the guard said of running touch, which must crash.
template <typename Fn> std::string CrashText(Fn touch) {
    if (host::Guarded("DrawHook", touch)) {
        ADD_FAILURE() << "the touch did not crash";
        return "";
    }
    return host::LastFault().what;
}

class GuardedTouches : public testing::Test {
  protected:
    static void SetUpTestSuite() { host::InstallCrashGuard(60.0, 1, 130); }
};

} // namespace

TEST(FrameAccessText, NamesTheOffsetAndThePixelItWouldBe) {
    const struct {
        std::int64_t offset;
        Access access;
        const char* text;
    } cases[] = {
        {-4, Access::Write,
         "it wrote before the frame's first pixel, 4 bytes before it (x 63, y -1 of a 64 x 48 "
         "frame)"},
        {-1, Access::Write,
         "it wrote before the frame's first pixel, 1 byte before it (x 63, y -1 of a 64 x 48 "
         "frame)"},
        {-256, Access::Read,
         "it read before the frame's first pixel, 256 bytes before it (x 0, y -1 of a 64 x 48 "
         "frame)"},
        {-257, Access::Write,
         "it wrote before the frame's first pixel, 257 bytes before it (x 63, y -2 of a 64 x 48 "
         "frame)"},
        {12288, Access::Write,
         "it wrote past the frame's last pixel, 4 bytes after it (x 0, y 48 of a 64 x 48 "
         "frame)"},
        {12290, Access::Read,
         "it read past the frame's last pixel, 6 bytes after it (x 0, y 48 of a 64 x 48 frame)"},
        {12804, Access::Execute,
         "it executed past the frame's last pixel, 520 bytes after it (x 1, y 50 of a 64 x 48 "
         "frame)"},
        {8, Access::Execute, "it executed the frame's pixels (x 2, y 0 of a 64 x 48 frame)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FrameAccessText(c.offset, c.access, 64, 48), c.text) << c.offset;
}

TEST(FramePages, FindEveryWriteIntoThePadAndSayTheFurthestBack) {
    host::FramePages frame;
    // 10004 bytes of pixels: three pages leave a pad of 2284 bytes before the first, which
    // is no whole number of 16-byte blocks.
    frame.Fit(7, 61, 41);
    EXPECT_EQ(frame.PadWritten(), "");
    unsigned char* const first = Bytes(frame.pixels());
    // The pixels are the frame's to write, to the last.
    for (std::size_t i = 0; i < frame.count(); ++i)
        frame.pixels()[i] = 0xA5A5A5A5u ^ static_cast<host::Pixel>(i);
    EXPECT_EQ(frame.PadWritten(), "");
    for (std::int64_t back = 1; back <= 2284; ++back) {
        unsigned char& byte = first[-back];
        const unsigned char was = byte;
        byte = static_cast<unsigned char>(was ^ 1);
        const std::int64_t pixel = (-back - 3) / 4; // rounded towards minus infinity
        const std::int64_t y = (pixel - 60) / 61;
        const std::string want = "it wrote before the frame's first pixel, " +
                                 std::to_string(back) + (back == 1 ? " byte" : " bytes") +
                                 " before it (x " + std::to_string(pixel - y * 61) + ", y " +
                                 std::to_string(y) + " of a 61 x 41 frame)";
        ASSERT_EQ(frame.PadWritten(), want);
        byte = was;
    }
    first[-1] = 0;
    first[-2000] = 0;
    EXPECT_EQ(frame.PadWritten(), "it wrote before the frame's first pixel, 2000 bytes before it "
                                  "(x 49, y -9 of a 61 x 41 frame)");
}

TEST(FramePages, FindEveryWriteBehindTheLastPixelWhenLaidAgainstTheStart) {
    host::FramePages frame(host::FramePlacement::AgainstStart);
    // The same 10004 bytes: the 2284 bytes of the pad now follow the last pixel.
    frame.Fit(7, 61, 41);
    EXPECT_EQ(frame.PadWritten(), "");
    unsigned char* const first = Bytes(frame.pixels());
    for (std::size_t i = 0; i < frame.count(); ++i)
        frame.pixels()[i] = 0xA5A5A5A5u ^ static_cast<host::Pixel>(i);
    EXPECT_EQ(frame.PadWritten(), "");
    for (std::int64_t after = 1; after <= 2284; ++after) {
        const std::int64_t offset = 10004 + after - 1;
        unsigned char& byte = first[offset];
        const unsigned char was = byte;
        byte = static_cast<unsigned char>(was ^ 1);
        // Counted from the last pixel's first byte, as a crash past it is.
        const std::int64_t pixel = offset / 4;
        const std::int64_t y = pixel / 61;
        const std::string want = "it wrote past the frame's last pixel, " +
                                 std::to_string(after + 3) + " bytes after it (x " +
                                 std::to_string(pixel - y * 61) + ", y " + std::to_string(y) +
                                 " of a 61 x 41 frame)";
        ASSERT_EQ(frame.PadWritten(), want);
        byte = was;
    }
    first[10004 + 2283] = 0;
    first[10004 + 40] = 0;
    EXPECT_EQ(frame.PadWritten(), "it wrote past the frame's last pixel, 44 bytes after it "
                                  "(x 10, y 41 of a 61 x 41 frame)");
}

namespace {

void KeepsTheMemory(host::FramePlacement placement) {
    SCOPED_TRACE(placement == host::FramePlacement::AgainstEnd ? "against the end"
                                                               : "against the start");
    host::FramePages frame(placement);
    frame.Fit(7, 60, 40);
    host::Pixel* const pixels = frame.pixels();
    const host::Frame* const record = frame.record();
    for (std::size_t i = 0; i < frame.count(); ++i)
        pixels[i] = static_cast<host::Pixel>(i + 1);
    // Frame after frame of one size: the same pixels, the same record, what they held.
    frame.Fit(7, 60, 40);
    EXPECT_EQ(frame.pixels(), pixels);
    EXPECT_EQ(frame.record(), record);
    EXPECT_EQ(pixels[2399], 2400u);
    const host::Frame laid = *frame.record();
    EXPECT_EQ(laid.pixels, pixels);
    EXPECT_EQ(laid.hostWord, 7u);
    EXPECT_EQ(laid.width, 60);
    EXPECT_EQ(laid.height, 40);

    // Smaller, larger within the memory it had, and larger than it: the first pixels kept in
    // order, the new ones black, the pad whole.
    const struct {
        std::int32_t width, height;
        std::size_t kept; // the pixels from the first still as they were
    } sizes[] = {{10, 10, 100}, {30, 30, 100}, {100, 100, 100}, {50, 50, 100}};
    for (const auto& size : sizes) {
        frame.Fit(9, size.width, size.height);
        const host::Frame now = *frame.record();
        ASSERT_EQ(now.pixels, frame.pixels());
        EXPECT_EQ(now.hostWord, 9u);
        EXPECT_EQ(now.width, size.width);
        EXPECT_EQ(now.height, size.height);
        ASSERT_EQ(frame.count(), static_cast<std::size_t>(size.width * size.height));
        for (std::size_t i = 0; i < frame.count(); ++i)
            ASSERT_EQ(frame.pixels()[i], i < size.kept ? i + 1 : 0u)
                << size.width << " x " << size.height << ", pixel " << i;
        EXPECT_EQ(frame.PadWritten(), "") << size.width << " x " << size.height;
    }
}

} // namespace

TEST(FramePages, KeepTheMemoryAndWhatItHeldAsAnArrayWould) {
    for (const host::FramePlacement placement :
         {host::FramePlacement::AgainstEnd, host::FramePlacement::AgainstStart})
        KeepsTheMemory(placement);
}

TEST_F(GuardedTouches, AreCrashesThatNameWhatWasTouched) {
    host::FramePages frame;
    frame.Fit(7, 64, 48); // 12288 bytes, three whole pages: no pad
    host::FramePages padded;
    padded.Fit(7, 60, 40);
    // Laid the other way: no access right before the first pixel, the pad behind the last.
    host::FramePages started(host::FramePlacement::AgainstStart);
    started.Fit(7, 64, 48);
    host::FramePages startedPadded(host::FramePlacement::AgainstStart);
    startedPadded.Fit(7, 60, 40);
    host::Host host;
    struct Touched {
        volatile host::Pixel* pixels;
        host::Frame* record;
        volatile host::Pixel* padded;
        volatile host::Service* services;
        volatile host::Pixel* started;
        volatile host::Pixel* startedPadded;
    };
    const Touched touched{frame.pixels(),   frame.record(),
                          padded.pixels(),  const_cast<host::Service*>(host.services.data()),
                          started.pixels(), startedPadded.pixels()};
    const struct {
        const char* what;
        void (*touch)(const Touched& at);
        std::string text;
    } cases[] = {
        {"one pixel past the last", [](const Touched& at) { at.pixels[3072] = 1; },
         "it wrote past the frame's last pixel, 4 bytes after it (x 0, y 48 of a 64 x 48 "
         "frame)"},
        {"a read past the last", [](const Touched& at) { (void)at.pixels[3072 + 64]; },
         "it read past the frame's last pixel, 260 bytes after it (x 0, y 49 of a 64 x 48 "
         "frame)"},
        {"a row from the end of the guard",
         [](const Touched& at) { at.pixels[3072 + 16384 - 64] = 1; },
         "it wrote past the frame's last pixel, 65284 bytes after it (x 0, y 303 of a 64 x 48 "
         "frame)"},
        {"one pixel before the first", [](const Touched& at) { at.pixels[-1] = 1; },
         "it wrote before the frame's first pixel, 4 bytes before it (x 63, y -1 of a 64 x 48 "
         "frame)"},
        {"one pixel before the pad", [](const Touched& at) { at.padded[-2688 / 4 - 1] = 1; },
         "it wrote before the frame's first pixel, 2692 bytes before it (x 47, y -12 of a 60 x "
         "40 frame)"},
        {"the record's width",
         [](const Touched& at) { *static_cast<volatile std::int32_t*>(&at.record->width) = 1; },
         "it wrote the FrameBuffer record's width"},
        {"the record's pixels",
         [](const Touched& at) {
             *static_cast<host::Pixel* volatile*>(&at.record->pixels) = nullptr;
         },
         "it wrote the FrameBuffer record's pixels"},
        {"behind the record",
         [](const Touched& at) {
             reinterpret_cast<volatile unsigned char*>(at.record)[sizeof(host::Frame)] = 1;
         },
         "it wrote the page behind the FrameBuffer record"},
        {"a service's slot", [](const Touched& at) { at.services[host::SlotOpenWindow] = nullptr; },
         "it wrote slot 194 (OpenWindow) of the host's service table"},
        {"a slot of no service", [](const Touched& at) { at.services[3] = nullptr; },
         "it wrote slot 3 of the host's service table"},
        {"against the start, one pixel before the first",
         [](const Touched& at) { at.started[-1] = 1; },
         "it wrote before the frame's first pixel, 4 bytes before it (x 63, y -1 of a 64 x 48 "
         "frame)"},
        {"against the start, a read before the first, where the other way has its pad",
         [](const Touched& at) { (void)at.startedPadded[-1]; },
         "it read before the frame's first pixel, 4 bytes before it (x 59, y -1 of a 60 x 40 "
         "frame)"},
        {"against the start, a row before the first",
         [](const Touched& at) { at.startedPadded[-60] = 1; },
         "it wrote before the frame's first pixel, 240 bytes before it (x 0, y -1 of a 60 x 40 "
         "frame)"},
        {"against the start, one pixel past the last",
         [](const Touched& at) { at.started[3072] = 1; },
         "it wrote past the frame's last pixel, 4 bytes after it (x 0, y 48 of a 64 x 48 "
         "frame)"},
        {"against the start, one pixel past the pad",
         [](const Touched& at) { at.startedPadded[2400 + 2688 / 4] = 1; },
         "it wrote past the frame's last pixel, 2692 bytes after it (x 12, y 51 of a 60 x 40 "
         "frame)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CrashText([&] { c.touch(touched); }), c.text) << c.what;
    // Nothing was written: the pad and the records are as they were.
    EXPECT_EQ(padded.PadWritten(), "");
    EXPECT_EQ(startedPadded.PadWritten(), "");
    EXPECT_EQ(frame.record()->width, 64);
    std::array<host::Service, host::ServiceCount> filled{};
    host::FillServiceTable(filled);
    EXPECT_TRUE(host.services[host::SlotOpenWindow] == filled[host::SlotOpenWindow]);
    EXPECT_TRUE(host.services[3] == filled[3]);
}
