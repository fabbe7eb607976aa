// The built plug-in loaded into a fresh emulated host, started as a host starts it. Each
// instance loads the module anew, so the plug-in's globals start from their initial values;
// only one may exist at a time, since a second load would share the first one's module.
#pragma once

#include "host/host.h"
#include "tests/support/guarded_frame.h"

#include <gtest/gtest.h>

namespace orbtest {

inline const char* PluginFile() {
    return ORB_PLUGIN_FILE;
}

struct LoadedPlugin {
    host::Host host;

    // Loads the module; with start, also runs the host's start-up order.
    explicit LoadedPlugin(bool start = true) {
        const host::Result<> loaded = host.Load(PluginFile());
        EXPECT_TRUE(loaded) << loaded.error();
        if (loaded && start)
            host.Start();
    }

    // Opens the display with W and returns its window.
    host::Window& OpenDisplay() {
        host.PressKey(87);
        EXPECT_EQ(host.windows().size(), 1u);
        return const_cast<host::Window&>(host.windows().back());
    }
};

} // namespace orbtest
