// orbhost: the emulated host as a program. Reads the command line and hands it to the
// batch run, which writes pictures of the screen, to the live window, or to the compare or
// the check command.
#include "host/crash_guard.h"
#include "host/platform/platform.h"
#include "orbhost/batch/run.h"
#include "orbhost/check/check_command.h"
#include "orbhost/compare/compare_command.h"
#include "orbhost/live/live_mode.h"
#include "orbhost/messages/failure.h"
#include "orbhost/options/options.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

using namespace orbhost;

int main(int argc, char** argv) {
    const std::vector<std::string> words = host::CommandLine(argc, argv);
    if (!words.empty() && words.front() == CompareCommandWord)
        return RunCompareCommand(std::vector<std::string>(words.begin() + 1, words.end()));
    if (!words.empty() && words.front() == CheckCommandWord)
        return RunCheckCommand(std::vector<std::string>(words.begin() + 1, words.end()));
    const OptionsRead read = ParseOptions(words);
    if (!read.run) {
        std::fputs(read.output.c_str(), stdout);
        if (!read.error.empty()) {
            Warn(read.error);
            std::fputs("usage: orbhost [OPTIONS] SCENARIO (orbhost --help for more)\n", stderr);
        }
        return read.status;
    }
    // Before any plug-in is loaded: from here on a crash or a hang in it is the run's finding.
    host::InstallCrashGuard(read.options.pluginTimeout, ExitPluginFault, ExitInterrupted);
    try {
        return read.options.live ? RunLive(read.options) : RunBatch(read.options);
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
