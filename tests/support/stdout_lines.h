// What a piece of code wrote to standard output, as a list of lines.
#pragma once

#include "tests/support/stdout_capture.h"

#include <sstream>
#include <string>
#include <vector>

namespace orbtest {

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs body and returns the lines it printed.
template <typename Body> std::vector<std::string> StdoutLines(Body body) {
    return SplitLines(host::CaptureStdout(body));
}

} // namespace orbtest
