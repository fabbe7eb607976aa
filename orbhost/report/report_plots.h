// The report's plots of a run: the flight's values over time, and DrawHook's time per frame.
#pragma once

#include "orbhost/report/run_report.h"
#include "orbhost/report/svg_plot.h"

#include <vector>

namespace orbhost {

// The colours of the lines, as the page's legend and the browser test know them.
constexpr const char* FlightColour = "#1f5fbf";
constexpr const char* DrawHookColour = "#1f5fbf";
constexpr const char* OwnColour = "#d9730d";
constexpr const char* ServicesColour = "#2e8b57";
constexpr const char* BudgetColour = "#c0392b";
constexpr const char* MedianColour = "#777777";

// Pitch, roll, heading, airspeed, height and vertical speed, a plot each, with the key
// frames and events marked.
std::vector<Plot> FlightPlots(const RunReport& run);

// DrawHook's whole time, its own part and the services' part per frame, with the frame budget
// at the run's rate and the median of the whole as levels and the worst frame ringed. A
// budget far above the worst frame is drawn at the plot's top, saying so, so that the frames'
// times are not squeezed flat at its bottom.
Plot DrawHookPlot(const RunReport& run);

} // namespace orbhost
