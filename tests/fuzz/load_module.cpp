// The built module, loaded anew for each input: its globals start from their initial
// values every time.
#include "loaded_plugin.h"

#include <cstdio>

namespace orbfuzz {

bool LoadPlugin(host::Host& host) {
    if (host.Load(ORB_PLUGIN_FILE))
        return true;
    std::fprintf(stderr, "%s\n", host.error().c_str());
    return false;
}

} // namespace orbfuzz
