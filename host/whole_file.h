// Reading a whole input file, bounded: a scenario, a font file, a test's output.
#pragma once

#include "host/result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace host {

// The bytes of the file at path, which what names in errors ("the scenario", or nothing).
// A folder, anything but a plain file (a FIFO, a device: never waited on), a file that cannot
// be opened or read, or one of more than limit bytes fails with "cannot open PATH: reason"
// or "cannot read PATH: reason".
Result<std::string> ReadWholeFile(const std::filesystem::path& path, const std::string& what,
                                  std::size_t limit);

} // namespace host
