/*
 * Steps a scenario through the host and turns chosen frames into files. In each turn of the loop
 * the drawn screen serves the picture, the animation and the contact sheet in that order, and then
 * the frame's facts go to the record. The cursors into the events and the sheet's frames move
 * forward only, so both lists have to be in ascending order. The first error stays in the result
 * and ends the loop once its frame is through.
 */
#include "host/program/player.h"

#include "host/program/call_listing.h"
#include "host/program/event_delivery.h"
#include "host/program/file_writing.h"
#include "host/program/frame_record.h"
#include "host/program/interpolation.h"
#include "host/program/interrupt.h"
#include "host/program/path_text.h"
#include "host/program/png_writer.h"
#include "host/program/progress_bar.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace orbhost {

namespace {

// An event as the scenario words it.
std::string EventText(const Event& event) {
    switch (event.kind) {
    case EventKind::Key:
        return "key " + std::to_string(event.a);
    case EventKind::Mouse:
        return "mouse " + std::to_string(event.a) + " " + std::to_string(event.b);
    case EventKind::Screen:
        return "screen " + std::to_string(event.a) + " " + std::to_string(event.b);
    case EventKind::StartHook:
        break;
    }
    return "starthook";
}

// Draws the frame with the host's call log on and lists what the plug-in asked of it.
ProgramHost::FrameDrawn DrawListingCalls(ProgramHost& host, bool picture,
                                         const std::filesystem::path& file, std::string& error) {
    // Clearing first keeps earlier calls out of the listing, and recording stops before the log is
    // read. The error is overwritten, with an empty text on success, so a caller must not pass in
    // one it still needs.
    host::CallLog& log = host.host().log;
    log.Clear();
    log.SetRecording(true);
    ProgramHost::FrameDrawn drawn = host.DrawFrame(picture);
    log.SetRecording(false);
    error = WriteWholeFile(file, ListCalls(log.calls()));
    log.Clear();
    return drawn;
}

} // namespace

std::int64_t LastFrameOf(const Scenario& scenario) {
    // The slack keeps the last frame when end * rate comes out a hair under a whole number. An end
    // of 2 s at 30 frames a second gives 60, thus 61 frames counting frame 0.
    const auto last =
        static_cast<std::int64_t>(std::floor(scenario.end * scenario.rate + TimeSlack));
    if (scenario.events.empty())
        return last;
    // Half the slack keeps this frame within the slack that delivery allows.
    const double lastEvent = scenario.events.back().time;
    // An event after the last regular frame still needs a frame to be delivered in, so this rounds
    // up: at 30 a second, one at 2.01 s falls at 60.3 and needs frame 61.
    const auto atOrAfter =
        static_cast<std::int64_t>(std::ceil((lastEvent - TimeSlack / 2) * scenario.rate));
    return std::max(last, atOrAfter);
}

// Takes the widest and the tallest thumbnail of the first screen and of each screen event,
// separately: 320x180 and 240x240 would give cells of 320x240, so that each of them fits.
PictureSize SheetSizeOf(const Scenario& scenario, int count, int columns, int labelHeight) {
    PictureSize thumbnail = ThumbnailSize(PictureSize{scenario.screenWidth, scenario.screenHeight});
    for (const Event& event : scenario.events) {
        if (event.kind != EventKind::Screen)
            continue;
        const PictureSize other = ThumbnailSize(PictureSize{event.a, event.b});
        thumbnail.width = std::max(thumbnail.width, other.width);
        thumbnail.height = std::max(thumbnail.height, other.height);
    }
    return SheetSize(SheetFrameCount(LastFrameOf(scenario), count), columns, thumbnail,
                     labelHeight);
}

// Five digits are a minimum: 42 gives frame_00042.png and 123456 gives frame_123456.png. The
// longest 64-bit number still fits the 32 characters.
std::string PictureName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frame));
    return name;
}

// Tests standard output itself; the path only names the file in the message. errno is zeroed first
// because the stream may carry an error from an earlier write, for which this flush sets no errno;
// the general wording then stands in.
std::string LogWriteError(const std::filesystem::path& log) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return "";
    return "cannot write " + PathText(log) + ": " +
           (errno != 0 ? std::strerror(errno) : "an error writing the plug-in's output");
}

