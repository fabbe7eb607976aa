// Comparing two pictures or two folders of them, with a diff picture of each differing
// pair when asked: what the compare command reports and its exit status.
#pragma once

#include "host/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

enum CompareStatus : int {
    CompareSame = 0,     // every pixel of every picture is the same
    CompareDiffers = 1,  // some picture differs, or is on one side only
    CompareBadInput = 2, // a path, a picture or the diff folder cannot be used
};

struct Comparison {
    int status = CompareSame;
    std::vector<std::string> lines;  // a line for each differing picture, then a summary
    std::vector<std::string> errors; // a line for each picture that could not be used
};

// Fails, with status CompareBadInput, when the two paths cannot be compared or the diff
// folder cannot be used; a picture that cannot be read is one of the comparison's errors,
// and the others are compared still. With a diff folder (not empty), a diff picture of each
// differing pair goes there under the pair's name. The folder follows an output folder's
// rules: the diff pictures that an earlier comparison wrote there and listed are removed
// first, and a PNG file there that no comparison wrote refuses the comparison, naming it.
host::Result<Comparison> Compare(const std::filesystem::path& expected,
                                 const std::filesystem::path& actual,
                                 const std::filesystem::path& diffFolder);

} // namespace orbhost
