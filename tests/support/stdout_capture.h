// What a piece of code writes to standard output, for tests and benchmarks: the body runs
// with standard output sent to a scratch file, whose text comes back.
#pragma once

#include "host/stdout_redirect.h"

#include <string>

namespace host {

// Runs body with standard output sent to a scratch file and returns what was written.
template <typename Body> std::string CaptureStdout(Body body);

// The whole file, or empty when it cannot be read.
std::string ReadFile(const std::string& path);
// A file name in the working directory, unique to this process and call.
std::string ScratchPath(const char* stem);
void RemoveFile(const std::string& path);

template <typename Body> std::string CaptureStdout(Body body) {
    const std::string path = ScratchPath("stdout");
    {
        StdoutRedirect redirect(path);
        body();
    }
    std::string text = ReadFile(path);
    RemoveFile(path);
    return text;
}

} // namespace host
