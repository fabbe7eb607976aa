// Which pictures are compared with which: two files, or the PNG files of two folders paired
// by name.
#pragma once

#include "host/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

struct PicturePair {
    std::string name;               // the picture's file name, as lines and diff pictures use it
    std::filesystem::path expected; // empty: the picture is on the actual side only
    std::filesystem::path actual;   // empty: on the expected side only
};

struct Pairing {
    std::vector<PicturePair> pairs; // by name as the file system compares names
    bool folders = false;
};

// Whether a file name ends in ".png", in any case: the pictures that two folders pair, and
// the names that diff pictures have.
bool IsPngName(const std::string& name);

// Two files make one pair named as the actual file; two folders, a pair for each file
// name ending in ".png" (in any case) found in either, folders inside them left out, paired
// by name as the file system compares names and named as the actual file where there is
// one. Fails for a missing path, a folder that cannot be read, a folder that holds two
// names that the file system takes for one, or a file against a folder.
host::Result<Pairing> PairPictures(const std::filesystem::path& expected,
                                   const std::filesystem::path& actual);

} // namespace orbhost
