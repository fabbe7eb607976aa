// The words of orbhost's last line: what a run drew and wrote, and where.
#pragma once

#include <cstdint>
#include <string>

namespace orbhost {

// "1 picture", "2 pictures": the noun with an s unless there is one.
std::string Counted(std::int64_t count, const std::string& noun);

struct RunWritten {
    std::string out; // the output folder, with its separator at the end
    std::int64_t pictures = 0;
    std::string sheet;           // the contact sheet's path; empty: none
    std::int64_t animation = -1; // the animation's frames; -1: none
    std::string animationPath;
};

// "3 pictures in out/, out/contact_sheet.png and 12 frames of an animation in
// out/animation.frames": each thing written once, with its place.
std::string WrittenText(const RunWritten& written);

} // namespace orbhost
