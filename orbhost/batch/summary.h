// The lines that end a batch run on standard error: what it made and where, or how far an
// interrupted run came and what of it is complete.
#pragma once

#include "orbhost/batch/player.h"
#include "orbhost/options/options.h"
#include "orbhost/scenario/scenario.h"

#include <cstdint>
#include <string>

namespace orbhost {

// "1 picture", "2 pictures": the noun with an s unless there is one.
std::string Counted(std::int64_t count, const std::string& noun);

struct RunWritten {
    std::string out; // the output folder, with its separator at the end
    std::int64_t pictures = 0;
    std::string sheet;           // the contact sheet's path; empty: none
    std::int64_t animation = -1; // the animation's frames; -1: none
    std::string animationPath;
    std::string report; // the report page's path; empty: none
};

// "3 pictures in out/, out/contact_sheet.png, out/report.html and 12 frames of an animation in
// out/animation.frames": each thing written once, with its place.
std::string WrittenText(const RunWritten& written);

// The line that ends a run that went through. animationFrames is 0 without an animation.
std::string SummaryText(const PlayResult& played, bool sheet, bool animation,
                        std::uint32_t animationFrames, bool report, double seconds,
                        const Options& options);

// how: "interrupted", or what else stopped the run short.
// frames: all that the run would have played.
void PrintInterrupted(const PlayResult& played, const Scenario& scenario, std::int64_t frames,
                      const Options& options, const char* how = "interrupted");

} // namespace orbhost
