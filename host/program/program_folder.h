// Where the running program's file is: the host looks there for the plug-in and its fonts.
#pragma once

#include <filesystem>

namespace orbhost {

// The folder of the running executable; empty if unknown.
std::filesystem::path ProgramFolder();

} // namespace orbhost
