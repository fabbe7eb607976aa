// The one way orbhost reports what stopped it: a line on standard error, then its status.
#pragma once

#include "orbhost/messages/exit_status.h"

#include <string>

namespace orbhost {

// Prints "orbhost: WHAT" with control characters escaped; returns status.
int Fail(const std::string& what, int status = ExitRunFailed);

} // namespace orbhost
