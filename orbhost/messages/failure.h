// The one way orbhost tells what stopped it or what it noticed: a line on standard error,
// and for what stops it, then its status.
#pragma once

#include "orbhost/messages/exit_status.h"

#include <string>

namespace orbhost {

// Prints "orbhost: WHAT" with control characters escaped.
void Warn(const std::string& what);

// Warns of what; returns status.
int Fail(const std::string& what, int status = ExitRunFailed);

} // namespace orbhost
