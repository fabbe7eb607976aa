/*
 * Connects a plug-in's font, text and frame calls to the program's own fonts and screen. Start or
 * Restart loads a plug-in and runs its start-up; each DrawFrame then lets the open windows draw,
 * notes which frames were presented, and has PaintScreen lay those over the outside view. The
 * notes in presented_ last until the next DrawFrame, so PaintScreen can be called again in
 * between. Fonts are known to the plug-in only by an index written into its record, which FontOf
 * checks at each use.
 */
#include "orbhost/hosting/program_host.h"

#include "host/path_text.h"
#include "host/platform/platform.h"
#include "host/service_times.h"
#include "orbhost/messages/failure.h"
#include "orbhost/scenario/interpolation.h"
#include "orbhost/screen/compositing.h"
#include "orbhost/screen/outside_view.h"
#include "orbhost/screen/text_drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orbhost {

namespace {

// Behind the host's tag, the record holds the font's index in the host's table.
constexpr std::size_t FontIndexOffset = host::HostFontTag::Offset + 4;
// The index is a 4-byte word, and writing it must not run past the end of the plug-in's record.
static_assert(FontIndexOffset + 4 <= host::FontRecordSize);
constexpr std::uint32_t NoFont = 0xFFFFFFFF;

// Windows larger than this are not given a frame.
constexpr std::int32_t LargestWindow = 8192;

// Copied with memcpy because the record is plain bytes, with no promise that the offset is aligned
// for a 32-bit word.
std::uint32_t WordAt(const unsigned char* record, std::size_t offset) {
    std::uint32_t word;
    std::memcpy(&word, record + offset, sizeof word);
    return word;
}

void SetWordAt(unsigned char* record, std::size_t offset, std::uint32_t word) {
    std::memcpy(record + offset, &word, sizeof word);
}

} // namespace

ProgramHost::ProgramHost(std::filesystem::path fontFolder) : fontFolder_(std::move(fontFolder)) {
    // A long run would otherwise keep every service call in memory.
    host_.log.SetRecording(false);
    // The hooks capture this, so the object must stay at its address for as long as host_ may call
    // them.
    host_.onLoadFont = [this](unsigned char* record) { LoadFont(record); };
    host_.onUnloadFont = [this](unsigned char* record) { UnloadFont(record); };
    host_.onWarning = [](host::PluginWarning, const std::string& text) { Warn(text); };
    host_.onDrawText = [this](host::Frame* frame, unsigned char* record, std::int32_t x,
                              std::int32_t y, std::uint32_t colour,
                              const char* text) { DrawText(frame, record, x, y, colour, text); };
    host_.onPresentFrame = [this](host::Frame* frame, std::uint32_t keyColour) {
        PresentFrame(frame, keyColour);
    };
    // Gives screen_ its pixels and replaces the outside view, which is first constructed for
    // height 0.
    SetScreen(host_.screenWidth, host_.screenHeight);
}

ProgramHost::~ProgramHost() {
    // Done in the body because members are destroyed in reverse order: fonts_, declared after
    // host_, would be gone before host_ is, and UnloadFont uses it.
    host_.Shutdown();
}

host::Result<> ProgramHost::Start(const std::filesystem::path& pluginPath) {
    if (host::Result<> loaded = LoadPlugin(pluginPath); !loaded)
        return loaded;
    host::SetGuardFrame(-1);
    host_.Start();
    if (host_.faulted())
        return host::Failure{host::FaultText(*host_.fault())};
    // Tested after the fault, so a start-up that both faulted and missed a font reports the fault.
    if (!fontError_.empty())
        return host::Failure{fontError_};
    return host::Done{};
}

