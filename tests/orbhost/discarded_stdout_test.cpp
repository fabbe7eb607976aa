// Standard output discarded through a pipe: no terminal to the C runtime, so that it buffers
// whole; never full, however much is written; and standard output as it was afterwards.
#include "host/discarded_stdout.h"

#include "tests/support/stdout_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#if defined(_WIN32)
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

TEST(DiscardedStdout, TakesMuchWithoutATerminalAndPutsStdoutBack) {
    int terminal = -1;
    const std::string kept = host::CaptureStdout([&terminal] {
        std::printf("before\n");
        {
            const host::DiscardedStdout discarded;
            // The Windows runtime writes each line to a terminal on its own, and takes the
            // null device for one.
            terminal = isatty(fileno(stdout));
            // Far more than a pipe holds: a drain that stopped would leave this waiting.
            for (int line = 0; line < 100000; ++line)
                std::printf("line %d of the plug-in's diagnostics\n", line);
        }
        std::printf("after\n");
    });
    EXPECT_EQ(terminal, 0);
    EXPECT_EQ(kept, "before\nafter\n");
}
