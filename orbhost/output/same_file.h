// Whether two paths name one file, whatever their spelling: for files that a flight is to
// write, which must not be each other nor what they are made from.
#pragma once

#include <filesystem>

namespace orbhost {

// Where both files are there, whether they are one file by identity, through links and hard
// links; where neither is, whether they are one name in one folder, their full paths
// normalized and the names compared as the system compares them; otherwise false.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace orbhost
