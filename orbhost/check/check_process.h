// A check run in a process of its own: orbhost started again as
// "orbhost check PLUGIN --in-process --only NAME --seed N ... --result FILE", which runs the
// check under the crash guard and writes its outcome into FILE; the parent ends it once it
// has run too long, and reads the file.
#pragma once

#include "orbhost/check/check_options.h"
#include "orbhost/check/check_outcome.h"
#include "orbhost/check/check_registry.h"

#include <string>
#include <vector>

namespace orbhost {

// The words after the program's name that run the check again in one process.
std::vector<std::string> InProcessWords(const CheckInfo& check, const CheckOptions& options);

// What the child found; interrupted is set when Ctrl-C ended it.
CheckOutcome RunInChild(const CheckInfo& check, const CheckOptions& options, bool& interrupted);

} // namespace orbhost
