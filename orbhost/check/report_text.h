// The command's output: a line for each check as it ends, and a last line with the verdict.
#pragma once

#include "orbhost/check/check_report.h"

#include <string>

namespace orbhost {

// "fail      service-calls: DrawHook called slot 300, ... (seed 1; again: orbhost check ...)"
std::string CheckLine(const CheckRecord& record, std::uint64_t seed);
// "check failed at level 2, seed 1: 4 pass, 1 warn, 1 fail, 0 crashed, 0 timed out, 0 skipped"
std::string VerdictLine(const CheckReport& report);

} // namespace orbhost
