// The functions known to be in Windows XP's system DLLs, "dll function" a line with the DLL's
// name in lower case and "#n" for one imported by ordinal: the list that the plug-in's own
// build checks its imports against, built into the program from xp_imports.txt.
#pragma once

#include <string_view>

namespace orbhost {

std::string_view XpImports();

} // namespace orbhost
