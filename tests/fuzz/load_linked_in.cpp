// The plug-in linked into the fuzzer, whose executable exports the plug-in's entry points:
// the host "loads" it by opening the running program. The program is never unloaded, so
// the plug-in's globals are put back before each input as they were when it started.
#include "loaded_plugin.h"

#include "shell/plugin_state.h"

#include <cstdio>

namespace orbfuzz {

bool LoadPlugin(host::Host& host) {
    // Taken on the first call, before any input has run.
    static const PluginState initial = CapturePluginState();
    RestorePluginState(initial);
    const host::Result<> loaded = host.Load("");
    if (loaded)
        return true;
    std::fprintf(stderr, "%s\n", loaded.error().c_str());
    return false;
}

} // namespace orbfuzz
