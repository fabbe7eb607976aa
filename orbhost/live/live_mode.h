// orbhost --live: the host's screen in a window of the platform's, flown with the keys.
#pragma once

#include "orbhost/options/options.h"

namespace orbhost {

// Plays the options' scenario, or a standing start, in real time in a window and flies on
// after it until Esc or the window is closed; writes the recording and the screenshot the
// options ask for. Returns the program's exit status; errors are reported on stderr.
int RunLive(const Options& options);

} // namespace orbhost
