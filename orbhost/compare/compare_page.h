// The compare command's report page, piece by piece as the comparison goes: every pair,
// same, differing (expected, actual and the difference side by side at the pictures' own
// size, and a toggle that flips the expected picture to the actual one in its place), on
// one side only, or unreadable. The pictures are in the page as data: addresses, so that it
// opens wherever it is kept, without the folders it compared.
#pragma once

#include "orbhost/compare/comparison.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

// The page's first line, by which compare knows the page as its own.
constexpr const char* ComparePageMark = "the report of orbhost compare";

std::string ComparePageStart(const std::filesystem::path& expected,
                             const std::filesystem::path& actual);

// The section of one pair; the pictures' files as they are on disk. A picture that cannot be
// read again, or a difference too large to draw, is said so in the section.
std::string ComparePageSection(const PairFinding& finding);

// The summary, shown at the page's top, and the page's end.
std::string ComparePageEnd(const std::vector<std::string>& summary);

} // namespace orbhost
