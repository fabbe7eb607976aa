/*
 * Switches standard output to a file and back; a negative saved descriptor means there is nothing
 * to restore.
 */
#include "host/stdout_redirect.h"

#include "host/platform/platform.h"

#include <cstdio>

namespace host {

StdoutRedirect::StdoutRedirect(const std::filesystem::path& path) {
    // Text still buffered belongs to the old output, so it must leave before the switch.
    std::fflush(stdout);
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr)
        return;
    savedDescriptor_ = RedirectStdout(file);
    std::fclose(file);
}

StdoutRedirect::~StdoutRedirect() {
    Restore();
}

void StdoutRedirect::Restore() {
    if (savedDescriptor_ < 0)
        return;
    std::fflush(stdout);
    RestoreStdout(savedDescriptor_);
    savedDescriptor_ = -1;
}

} // namespace host
