// A single file that orbhost writes at a path the user names, outside an output folder:
// replaced only when an earlier orbhost wrote it, which the file's first bytes tell.
#pragma once

#include "host/result.h"

#include <filesystem>
#include <string_view>

namespace orbhost {

// Whether the file may be written at path: nothing is there, or a plain file that starts
// with mark. Fails, naming the path, for a folder, a link, anything but a plain file, a file
// that cannot be read, and one that starts otherwise, as orbhost did not write it; what
// names the writer in that message ("orbhost compare").
host::Result<> MayWriteOwnFile(const std::filesystem::path& path, std::string_view mark,
                               std::string_view what);

} // namespace orbhost
