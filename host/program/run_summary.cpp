/*
 * Builds the closing summary from a list of phrases, leaving out what the run did not write.
 */
#include "host/program/run_summary.h"

#include <vector>

namespace orbhost {

std::string Counted(std::int64_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string WrittenText(const RunWritten& written) {
    std::vector<std::string> parts{Counted(written.pictures, "picture") + " in " + written.out};
    if (!written.sheet.empty())
        parts.push_back(written.sheet);
    // An animation of 0 frames is still named.
    if (written.animation >= 0)
        parts.push_back(Counted(written.animation, "frame") + " of an animation in " +
                        written.animationPath);
    std::string text = parts.front();
    // The last joint is "and", the others commas: a, b and c.
    for (std::size_t i = 1; i < parts.size(); ++i)
        text += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

} // namespace orbhost
