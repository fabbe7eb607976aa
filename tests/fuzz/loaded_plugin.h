// How a fuzz target gets the plug-in into the emulated host, freshly initialised for
// each input. The corpus tests load the built module; the fuzzer links the plug-in into
// itself, so that libFuzzer sees the plug-in's coverage.
#pragma once

#include "host/host.h"

namespace orbfuzz {

// Loads the plug-in into host with its globals as at load time; false on failure.
bool LoadPlugin(host::Host& host);

} // namespace orbfuzz
