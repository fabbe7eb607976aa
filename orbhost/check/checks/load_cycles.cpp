// Load and kill, many times in one process: each cycle loads the module, starts it, opens
// its display, draws a few frames and shuts it down as the host does (closing the windows it
// left open, then DLLKill, then unloading). The fonts it loads balance those it unloads, a
// data cell is taken only for a window being opened, the module is gone once unloaded, and
// the process's private memory and handles do not grow from cycle to cycle.
#include "orbhost/check/checks/checks.h"
#include "orbhost/check/plugin_session.h"

#include <cstdio>

namespace orbhost {

namespace {

constexpr int Frames = 3;
// The cycles after which the process's usage is taken as it is once everything the system
// sets up on the first loads is there.
constexpr int WarmUpCycles = 3;
// Growth over the cycles after the warm-up that is a leak rather than the heap's noise.
constexpr double LeakedBytesPerCycle = 16 * 1024;
constexpr double LeakedHandlesPerCycle = 0.5;

int CyclesAt(int level) {
    return level >= 3 ? 200 : 30;
}

struct Cycle {
    std::size_t fontsLoaded = 0, fontsUnloaded = 0;
    std::size_t cellsTaken = 0, windowsOpened = 0;
    std::size_t leftOpen = 0; // windows open when the host shut it down
};

std::string Kilobytes(double bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f KiB", bytes / 1024.0);
    return text;
}

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

CheckOutcome CheckLoadCycles(const CheckContext& context) {
    const int cycles = CyclesAt(context.level);
    Findings findings;
    std::optional<host::ProcessUsage> warm;
    std::size_t leftOpen = 0;
    SeededRandom random(context.seed);
    for (int cycle = 0; cycle < cycles; ++cycle) {
        Cycle counted;
        {
            host::Host host;
            if (host::Result<> loaded = host.Load(context.plugin); !loaded)
                return LoadFailure(loaded.error());
            OpenDisplay(host);
            FrameBench bench;
            for (int frame = 0; frame < Frames && !host.faulted(); ++frame) {
                host.aircraft = CalmAircraft(random);
                bench.DrawAll(host);
            }
            counted.leftOpen = host.windows().size();
            host.Shutdown();
            if (auto fault = FaultOutcome(host, "in cycle " + std::to_string(cycle + 1)))
                return *fault;
            counted.fontsLoaded = host.log.CountOf(host::SlotLoadFont);
            counted.fontsUnloaded = host.log.CountOf(host::SlotUnloadFont);
            counted.cellsTaken = host.log.CountOf(host::SlotAcquireDataCell);
            counted.windowsOpened = host.log.CountOf(host::SlotOpenWindow);
        }
        leftOpen = counted.leftOpen;
        if (counted.fontsLoaded != counted.fontsUnloaded) {
            findings.Fail("cycle " + std::to_string(cycle + 1) + " loaded " +
                          std::to_string(counted.fontsLoaded) + " fonts and unloaded " +
                          std::to_string(counted.fontsUnloaded));
            break;
        }
        if (counted.cellsTaken > counted.windowsOpened) {
            findings.Warn("cycle " + std::to_string(cycle + 1) + " took " +
                          std::to_string(counted.cellsTaken) + " data cells for " +
                          std::to_string(counted.windowsOpened) +
                          " windows: a cell taken outside a window's opening is never given "
                          "back");
            break;
        }
        if (host::ModuleIsLoaded(context.plugin)) {
            findings.Fail("the module is still loaded after the host unloaded it (cycle " +
                          std::to_string(cycle + 1) + ")");
            break;
        }
        if (cycle + 1 == WarmUpCycles)
            warm = host::UsageOfThisProcess();
    }
    if (leftOpen > 0)
        findings.Note(std::to_string(leftOpen) +
                      " window(s) left open at DLLKill each cycle, which the host closed");
    const std::optional<host::ProcessUsage> last = host::UsageOfThisProcess();
    std::string usage = "memory and handles not measured on this system";
    if (warm && last && !findings.failed()) {
        const double counted = cycles - WarmUpCycles;
        const double bytes =
            (static_cast<double>(last->privateBytes) - static_cast<double>(warm->privateBytes)) /
            counted;
        const double handles =
            (static_cast<double>(last->handles) - static_cast<double>(warm->handles)) / counted;
        usage = "private memory " + Kilobytes(static_cast<double>(warm->privateBytes)) + ", " +
                (bytes >= 0 ? "+" : "") + Kilobytes(bytes) + " a cycle; handles " +
                std::to_string(warm->handles) + ", " + (handles >= 0 ? "+" : "") + Figure(handles) +
                " a cycle";
        if (bytes > LeakedBytesPerCycle)
            findings.Warn("the private memory grew by " + Kilobytes(bytes) + " a cycle");
        if (handles > LeakedHandlesPerCycle)
            findings.Fail("the process's handles grew by " + Figure(handles) + " a cycle");
        findings.Note(usage);
    }
    if ((!warm || !last) && !findings.failed())
        findings.Note(usage);
    return findings.Outcome(std::to_string(cycles) +
                            " cycles: the fonts balance and the module goes each time");
}

} // namespace orbhost
