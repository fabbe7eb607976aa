/*
 * Reads the command line from left to right into Options and stops at the first mistake with a
 * message. A word that does not begin with two dashes is the scenario, of which there may be one;
 * each option except --help takes the next word as its value. Options not given keep their
 * defaults.
 */
#include "host/program/options.h"

#include "host/program/path_text.h"

#include <charconv>

namespace orbhost {

const char* const Usage =
    "usage: orbhost [options] SCENARIO\n"
    "Plays a scenario to the plug-in and writes pictures of the screen.\n"
    "  --plugin FILE   the plug-in to load (default: ORB-1.0 beside orbhost)\n"
    "  --fonts DIR     the host's font folder (default: fonts beside orbhost)\n"
    "  --out DIR       where pictures and the plug-in's log go (default: out)\n"
    "  --every N       a picture of every Nth frame, 0 for none (default: one a second)\n"
    "  --sheet N       frames on the contact sheet, 0 for none (default: 20)\n"
    "  --columns N     columns of the contact sheet (default: 4)\n"
    "  --help          this text\n";

namespace {

// from_chars stops at the first character that does not fit, so the end is compared too: 12x is
// refused, as are an empty word and a number too large for an int. A minus sign is read, and -1
// then fails against lowest.
bool ReadCount(const std::string& word, int lowest, int& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value >= lowest;
}

} // namespace

OptionsRead ParseOptions(const std::vector<std::string>& arguments) {
    OptionsRead read;
    Options& options = read.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Reading goes on after --help, so a mistake later in the line is still reported.
        if (word == "--help") {
            options.help = true;
            continue;
        }
        // One dash does not make an option: -x is taken as the scenario's path.
        if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
            if (!options.scenario.empty())
                return {options,
                        "more than one scenario: " + PathText(options.scenario) + ", " + word};
            options.scenario = word;
            continue;
        }
        if (i + 1 == arguments.size())
            return {options, word + " needs a value"};
        // Taken whatever it looks like: after --out, the word --every names the folder.
        const std::string& value = arguments[++i];
        bool good = true;
        if (word == "--plugin")
            options.plugin = value;
        else if (word == "--fonts")
            options.fontFolder = value;
        else if (word == "--out")
            options.out = value;
        else if (word == "--every")
            good = ReadCount(value, 0, options.every);
        else if (word == "--sheet")
            good = ReadCount(value, 0, options.sheet);
        else if (word == "--columns")
            good = ReadCount(value, 1, options.columns);
        else
            return {options, "unknown option " + word};
        if (!good)
            return {options, word + " " + value + " is not a valid count"};
    }
    if (options.scenario.empty() && !options.help)
        return {options, "no scenario given"};
    return read;
}

} // namespace orbhost
