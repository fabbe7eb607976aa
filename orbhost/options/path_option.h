// An option whose value is a path, for orbhost's command lines.
#pragma once

#include <CLI/CLI.hpp>

#include <filesystem>
#include <string>

namespace orbhost {

// The word, in UTF-8, made a path as it is on this system: the narrow code page of a
// Windows program would lose what it cannot show.
CLI::Option* AddPath(CLI::App& app, const std::string& name, std::filesystem::path& path,
                     const std::string& description);

} // namespace orbhost
