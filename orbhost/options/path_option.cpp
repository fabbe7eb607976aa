/*
 * Adds an option that CLI11 reads as text and a callback turns into the caller's path, which must
 * outlive parsing.
 */
#include "orbhost/options/path_option.h"

#include "host/path_text.h"

namespace orbhost {

CLI::Option* AddPath(CLI::App& app, const std::string& name, std::filesystem::path& path,
                     const std::string& description) {
    return app.add_option_function<std::string>(
        name, [&path](const std::string& word) { path = host::PathFromText(word); }, description);
}

} // namespace orbhost
