// How orbhost ends, as its exit status tells it.
#pragma once

namespace orbhost {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitRunFailed = 1,     // the plug-in, a font or a file to write let the run down
    ExitBadInput = 2,      // the command line or the scenario cannot be used
    ExitPluginFault = 3,   // the plug-in crashed, did not return or did what it must not
    ExitInterrupted = 130, // Ctrl-C: stopped after the frame being drawn
};

} // namespace orbhost
