// A scenario file read and parsed, with the one-line error of the first thing wrong.
#pragma once

#include "host/result.h"
#include "orbhost/scenario/scenario.h"

#include <filesystem>

namespace orbhost {

host::Result<Scenario> ReadScenarioFile(const std::filesystem::path& path);

} // namespace orbhost
