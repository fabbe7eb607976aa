// The check command's command line, as read.
#pragma once

#include "host/crash_guard.h"
#include "orbhost/check/check_context.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

struct CheckOptions {
    std::string pluginWord; // the plug-in as the command line named it
    int level = DefaultLevel;
    std::uint64_t seed = 1;
    std::vector<std::string> only;
    std::vector<std::string> skip;
    std::filesystem::path json;
    std::filesystem::path junit;
    double frameBudget = DefaultFrameBudget; // microseconds
    double timeout = host::DefaultPluginTimeout;
    bool inProcess = false;
    // Where a child process writes its check's outcome: given only by the parent.
    std::filesystem::path result;
    std::filesystem::path fonts; // empty: the fonts beside orbhost
};

// A check's process is ended once it has run this many times the time limit of a call.
constexpr double ProcessTimeouts = 30.0;

} // namespace orbhost