host::Result<std::string> ProgramHost::Restart(const std::filesystem::path& pluginPath,
                                               std::int32_t screenWidth,
                                               std::int32_t screenHeight) {
    // Comes before any state is reset, so a failed load leaves the font error, the frames and the
    // screen as they were.
    if (host::Result<> loaded = LoadPlugin(pluginPath); !loaded)
        return host::Failure{loaded.error()};
    // LoadFont keeps only the first error, so one left from the earlier plug-in would hide those
    // of the new one.
    fontError_.clear();
    windowFrames_.clear();
    SetScreen(screenWidth, screenHeight);
    host_.Start();
    if (host_.faulted())
        return host::Failure{host::FaultText(*host_.fault())};
    // Unlike in Start, a font that could not be loaded is not a failure here: its message is the
    // value returned.
    return fontError_;
}

host::Result<> ProgramHost::LoadPlugin(const std::filesystem::path& pluginPath) {
    if (pluginPath.empty())
        return host::Failure{"no plug-in given"};
    // A path, never a name for the system's library search.
    std::error_code failed;
    const std::filesystem::path fullPath = std::filesystem::absolute(pluginPath, failed);
    if (failed)
        return host::Failure{"cannot tell where the plug-in " + host::PathText(pluginPath) +
                             " is: " + failed.message()};
    // In UTF-8, with the system's separators.
    const std::u8string native = fullPath.u8string();
    return host_.Load(std::string(native.begin(), native.end()));
}

void ProgramHost::LoadFont(unsigned char* record) {
    // Written first, so that a failed load leaves an index FontOf refuses, whatever the record
    // held before.
    SetWordAt(record, FontIndexOffset, NoFont);
    const std::string name = host::FontFileName(record);
    host::Result<Font> font = ReadFontFile(fontFolder_ / name);
    if (!font) {
        if (fontError_.empty())
            fontError_ = "font " + name + ": " + font.error();
        return;
    }
    // The size before the font is appended is the index it will have: with two entries in the
    // table, the new one gets 2.
    SetWordAt(record, FontIndexOffset, static_cast<std::uint32_t>(fonts_.size()));
    fonts_.emplace_back(std::move(*font));
}

void ProgramHost::UnloadFont(unsigned char* record) {
    // Read from the record unchecked, and used only once FontOf has accepted the tag and the
    // index. The entry is emptied rather than erased, since erasing would shift the indexes that
    // other records hold.
    const std::uint32_t index = WordAt(record, FontIndexOffset);
    if (FontOf(record) != nullptr)
        fonts_[index].reset();
    SetWordAt(record, FontIndexOffset, NoFont);
}

const Font* ProgramHost::FontOf(const unsigned char* record) const {
    if (WordAt(record, host::HostFontTag::Offset) != host::HostFontTag::Magic)
        return nullptr;
    const std::uint32_t index = WordAt(record, FontIndexOffset);
    // Refuses NoFont and other indexes past the table, and then the gaps that unloaded fonts
    // leave.
    if (index >= fonts_.size() || !fonts_[index])
        return nullptr;
    return &*fonts_[index];
}

void ProgramHost::DrawText(host::Frame* frame, unsigned char* record, std::int32_t x,
                           std::int32_t y, std::uint32_t colour, const char* text) {
    // Text for a null frame, a null string or a record without a loaded font is dropped without a
    // message.
    const Font* font = FontOf(record);
    if (frame != nullptr && font != nullptr && text != nullptr)
        DrawGlyphs(*frame, *font, x, y, colour, text);
}

void ProgramHost::PresentFrame(host::Frame* frame, std::uint32_t keyColour) {
    // Counts only for the frame whose window is drawing now; a second call for it replaces the key
    // colour.
    if (frame == presenting_.frame)
        presenting_.keyColour = keyColour;
}

void ProgramHost::SetScreen(std::int32_t width, std::int32_t height) {
    host_.screenWidth = width;
    host_.screenHeight = height;
    screen_ = Image(width, height);
    screenReplaced_ = true;
    // The view is rebuilt only for a new height; a change of width alone keeps it.
    if (outsideView_.screenHeight() != height)
        outsideView_ = KeptOutsideView(height);
}

void ProgramHost::SetAircraft(const FlightValues& values) {
    // Kept as well as passed to the host, because PaintScreen takes the pitch and roll from here.
    values_ = values;
    host_.aircraft = HostStateOf(values);
}

