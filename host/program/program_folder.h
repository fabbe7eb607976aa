// Where the running program's file is: the host looks there for the plug-in and its fonts.
#pragma once

#include <string>

namespace orbhost {

// The folder of the running executable, with a trailing separator; empty if unknown.
std::string ProgramFolder();

} // namespace orbhost
