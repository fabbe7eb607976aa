/*
 * Holds the fixed table of checks and looks them up by name. The command line validates --only and
 * --skip names against it, and a child process finds its one check through it. The table's order
 * is the order in which Checks hands them out. An entry carries the check's name, starting level
 * and function along with its texts; "file" is the one entry that gives a reason for being
 * skipped.
 */
#include "orbhost/check/check_registry.h"

#include "orbhost/check/checks/checks.h"

namespace orbhost {

namespace {

// The static check of the file comes first: it reads the file, runs no plug-in and needs no
// child, and the native build skips it, its module being no PE file.
constexpr CheckInfo Registry[] = {
    {"file", 1, &CheckTheFile, false, 1,
     "the native build's module is no PE file; the file check reads Windows DLLs",
     "a PE32 DLL for i386 with the five plain exports, importing only Windows's own DLLs"},
    {"registration", 1, &CheckRegistration, true, 1, nullptr,
     "the exports' answers, the identification block and the hook table DLLInit fills"},
    {"calling-convention", 1, &CheckCallingConvention, true, 1, nullptr,
     "every call gives back the registers a callee keeps, the stack pointer, the direction "
     "flag and the FPU's modes and stack as it found them"},
    {"service-calls", 2, &CheckServiceCalls, true, 1, nullptr,
     "the services called in DLLInitPrivate, DLLInit, the hooks and DLLKill, and after it"},
    {"determinism", 2, &CheckDeterminism, true, 2, nullptr,
     "the same pixels in two fresh processes, after a fresh load and on a frame of garbage"},
    {"load-cycles", 2, &CheckLoadCycles, true, 1, nullptr,
     "loads and kills in one process: fonts balance, the module goes, memory and handles "
     "do not grow"},
    {"cost", 2, &CheckCost, true, 1, nullptr,
     "the time of DLLInit and of the plug-in's own part of a frame"},
    {"hostile-values", 2, &CheckHostileValues, true, 1, nullptr,
     "values no flight hands out, HostReady flipping, every key, clicks anywhere"},
    {"frame-safety", 2, &CheckFrameSafety, true, 1, nullptr,
     "no touch outside the frame's pixels, laid against a no-access page at either end, nor "
     "of the FrameBuffer record or the service table"},
};

} // namespace

// The table is constant and lives as long as the program, so the span, and the pointers FindCheck
// returns, may be kept.
std::span<const CheckInfo> Checks() {
    return Registry;
}

// Compares the characters exactly, so "Cost" does not find "cost". An unknown name gives nullptr,
// which callers must rule out before using the result, as KnownCheck does for names from the
// command line.
const CheckInfo* FindCheck(std::string_view name) {
    for (const CheckInfo& check : Registry)
        if (name == check.name)
            return &check;
    return nullptr;
}

} // namespace orbhost
