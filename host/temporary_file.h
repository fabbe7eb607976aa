// A temporary file beside the file it becomes: under a name of its own, made exclusively and
// never through a link, so that no file of another program or another run is written over.
// Every program here that writes a file whole makes its temporary file with it: orbhost, the
// GIF maker and the font maker.
#pragma once

#include "host/result.h"

#include <cstdio>
#include <filesystem>

namespace host {

struct TemporaryFile {
    std::FILE* file;            // open for writing
    std::filesystem::path path; // the file's name followed by ".PID-N.part"
};

// Makes the temporary file of path; the failure is the system's reason.
Result<TemporaryFile> CreateTemporaryFile(const std::filesystem::path& path);

} // namespace host
