// What every check is given: the plug-in, the seed of its random inputs, the level, and the
// limits the command line set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orbhost {

// The levels: 1 the file and the interface's records, 2 (the default) adding what runs the
// plug-in, 3 pedantic, with long seeded runs.
constexpr int LowestLevel = 1;
constexpr int DefaultLevel = 2;
constexpr int HighestLevel = 3;

// A tenth of a 60 Hz frame, and a whole one, in microseconds.
constexpr double DefaultFrameBudget = 1e6 / 60.0 / 10.0;
constexpr double WholeFrame = 1e6 / 60.0;

struct CheckContext {
    std::string plugin; // the module's whole path, in UTF-8, as the host loads it
    std::uint64_t seed = 1;
    int level = DefaultLevel;
    double frameBudget = DefaultFrameBudget; // microseconds
    std::filesystem::path fontFolder;        // the host's fonts, for timing frames as a run draws
};

} // namespace orbhost
