// Standard output, the plug-in's with the host's, sent where nobody reads it for as long as
// this lives: into a pipe that a thread of the host's empties. The null device would keep
// as little, but the Windows C runtime takes it for a terminal and writes each line of the
// plug-in's on its own, a system call a line; a pipe is no terminal, so the runtime fills a
// whole buffer before it writes, as it does into a file, and the pipe never fills a disk.
#pragma once

#include "host/stdout_redirect.h"

#include <cstdio>
#include <optional>
#include <thread>

namespace host {

class DiscardedStdout {
  public:
    // Where no pipe can be had, the output goes to the null device.
    DiscardedStdout();
    ~DiscardedStdout();
    DiscardedStdout(const DiscardedStdout&) = delete;
    DiscardedStdout& operator=(const DiscardedStdout&) = delete;

  private:
    // Standard output into a pipe with its thread; false, and nothing redirected, where the
    // system gives neither.
    bool IntoPipe();

    std::optional<StdoutRedirect> redirect_;
    std::FILE* drained_ = nullptr; // the pipe's end that the thread reads
    std::thread drain_;
};

} // namespace host
