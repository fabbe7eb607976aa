#include "orbhost/batch/player.h"

#include "host/path_text.h"
#include "host/platform/platform.h"
#include "orbhost/batch/call_listing.h"
#include "orbhost/batch/frame_record.h"
#include "orbhost/batch/progress_bar.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/scenario/event_delivery.h"
#include "orbhost/scenario/interpolation.h"
#include "orbhost/scenario/scenario_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace orbhost {

namespace {

struct ListedFrame {
    ProgramHost::FrameDrawn drawn;
    std::string listing;
};

// Draws the frame with the host's call log on and lists what the plug-in asked of it.
ListedFrame DrawListingCalls(ProgramHost& host, bool picture) {
    host::CallLog& log = host.host().log;
    log.Clear();
    log.SetRecording(true);
    ListedFrame listed{host.DrawFrame(picture), ""};
    log.SetRecording(false);
    listed.listing = ListCalls(log.calls());
    log.Clear();
    return listed;
}

} // namespace

std::int64_t LastFrameOf(const Scenario& scenario) {
    const auto last =
        static_cast<std::int64_t>(std::floor(scenario.end * scenario.rate + TimeSlack));
    if (scenario.events.empty())
        return last;
    // Half the slack keeps this frame within the slack that delivery allows.
    const double lastEvent = scenario.events.back().time;
    const auto atOrAfter =
        static_cast<std::int64_t>(std::ceil((lastEvent - TimeSlack / 2) * scenario.rate));
    return std::max(last, atOrAfter);
}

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

std::string PictureName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frame));
    return name;
}

host::Result<> FlushLog(const std::filesystem::path& log, int earlierError) {
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return host::Done{};
    const int error = errno != 0 ? errno : earlierError;
    return host::Failure{
        "cannot write " + host::PathText(log) + ": " +
        (error != 0 ? std::strerror(error) : "an error writing the plug-in's output")};
}

host::Result<PlayResult> Play(const Scenario& scenario, ProgramHost& host,
                              const PlayOptions& options, const AbandonedPlay& abandoned) {
    PlayResult result;
    // The first failure stops the run after its frame.
    host::Result<> status = host::Done{};
    const auto keep = [&status](const host::Result<>& step) {
        if (status && !step)
            status = step;
    };
    const std::int64_t lastFrame = LastFrameOf(scenario);
    const std::vector<std::int64_t> sheetFrames = SheetFrameNumbers(lastFrame, options.sheetCount);
    std::optional<host::Result<PartFile>> record;
    if (!options.framesFile.empty()) {
        record.emplace(PartFile::Open(options.framesFile, options.list));
        if (*record)
            (void)(*record)->Write(FrameRecordHeader());
    }
    // A frame record that could not be opened, or its header not written, fails at the
    // first frame's line.
    const auto writeRecord = [&record](const std::string& line) -> host::Result<> {
        if (!*record)
            return host::Failure{record->error()};
        return (*record)->Write(line);
    };
    // A call that cannot be stopped ends the process inside this loop: the frames before it
    // are all in the record and the log.
    const host::LastWords finishing([&](const host::PluginFault& fault) {
        if (record && *record && status)
            (void)(*record)->Commit();
        if (!options.logFile.empty())
            (void)FlushLog(options.logFile);
        if (abandoned)
            abandoned(result, fault);
    });
    std::size_t nextEvent = 0, nextSheet = 0;
    bool callsListed = false;
    ProgressBar progress(lastFrame + 1);
    PngWriter pictures;
    for (std::int64_t n = 0; n <= lastFrame && status; ++n) {
        host::SetGuardFrame(n);
        FrameFacts facts;
        facts.number = n;
        facts.time = static_cast<double>(n) / scenario.rate;
        host.SetAircraft(ValuesAt(scenario.keyFrames, facts.time));
        facts.aircraft = host.host().aircraft;
        while (nextEvent < scenario.events.size() &&
               EventDue(scenario.events[nextEvent], facts.time)) {
            facts.events.push_back(EventText(scenario.events[nextEvent]));
            DeliverEvent(scenario.events[nextEvent++], host);
        }
        const bool picture = options.every > 0 && n % options.every == 0;
        const bool onSheet = nextSheet < sheetFrames.size() && sheetFrames[nextSheet] == n;
        const bool animated = options.animation != nullptr && n % options.animationStep == 0;
        // The first frame that a window of the plug-in's draws is listed call by call.
        const bool listed =
            !callsListed && !host.host().windows().empty() && !options.callsFile.empty();
        ProgramHost::FrameDrawn drawn;
        if (listed) {
            callsListed = true;
            ListedFrame frame = DrawListingCalls(host, picture || onSheet);
            drawn = std::move(frame.drawn);
            if (!host.host().faulted())
                keep(WriteWholeFile(options.callsFile, frame.listing, options.list));
        } else {
            drawn = host.DrawFrame(picture || onSheet);
        }
        // The frame that the plug-in faulted in is not had: the run ends before it.
        if (host.host().faulted()) {
            result.fault = *host.host().fault();
            break;
        }
        result.frames = n + 1;
        if (!drawn.windows.empty())
            result.drawHookTimes.Add(drawn.drawHookMicroseconds, drawn.ownMicroseconds);
        if (picture && status) {
            keep(pictures.Write(options.outFolder / PictureName(n), host.screen(), options.list));
            result.pictures += status ? 1 : 0;
        }
        // A frame that only the animation shows needs only its part of the screen.
        if (animated && !picture && !onSheet)
            host.PaintScreen(options.animation->RegionOf(host.screen(), host.host().windows()));
        if (animated && status)
            keep(options.animation->Add(host.screen(), host.host().windows(), facts.time));
        if (onSheet) {
            result.sheet.push_back(SheetFrame{Thumbnail(host.screen()), facts.time});
            ++nextSheet;
        }
        facts.drawn = std::move(drawn.windows);
        facts.drawHookMicroseconds = drawn.drawHookMicroseconds;
        facts.ownMicroseconds = drawn.ownMicroseconds;
        if (record)
            keep(writeRecord(FrameRecordLine(facts)));
        if (!options.logFile.empty() && status)
            keep(FlushLog(options.logFile, host.outputError()));
        progress.Update(n + 1);
        if (host::Interrupted()) {
            result.interrupted = true;
            break;
        }
    }
    progress.Finish();
    // Every frame wrote its line, so a record that got this far is open.
    if (record && status)
        keep((*record)->Commit());
    if (!status)
        return host::Failure{status.error()};
    return result;
}

} // namespace orbhost
