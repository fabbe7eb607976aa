// The clipper's diagnostic lines go to standard output; the fuzz targets discard them.
#pragma once

#include "host/stdout_redirect.h"

namespace orbfuzz {

// Sends standard output to the null device for the rest of the process.
inline void DiscardStdout() {
#if defined(_WIN32)
    static host::StdoutRedirect redirect("NUL");
#else
    static host::StdoutRedirect redirect("/dev/null");
#endif
}

} // namespace orbfuzz
