// orbhost --live: the host's screen in a window of the platform's, flown with the keys.
#pragma once

#include "host/program/scenario.h"

#include <filesystem>

namespace orbhost {

struct LiveOptions {
    std::filesystem::path plugin;
    std::filesystem::path fontFolder;
    std::filesystem::path record;     // where the flight is written as a scenario; empty none
    std::filesystem::path screenshot; // where the last screen is written as a PNG; empty none
};

// Plays the scenario in real time in a window and flies on after it until Esc or the
// window is closed. Returns the program's exit status; errors are reported on stderr.
int RunLive(const Scenario& scenario, const LiveOptions& options);

} // namespace orbhost
