// Ctrl-C during a run: the first asks the run to stop after the frame being drawn, so that
// what it wrote stays complete; a second ends the program at once, as it would have.
#pragma once

namespace orbhost {

// From now on, Ctrl-C (SIGINT, or the Windows console's Ctrl-C and Ctrl-Break) is caught.
void CatchInterrupt();

// Whether Ctrl-C came since CatchInterrupt.
bool Interrupted();

} // namespace orbhost
