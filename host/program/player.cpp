#include "host/program/player.h"

#include "host/program/call_listing.h"
#include "host/program/interpolation.h"
#include "host/program/path_text.h"
#include "host/program/png_writer.h"
#include "host/program/progress_bar.h"

#include <cmath>
#include <cstdio>
#include <fstream>

namespace orbhost {

namespace {

// Frame times are n / rate; a time written in the scenario may lie a rounding step off.
constexpr double TimeSlack = 1e-9;
constexpr std::int32_t ThumbnailWidth = 512;

void Deliver(const Event& event, ProgramHost& host) {
    switch (event.kind) {
    case EventKind::Key:
        host.host().PressKey(event.a);
        break;
    case EventKind::Mouse:
        if (!host.MouseInWindow(event.a, event.b))
            std::fprintf(stderr, "orbhost: no window is open for the mouse event of line %d\n",
                         event.line);
        break;
    case EventKind::Screen:
        host.SetScreen(event.a, event.b);
        break;
    case EventKind::StartHook:
        host.host().RunStartHook();
        break;
    }
}

// Draws the frame with the host's call log on and lists what the plug-in asked of it.
bool DrawListingCalls(ProgramHost& host, bool picture, const std::filesystem::path& file) {
    host::CallLog& log = host.host().log;
    log.Clear();
    log.SetRecording(true);
    host.DrawFrame(picture);
    log.SetRecording(false);
    std::ofstream out(file, std::ios::binary);
    out << ListCalls(log.calls());
    log.Clear();
    return static_cast<bool>(out);
}

} // namespace

std::int64_t LastFrameOf(const Scenario& scenario) {
    return static_cast<std::int64_t>(std::floor(scenario.end * scenario.rate + TimeSlack));
}

std::string PictureName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05lld.png", static_cast<long long>(frame));
    return name;
}

PlayResult Play(const Scenario& scenario, ProgramHost& host, const PlayOptions& options) {
    PlayResult result;
    const std::int64_t lastFrame = LastFrameOf(scenario);
    const std::vector<std::int64_t> sheetFrames = SheetFrameNumbers(lastFrame, options.sheetCount);
    std::size_t nextEvent = 0, nextSheet = 0;
    bool callsListed = false;
    ProgressBar progress(lastFrame + 1);
    for (std::int64_t n = 0; n <= lastFrame; ++n) {
        const double time = static_cast<double>(n) / scenario.rate;
        host.SetAircraft(ValuesAt(scenario.keyFrames, time));
        while (nextEvent < scenario.events.size() &&
               scenario.events[nextEvent].time <= time + TimeSlack)
            Deliver(scenario.events[nextEvent++], host);
        const bool picture = options.every > 0 && n % options.every == 0;
        const bool onSheet = nextSheet < sheetFrames.size() && sheetFrames[nextSheet] == n;
        // The first frame that a window of the plug-in's draws is listed call by call.
        const bool listed =
            !callsListed && !host.host().windows().empty() && !options.callsFile.empty();
        if (listed) {
            callsListed = true;
            if (!DrawListingCalls(host, picture || onSheet, options.callsFile)) {
                result.error = "cannot write " + PathText(options.callsFile);
                break;
            }
        } else {
            host.DrawFrame(picture || onSheet);
        }
        result.frames = n + 1;
        if (picture) {
            const std::filesystem::path file = options.outFolder / PictureName(n);
            if (!WritePng(file, host.screen())) {
                result.error = "cannot write " + PathText(file);
                break;
            }
            ++result.pictures;
        }
        if (onSheet) {
            result.sheet.push_back(SheetFrame{Thumbnail(host.screen(), ThumbnailWidth), time});
            ++nextSheet;
        }
        progress.Update(n + 1);
    }
    progress.Finish();
    return result;
}

} // namespace orbhost
