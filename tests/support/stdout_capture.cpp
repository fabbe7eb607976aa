/*
 * Names, reads back and removes the scratch files through which CaptureStdout passes a body's
 * output.
 */
#include "tests/support/stdout_capture.h"

#include "host/platform/platform.h"
#include "host/whole_file.h"

#include <atomic>
#include <cstdio>
#include <limits>

namespace host {

std::string ReadFile(const std::string& path) {
    Result<std::string> read = ReadWholeFile(path, "", std::numeric_limits<std::size_t>::max() - 1);
    return read ? std::move(*read) : std::string();
}

std::string ScratchPath(const char* stem) {
    // Atomic, so that threads calling at once get different numbers; the process id keeps test
    // processes running side by side apart.
    static std::atomic<int> counter{0};
    return std::string(stem) + "-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++) +
           ".txt";
}

void RemoveFile(const std::string& path) {
    std::remove(path.c_str());
}

} // namespace host
