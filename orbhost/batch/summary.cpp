/*
 * Puts the end of a batch run into one line of text. SummaryText collects what was made in a
 * RunWritten, where an empty path or a count of -1 stands for nothing made, and WrittenText turns
 * that into a list. SummaryText hands its line back to the caller, while PrintInterrupted passes
 * its own straight to Warn.
 */
#include "orbhost/batch/summary.h"

#include "host/path_text.h"
#include "orbhost/messages/draw_hook_summary.h"
#include "orbhost/messages/failure.h"
#include "orbhost/messages/formatted.h"
#include "orbhost/output/output_folder.h"

#include <cstdio>
#include <vector>

namespace orbhost {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

std::string Counted(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// The pictures are named even when there are none, so parts is never empty and front() holds. With
// three parts the second is joined by ", " and the third, where i + 1 is 3, by " and ".
std::string WrittenText(const RunWritten& written) {
    std::vector<std::string> parts{Counted(written.pictures, "picture") + " in " + written.out};
    if (!written.sheet.empty())
        parts.push_back(written.sheet);
    if (!written.report.empty())
        parts.push_back(written.report);
    // The test is for -1 and not for 0: an animation of 0 frames is still listed.
    if (written.animation >= 0)
        parts.push_back(Counted(written.animation, "frame") + " of an animation in " +
                        written.animationPath);
    std::string text = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

std::string SummaryText(const PlayResult& played, bool sheet, bool animation,
                        std::uint32_t animationFrames, bool report, double seconds,
                        const Options& options) {
    // Appending an empty name leaves a separator at the end, so the file names can be added to out
    // as plain text.
    const std::string out = host::PathText(options.out / "");
    RunWritten written{out, played.pictures, "", -1, "", ""};
    if (sheet)
        written.sheet = out + SheetFile;
    if (animation) {
        written.animation = animationFrames;
        written.animationPath = out + AnimationFile;
    }
    if (report)
        written.report = out + ReportFile;
    return Formatted("%s drawn in %.1f s; %s; the plug-in's output in %s%s, the frames in %s%s%s",
                     Counted(played.frames, "frame").c_str(), seconds, WrittenText(written).c_str(),
                     out.c_str(), LogFile, out.c_str(), FramesFile,
                     DrawHookSummary(played.drawHookTimes).c_str());
}

void PrintInterrupted(const PlayResult& played, const Scenario& scenario, std::int64_t frames,
                      const Options& options, const char* how) {
    const char* unmade =
        options.animation > 0 ? "no contact sheet and no animation" : "no contact sheet";
    // The times are those of the last frame played and the last one planned, counted from frame 0:
    // at a rate of 60, 61 frames end at 60 / 60 = "1.00 s".
    const std::string out = host::PathText(options.out / "");
    Warn(Formatted("%s after %lld of %lld frames (%s of %s); %s in %s, "
                   "the plug-in's output in %s%s and the frames in %s%s are complete; %s",
                   how, static_cast<long long>(played.frames), static_cast<long long>(frames),
                   Seconds(static_cast<double>(played.frames - 1) / scenario.rate).c_str(),
                   Seconds(static_cast<double>(frames - 1) / scenario.rate).c_str(),
                   Counted(played.pictures, "picture").c_str(), out.c_str(), out.c_str(), LogFile,
                   out.c_str(), FramesFile, unmade));
}

} // namespace orbhost
