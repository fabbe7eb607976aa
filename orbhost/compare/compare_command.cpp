#include "orbhost/compare/compare_command.h"

#include "orbhost/compare/comparison.h"
#include "orbhost/messages/failure.h"
#include "orbhost/messages/message_text.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <new>

namespace orbhost {

namespace {

constexpr const char* Description =
    "orbhost compare: compares two PNG pictures, or the PNG pictures of two folders paired by\n"
    "name, by their decoded pixels. For each picture that differs it prints how many pixels\n"
    "differ and the rectangle around them; pictures of different sizes and a picture on one\n"
    "side only differ too.";

constexpr const char* Footer = "Exit status:\n"
                               "  0    every pixel of every picture is the same\n"
                               "  1    some pixels differ, or a picture is on one side only\n"
                               "  2    bad input: a missing file, not a PNG, a file against a\n"
                               "       folder, a diff folder that cannot be written or that holds\n"
                               "       a PNG file that compare did not write";

struct CompareOptions {
    std::filesystem::path expected;
    std::filesystem::path actual;
    std::filesystem::path diff;
};

// An empty --diff would mean no diff folder at all, whether written "--diff=" (which the
// parser takes for a missing value) or "--diff" and an empty word: refused as a run refuses
// its empty values.
bool DiffValueEmpty(const std::vector<std::string>& arguments) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--")
            return false;
        if (arguments[i] == "--diff=" ||
            (arguments[i] == "--diff" && i + 1 < arguments.size() && arguments[i + 1].empty()))
            return true;
    }
    return false;
}

void PrintUsage() {
    std::fputs("usage: orbhost compare EXPECTED ACTUAL [--diff DIR] (orbhost compare --help "
               "for more)\n",
               stderr);
}

int Run(const CompareOptions& options) {
    const host::Result<Comparison> comparison =
        Compare(options.expected, options.actual, options.diff);
    if (!comparison) {
        Warn(comparison.error());
        return CompareBadInput;
    }
    for (const std::string& error : comparison->errors)
        Warn(error);
    for (const std::string& line : comparison->lines)
        std::printf("%s\n", EscapedText(line).c_str());
    return comparison->status;
}

} // namespace

int RunCompareCommand(const std::vector<std::string>& arguments) {
    CompareOptions options;
    CLI::App app(Description, "orbhost compare");
    // An absolute path starts with a slash under Wine too; it is not an option.
    app.allow_windows_style_options(false);
    app.footer(Footer);
    app.add_option("EXPECTED", options.expected, "The picture or folder of pictures expected")
        ->type_name("PATH")
        ->required();
    app.add_option("ACTUAL", options.actual, "The picture or folder of pictures to check")
        ->type_name("PATH")
        ->required();
    app.add_option("--diff", options.diff,
                   "Write a diff picture of each differing pair into DIR, under the pair's "
                   "name: the expected picture dimmed, the differing pixels in magenta")
        ->type_name("DIR");
    if (DiffValueEmpty(arguments)) {
        Warn("--diff: the value is empty");
        PrintUsage();
        return CompareBadInput;
    }
    // CLI11 takes the arguments last one first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return CompareSame;
    } catch (const CLI::ParseError& error) {
        Warn(error.what());
        PrintUsage();
        return CompareBadInput;
    }
    try {
        return Run(options);
    } catch (const std::bad_alloc&) {
        Warn("out of memory");
    } catch (const std::exception& error) {
        Warn(error.what());
    }
    return CompareBadInput;
}

} // namespace orbhost
