// What the host learned from a plug-in at start-up, as a person reads it.
#pragma once

#include "host/host.h"

#include <string>

namespace orbhost {

// The interface version, the identification block and the hooks installed, a few lines
// each ending in a newline.
std::string DescribePlugin(const host::Host& host);

} // namespace orbhost
