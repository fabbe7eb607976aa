// The host's record of one frame's service calls, as a person reads it: the getters, every
// text with its font, place and colour, and the hand-back.
#pragma once

#include "host/call_log.h"

#include <span>
#include <string>

namespace orbhost {

// One line per call, each ending in a newline. A text's font is named by the file name at
// the start of its record, so the plug-in must still be loaded.
std::string ListCalls(std::span<const host::ServiceCall> calls);

} // namespace orbhost
