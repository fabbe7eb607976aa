// The command line of orbhost.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

struct Options {
    std::filesystem::path scenario;
    std::filesystem::path plugin;     // empty: the plug-in beside the program
    std::filesystem::path fontFolder; // empty: the folder "fonts" beside the program
    std::filesystem::path out = "out";
    int every = -1; // a picture of every Nth frame; 0 none; -1: one a second of the scenario
    int sheet = 20; // frames on the contact sheet; 0 none
    int columns = 4;
    bool help = false;
};

struct OptionsRead {
    Options options;
    std::string error; // empty when the command line is good
};

OptionsRead ParseOptions(const std::vector<std::string>& arguments);

extern const char* const Usage;

} // namespace orbhost
