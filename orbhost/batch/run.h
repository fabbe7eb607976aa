// A batch run: the scenario played to the plug-in frame after frame, with pictures, the
// contact sheet, the animation's frames, the record of every frame and the plug-in's
// output written into the output folder.
#pragma once

#include "orbhost/options/options.h"

namespace orbhost {

// The program's exit status; what went wrong is reported on standard error.
int RunBatch(const Options& options);

} // namespace orbhost
