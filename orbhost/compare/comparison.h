// Comparing two pictures or two folders of them, with a diff picture of each differing
// pair when asked: what the compare command reports and its exit status.
#pragma once

#include "host/result.h"
#include "orbhost/compare/picture.h"
#include "orbhost/compare/picture_difference.h"
#include "orbhost/compare/picture_pairing.h"

#include <filesystem>
#include <functional>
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

// What the comparison found of one pair, handed on as it goes, with the pictures it read:
// what the report page shows of it.
struct PairFinding {
    const PicturePair& pair;
    const Picture* expected = nullptr;      // null: on the other side only, or unreadable
    const Picture* actual = nullptr;        // null: on the other side only, or unreadable
    const Difference* difference = nullptr; // null unless both pictures were read
    std::string line; // the comparison's line of the pair; empty where it has none
};
using PairWatcher = std::function<void(const PairFinding&)>;

// Fails, with status CompareBadInput, when the two paths cannot be compared or the diff
// folder cannot be used; a picture that cannot be read is one of the comparison's errors,
// and the others are compared still. With a diff folder (not empty), a diff picture of each
// differing pair goes there under the pair's name. The folder follows an output folder's
// rules: the diff pictures that an earlier comparison wrote there and listed are removed
// first, and a PNG file there that no comparison wrote refuses the comparison, naming it.
// With a watcher, it is handed each pair once compared, in the order of the pairing.
host::Result<Comparison> Compare(const std::filesystem::path& expected,
                                 const std::filesystem::path& actual,
                                 const std::filesystem::path& diffFolder,
                                 const PairWatcher& watcher = {});

} // namespace orbhost
