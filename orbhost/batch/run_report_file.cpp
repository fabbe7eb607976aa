/*
 * Gathers the values of the report page from three sources: what the run hands over, the scenario
 * with its plan, and the text files already in the output folder. The listing and the log are read
 * back from disk, so both must be written, and the log flushed, before the page's values are put
 * together.
 */
#include "orbhost/batch/run_report_file.h"

#include "host/path_text.h"
#include "host/platform/platform.h"
#include "orbhost/batch/sinks/sinks.h"
#include "orbhost/output/output_folder.h"
#include "orbhost/scenario/scenario_text.h"

#include <cstdio>
#include <memory>

namespace orbhost {

namespace {

// Enough of the call listing for a frame of any display, and of the log for its start: the
// page is for reading, and a plug-in that prints without end must not make it huge.
constexpr std::size_t CallLines = 2000;
constexpr std::size_t CallBytes = 256 * 1024;
constexpr std::size_t LogLines = 60;
constexpr std::size_t LogBytes = 16 * 1024;

// The GIF that orb_gif_maker makes from the animation, as the page suggests it.
constexpr const char* GifFile = "animation.gif";

} // namespace

std::vector<std::string> HeadOfFile(const std::filesystem::path& path, std::size_t lines,
                                    std::size_t bytes) {
    std::vector<std::string> head;
    host::Result<std::FILE*> opened = host::OpenFileToRead(path);
    if (!opened)
        return head;
    // Closes the file on every way out from here.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(*opened, std::fclose);
    // The whole bound is allocated before reading, then shrunk to what the file gave.
    std::string text(bytes, '\0');
    text.resize(std::fread(text.data(), 1, bytes, file.get()));
    // A full buffer alone doesn't prove a cut: a file of exactly the bound's size ends here too,
    // so one more byte is tried.
    const bool cut = text.size() == bytes && std::fgetc(file.get()) != EOF;
    std::size_t start = 0;
    while (start < text.size() && head.size() < lines) {
        const std::size_t end = text.find('\n', start);
        // Text after the last newline is a line of its own, marked if the bound cut it. Text
        // ending in a newline adds no empty line: "a\nb\n" gives "a" and "b". Stopping at the
        // count of lines leaves no mark.
        if (end == std::string::npos) {
            head.push_back(text.substr(start) + (cut ? "…" : ""));
            break;
        }
        head.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return head;
}

// Takes run by value so that its frames and summary can be moved out rather than copied; its sheet
// and animation fields are still read afterwards.
RunReport ReportOf(ReportedRun run, const Scenario& scenario, const RunPlan& plan,
                   const Options& options) {
    RunReport report;
    report.title = host::PathText(options.scenario.filename());
    report.summary = {std::move(run.summary)};
    report.rate = scenario.rate;
    report.frames = std::move(run.frames);
    // The check keeps the remainder from dividing by 0 when no pictures were asked for. With 30,
    // frames 0, 30 and 60 get a name and the others keep their picture field as it was.
    if (plan.every > 0)
        for (ReportFrame& frame : report.frames)
            if (frame.frame % plan.every == 0)
                frame.picture = PictureName(frame.frame);
    for (const KeyFrame& key : scenario.keyFrames)
        report.keyFrames.push_back({key.time, KeyFrameText(key.values)});
    for (const Event& event : scenario.events)
        report.events.push_back({event.time, EventText(event)});
    // The scenario's own screen, even where an event changes it later.
    report.pictureWidth = scenario.screenWidth;
    report.pictureHeight = scenario.screenHeight;
    if (run.sheet.width > 0) {
        report.sheetFile = SheetFile;
        report.sheetWidth = static_cast<int>(run.sheet.width);
        report.sheetHeight = static_cast<int>(run.sheet.height);
    }
    if (run.animation)
        report.animationFile = AnimationFile;
    report.gifFile = GifFile;
    report.firstFrameCalls = HeadOfFile(options.out / CallsFile, CallLines, CallBytes);
    report.logHead = HeadOfFile(options.out / LogFile, LogLines, LogBytes);
    return report;
}

} // namespace orbhost