PlayResult Play(const Scenario& scenario, ProgramHost& host, const PlayOptions& options) {
    PlayResult result;
    const std::int64_t lastFrame = LastFrameOf(scenario);
    const std::vector<std::int64_t> sheetFrames = SheetFrameNumbers(lastFrame, options.sheetCount);
    std::optional<PartFile> record;
    if (!options.framesFile.empty()) {
        record.emplace(options.framesFile);
        record->Write(FrameRecordHeader());
    }
    std::size_t nextEvent = 0, nextSheet = 0;
    bool callsListed = false;
    ProgressBar progress(lastFrame + 1);
    for (std::int64_t n = 0; n <= lastFrame && result.error.empty(); ++n) {
        FrameFacts facts;
        facts.number = n;
        // Computed from the frame's number, not summed up, so that rounding errors do not build up
        // over a long run.
        facts.time = static_cast<double>(n) / scenario.rate;
        host.SetAircraft(ValuesAt(scenario.keyFrames, facts.time));
        facts.aircraft = host.host().aircraft;
        // Several events can fall due in one frame. The loop stops at the first that is not due,
        // and the cursor lives on across frames, so each event is delivered once.
        while (nextEvent < scenario.events.size() &&
               EventDue(scenario.events[nextEvent], facts.time)) {
            facts.events.push_back(EventText(scenario.events[nextEvent]));
            DeliverEvent(scenario.events[nextEvent++], host);
        }
        // Testing every first also avoids a remainder by zero. With every at 10, frames 0, 10, 20
        // and so on become pictures.
        const bool picture = options.every > 0 && n % options.every == 0;
        // Only the next awaited number is compared; one that was repeated or out of order would
        // never match and would hold up those behind it.
        const bool onSheet = nextSheet < sheetFrames.size() && sheetFrames[nextSheet] == n;
        const bool animated = options.animation != nullptr && n % options.animationStep == 0;
        // The first frame that a window of the plug-in's draws is listed call by call.
        const bool listed =
            !callsListed && !host.host().windows().empty() && !options.callsFile.empty();
        ProgramHost::FrameDrawn drawn;
        if (listed) {
            // Set before the drawing, so that the listing is made once even if its file cannot be
            // written.
            callsListed = true;
            drawn = DrawListingCalls(host, picture || onSheet, options.callsFile, result.error);
        } else {
            drawn = host.DrawFrame(picture || onSheet);
        }
        result.frames = n + 1;
        if (!drawn.windows.empty())
            result.drawHookTimes.Add(drawn.drawHookMicroseconds);
        if (picture && result.error.empty()) {
            result.error = WritePng(options.outFolder / PictureName(n), host.screen());
            result.pictures += result.error.empty() ? 1 : 0;
        }
        // A frame that only the animation shows needs only its part of the screen.
        if (animated && !picture && !onSheet)
            host.PaintScreen(options.animation->RegionOf(host.screen(), host.host().windows()));
        if (animated && result.error.empty() &&
            !options.animation->Add(host.screen(), host.host().windows(), facts.time))
            result.error = options.animation->error();
        if (onSheet) {
            result.sheet.push_back(SheetFrame{Thumbnail(host.screen()), facts.time});
            ++nextSheet;
        }
        // The windows are moved out here, so the test for an empty list has to come before.
        facts.drawn = std::move(drawn.windows);
        facts.drawHookMicroseconds = drawn.drawHookMicroseconds;
        // The line is written even if an earlier step of this frame failed, but that step's error
        // is the one kept.
        if (record && !record->Write(FrameRecordLine(facts)) && result.error.empty())
            result.error = record->error();
        if (!options.logFile.empty() && result.error.empty())
            result.error = LogWriteError(options.logFile);
        progress.Update(n + 1);
        // Asked at the end of the turn, so that an interrupted run stops after a whole frame, and
        // its record is still committed below.
        if (Interrupted()) {
            result.interrupted = true;
            break;
        }
    }
    progress.Finish();
    if (record && result.error.empty() && !record->Commit())
        result.error = record->error();
    return result;
}

} // namespace orbhost
