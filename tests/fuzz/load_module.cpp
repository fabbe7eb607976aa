// The built module, loaded anew for each input: its globals start from their initial
// values every time.
#include "loaded_plugin.h"

#include <cstdio>

namespace orbfuzz {

bool LoadPlugin(host::Host& host) {
    const host::Result<> loaded = host.Load(ORB_PLUGIN_FILE);
    if (loaded)
        return true;
    std::fprintf(stderr, "%s\n", loaded.error().c_str());
    return false;
}

} // namespace orbfuzz
