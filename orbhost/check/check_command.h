// The check command: orbhost check PLUGIN [--level 1|2|3] [--seed N] [--only NAME...]
// [--skip NAME...] [--json FILE] [--junit FILE] [--frame-budget US] [--timeout S]
// [--in-process].
#pragma once

#include <string>
#include <vector>

namespace orbhost {

// The first word of orbhost's command line that starts the command; a scenario of that name
// is given with a folder before it, as ./check.
constexpr const char* CheckCommandWord = "check";

// Runs the command on the words after its word; returns the exit status: 0 when nothing
// failed, 1 when a check failed, crashed or timed out, 2 on bad input, 130 on Ctrl-C.
int RunCheckCommand(const std::vector<std::string>& words);

} // namespace orbhost
