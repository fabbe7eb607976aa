// The report as JSON: the plug-in, level, seed, verdict and counts, and a case for each
// check with its status, finding, notes, time and the command that repeats it.
#pragma once

#include "orbhost/check/check_report.h"

#include <string>

namespace orbhost {

std::string ReportJson(const CheckReport& report);

} // namespace orbhost
