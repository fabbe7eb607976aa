// The run's report page, report.html in the output folder: written once the run went
// through, from the frames that its output gathered and what the run wrote beside them.
#pragma once

#include "orbhost/batch/run_plan.h"
#include "orbhost/options/options.h"
#include "orbhost/report/run_report.h"
#include "orbhost/scenario/scenario.h"
#include "orbhost/screen/image.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

// What the run made, beside the frames, that the page shows.
struct ReportedRun {
    std::vector<ReportFrame> frames;
    std::string summary;    // the line that ends the run
    PictureSize sheet;      // the contact sheet's; 0 by 0: none
    bool animation = false; // the animation's frame file was written
};

// The page's values: the frames' pictures named, the scenario's key frames and events
// marked, and the heads of the call listing and the plug-in's log read from the folder.
RunReport ReportOf(ReportedRun run, const Scenario& scenario, const RunPlan& plan,
                   const Options& options);

// The first lines of a text file, at most lines of them and bytes in all; none where it
// cannot be read. A line cut off at the bound ends with "…".
std::vector<std::string> HeadOfFile(const std::filesystem::path& path, std::size_t lines,
                                    std::size_t bytes);

} // namespace orbhost