bool ProgramHost::MouseInWindow(std::int32_t x, std::int32_t y) {
    if (host_.windows().empty())
        return false;
    // Detail 1: a button went down.
    host_.MouseEvent(host_.windows().back().handle, 1, static_cast<std::uint32_t>(x),
                     static_cast<std::uint32_t>(y));
    return true;
}

ProgramHost::FrameDrawn ProgramHost::DrawFrame(bool picture) {
    FrameDrawn drawn;
    // The frames of windows that have closed since the last frame go with them; those of
    // this frame stay until the next, to be painted.
    std::erase_if(windowFrames_,
                  [this](const auto& entry) { return host_.FindWindow(entry.first) == nullptr; });
    presented_.clear();
    host::ServiceTimes& services = host::TheServiceTimes();
    services.Clear();
    for (const host::Window& window : host_.windows()) {
        if (window.width <= 0 || window.height <= 0 || window.width > LargestWindow ||
            window.height > LargestWindow)
            continue;
        // Creates the window's pages the first time it draws; later frames find the same entry and
        // fit it to the window's present size.
        host::FramePages& frame = windowFrames_[window.handle];
        frame.Fit(window.handle, window.width, window.height);
        presenting_ = Presenting{frame.record(), std::nullopt};
        // Taken before the hook runs, so that the frame is laid where its window stood when
        // drawing began.
        const std::int32_t x = window.x, y = window.y;
        const std::uint64_t servicesBefore = services.ticks();
        const std::uint64_t start = host::Ticks();
        host_.Draw(window.handle, frame.record());
        const std::uint64_t end = host::Ticks();
        const std::uint64_t taken = end - start;
        // Capped at taken because the ticks are unsigned: with 500 taken and 510 counted in
        // services, the plug-in's own part becomes 0 instead of wrapping to a huge number. With
        // 200 in services it is 300.
        const std::uint64_t inServices = std::min(taken, services.ticks() - servicesBefore);
        // Runs after end was read, so its time is not charged to the plug-in.
        host_.CheckFrame(frame);
        // A plug-in that faulted drew nothing to show; its windows are drawn no more.
        if (host_.faulted()) {
            presenting_ = Presenting{};
            break;
        }
        drawn.drawHookMicroseconds += host::TicksToMicroseconds(taken);
        drawn.ownMicroseconds += host::TicksToMicroseconds(taken - inServices);
        if (drawn.windows.empty())
            drawn.hookBegin = start;
        drawn.hookEnd = end;
        drawn.windows.push_back(window.handle);
        // A window that drew without presenting still counts in the times and in drawn.windows,
        // but is not laid on the screen.
        if (presenting_.keyColour)
            presented_.push_back(Presented{*frame.record(), x, y, *presenting_.keyColour});
        // With no frame current, a present made between two windows' turns cannot mark the last
        // one.
        presenting_ = Presenting{};
    }
    if (picture) {
        drawn.paintBegin = host::Ticks();
        PaintScreen(WholeScreen(screen_));
        drawn.paintEnd = host::Ticks();
    }
    return drawn;
}

void ProgramHost::PaintScreen(const ScreenRegion& region) {
    // Only this function and a new screen change the screen's pixels.
    if (screenReplaced_)
        outsideView_.Draw(screen_, values_.pitch, values_.roll, region);
    else
        outsideView_.DrawAgain(screen_, values_.pitch, values_.roll, region);
    screenReplaced_ = false;
    // Laid in the order the windows drew, so where two frames overlap the later one is on top.
    for (const Presented& shown : presented_) {
        Composite(screen_, shown.frame, shown.x, shown.y, shown.keyColour, region);
        // Names the frame's whole rectangle, even when region limited what was laid.
        outsideView_.Overdrawn(
            screen_, ScreenRegion{shown.x, shown.y, shown.frame.width, shown.frame.height});
    }
}

} // namespace orbhost
