// The check of an option's value that is a decimal number within a range, for orbhost's
// command lines.
#pragma once

#include <CLI/CLI.hpp>

namespace orbhost {

// A number from lowest to highest; the message names what it counts: "'0' is not a number
// of seconds from 0.1 to 3600".
CLI::Validator NumberBetween(double lowest, double highest, const char* what);

} // namespace orbhost
