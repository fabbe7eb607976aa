// The command line of orbhost: every option in one struct, declared in one function.
#pragma once

#include "host/crash_guard.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace orbhost {

struct Options {
    std::filesystem::path scenario;
    std::filesystem::path plugin;     // empty: the plug-in beside the program
    std::filesystem::path fontFolder; // empty: the folder "fonts" beside the program
    std::filesystem::path out = "out";
    int every = -1; // a picture of every Nth frame; 0 none; -1: one a second of the scenario
    int sheet = 20; // frames on the contact sheet; 0 none
    int columns = 4;
    int animation = 0;                // frames a second of the animation; 0 none
    bool report = true;               // the run's page, report.html
    bool live = false;                // fly in a window; the scenario is optional
    std::filesystem::path record;     // live: where the flight is written as a scenario
    std::filesystem::path screenshot; // live: where the last screen is written as a PNG
    std::filesystem::path trace;      // the trace of the frames below, in the trace-event format
    std::int64_t traceFirst = 0;      // the frames traced, both counted
    std::int64_t traceLast = 59;
    std::string traceFrames;                           // as given: FIRST:LAST
    double pluginTimeout = host::DefaultPluginTimeout; // seconds a call into the plug-in may take
};

// The most frames a trace may hold, so that the room made for it, about 18 kB a frame, stays
// under 200 megabytes.
constexpr std::int64_t LargestTraceFrames = 10000;

// Declares each option on app, bound to its field of options.
void DeclareOptions(CLI::App& app, Options& options);

struct OptionsRead {
    Options options;
    bool run = false;   // false: exit at once with status, after showing text
    int status = 0;     // an ExitStatus
    std::string output; // the help or the version, for standard output
    std::string error;  // what is wrong with the command line, for standard error
};

// Reads the arguments after the program's name.
OptionsRead ParseOptions(const std::vector<std::string>& arguments);

// The plug-in and the font folder the options name, or those beside the program.
std::filesystem::path PluginOf(const Options& options);
std::filesystem::path FontFolderOf(const Options& options);

} // namespace orbhost
