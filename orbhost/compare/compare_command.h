// The compare command: orbhost compare EXPECTED ACTUAL [--diff DIR] [--report FILE].
#pragma once

#include <string>
#include <vector>

namespace orbhost {

// The first word of orbhost's command line that starts the command; a scenario of that name
// is given with a folder before it, as ./compare.
constexpr const char* CompareCommandWord = "compare";

// Runs the command on the arguments after its word; prints what it found and returns the
// exit status: 0 when every pixel is the same, 1 when some differ, 2 on bad input.
int RunCompareCommand(const std::vector<std::string>& arguments);

} // namespace orbhost
