/*
 * Makes a CLI11 check that accepts a word by returning an empty string and refuses it by returning
 * the message. The check keeps the pointer what, whose text must outlive it.
 */
#include "orbhost/options/number_option.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace orbhost {

CLI::Validator NumberBetween(double lowest, double highest, const char* what) {
    const auto check = [lowest, highest, what](std::string& word) -> std::string {
        double value = 0.0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used, so "5x" is refused; NaN fails the comparisons, and both
        // bounds are allowed.
        if (error == std::errc() && end == word.data() + word.size() && value >= lowest &&
            value <= highest)
            return "";
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", lowest, highest);
        return "'" + word + "' is not a number of " + what + " from " + range;
    };
    return CLI::Validator(check, "");
}

} // namespace orbhost
