/*
 * Loads a scenario in two steps, reading the file under a 16 MiB cap and then parsing its text; a
 * failed read hands its error on and nothing is parsed.
 */
#include "orbhost/scenario/scenario_file.h"

#include "host/path_text.h"
#include "host/whole_file.h"

namespace orbhost {

namespace {

constexpr std::size_t LargestScenarioFile = 16 * 1024 * 1024;

} // namespace

host::Result<Scenario> ReadScenarioFile(const std::filesystem::path& path) {
    const host::Result<std::string> text =
        host::ReadWholeFile(path, "the scenario", LargestScenarioFile);
    if (!text)
        return host::Failure{text.error()};
    return ParseScenario(*text, host::PathText(path));
}

} // namespace orbhost
