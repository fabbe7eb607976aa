#include "orbhost/batch/summary.h"

#include "host/path_text.h"
#include "orbhost/output/output_folder.h"

#include <cstdio>

namespace orbhost {

namespace {

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

std::string DrawHookSummary(const DrawHookTimes& times) {
    if (times.count() == 0)
        return "";
    char text[96];
    std::snprintf(text, sizeof text, "; DrawHook median %.1f us, worst %.1f us", times.Median(),
                  times.worst());
    return text;
}

void PrintSummary(const PlayResult& played, bool sheet, bool animation,
                  std::uint32_t animationFrames, double seconds, const Options& options) {
    const std::string out = host::PathText(options.out / "");
    std::string pictures = std::to_string(played.pictures) + " pictures";
    if (sheet)
        pictures += (animation ? ", " : " and ") + out + SheetFile;
    if (animation)
        pictures += " and " + std::to_string(animationFrames) + " frames of an animation in " +
                    out + AnimationFile;
    std::fprintf(stderr,
                 "orbhost: %lld frames drawn in %.1f s; %s in %s; the plug-in's output in %s%s, "
                 "the frames in %s%s%s\n",
                 static_cast<long long>(played.frames), seconds, pictures.c_str(), out.c_str(),
                 out.c_str(), LogFile, out.c_str(), FramesFile,
                 DrawHookSummary(played.drawHookTimes).c_str());
}

void PrintInterrupted(const PlayResult& played, const Scenario& scenario, const Options& options) {
    const char* unmade =
        options.animation > 0 ? "no contact sheet and no animation" : "no contact sheet";
    const std::string out = host::PathText(options.out / "");
    const std::int64_t frames = LastFrameOf(scenario) + 1;
    std::fprintf(stderr,
                 "orbhost: interrupted after %lld of %lld frames (%s of %s); %d pictures in %s, "
                 "the plug-in's output in %s%s and the frames in %s%s are complete; %s\n",
                 static_cast<long long>(played.frames), static_cast<long long>(frames),
                 Seconds(static_cast<double>(played.frames - 1) / scenario.rate).c_str(),
                 Seconds(static_cast<double>(frames - 1) / scenario.rate).c_str(), played.pictures,
                 out.c_str(), out.c_str(), LogFile, out.c_str(), FramesFile, unmade);
}

} // namespace orbhost
