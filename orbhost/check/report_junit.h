// The report as JUnit XML, as CI systems read it: one test suite, a test case for each
// check; a failed check a <failure>, one that crashed or timed out an <error>, a skipped one
// <skipped>; notes and warnings in the case's <system-out>.
#pragma once

#include "orbhost/check/check_report.h"

#include <string>

namespace orbhost {

std::string ReportJunit(const CheckReport& report);

} // namespace orbhost
