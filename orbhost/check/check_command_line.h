// Reading the check command's command line.
#pragma once

#include "orbhost/check/check_options.h"

#include <string>
#include <vector>

namespace orbhost {

struct CheckOptionsRead {
    CheckOptions options;
    bool run = false;   // false: print output and end with status
    std::string output; // the help
    std::string error;  // the one line of what is wrong
    int status = 0;
};

// The words after "check".
CheckOptionsRead ParseCheckOptions(const std::vector<std::string>& words);

} // namespace orbhost
