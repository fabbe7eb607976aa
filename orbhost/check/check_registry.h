// The checks by name, with their levels and how each is run.
#pragma once

#include "orbhost/check/check_context.h"
#include "orbhost/check/check_outcome.h"

#include <span>
#include <string_view>

namespace orbhost {

using CheckFunction = CheckOutcome (*)(const CheckContext& context);

struct CheckInfo {
    const char* name;
    int level; // the lowest level it runs at
    CheckFunction run;
    // Whether it runs the plug-in, and so runs in a child process of its own; a check that
    // only reads the file runs in the command's process.
    bool runsPlugin;
    // Fresh processes it runs in, whose fingerprints must be the same.
    int processes;
    // Why the native build cannot run it; null where it can.
    const char* nativeSkip;
    // What it checks, in a line.
    const char* what;
};

// Every check, in the order they run.
std::span<const CheckInfo> Checks();
const CheckInfo* FindCheck(std::string_view name);

} // namespace orbhost
