/*
 * Makes a folder ready for a run: creates it, takes its lock and clears away what an earlier run
 * left. The lock comes before the clearing, so that the files of a run still writing there are not
 * deleted. IsOutputFileName picks files by name and RemoveEarlierOutput also looks at their kind;
 * whatever else is in the folder stays.
 */
#include "host/program/output_folder.h"

#include "host/program/path_text.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

namespace orbhost {

namespace {

bool IsPictureName(std::string_view name) {
    constexpr std::string_view Start = "frame_", End = ".png";
    if (name.size() <= Start.size() + End.size() || !name.starts_with(Start) ||
        !name.ends_with(End))
        return false;
    const std::string_view number =
        name.substr(Start.size(), name.size() - Start.size() - End.size());
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

bool IsOutputFileName(const std::string& name) {
    std::string_view file = name;
    // A run that was cut off can leave a file under its temporary name, so frame_12.png.part
    // counts as frame_12.png.
    if (file.ends_with(".part"))
        file.remove_suffix(5);
    for (const char* kind :
         {SheetFile, LogFile, CallsFile, FramesFile, AnimationFile, AnimationGifFile})
        if (file == kind)
            return true;
    return IsPictureName(file);
}

bool OutputFolder::Take(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed) {
        error_ = "cannot make the folder " + PathText(folder) + ": " + failed.message();
        return false;
    }
    if (!lock_.Take(folder / LockFile)) {
        error_ = lock_.heldElsewhere() ? "another orbhost run is writing into " + PathText(folder) +
                                             "; wait for it or choose another folder with --out"
                                       : "cannot lock the folder " + PathText(folder / LockFile) +
                                             ": " + lock_.error();
        return false;
    }
    return RemoveEarlierOutput(folder);
}

// Only plain files: a link or a folder of the same name was not written by a run.
bool OutputFolder::RemoveEarlierOutput(const std::filesystem::path& folder) {
    std::error_code failed;
    // Gathered first and removed afterwards, so that the folder does not change under the iterator
    // and nothing is deleted when the listing fails halfway.
    std::vector<std::filesystem::path> earlier;
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed))
        if (IsOutputFileName(entry->path().filename().string()) && !entry->is_symlink() &&
            entry->is_regular_file())
            earlier.push_back(entry->path());
    if (failed) {
        error_ = "cannot read the folder " + PathText(folder) + ": " + failed.message();
        return false;
    }
    for (const std::filesystem::path& file : earlier) {
        // A file that has gone in the meantime is no error here.
        std::filesystem::remove(file, failed);
        if (failed) {
            error_ = "cannot remove " + PathText(file) + " of an earlier run: " + failed.message();
            return false;
        }
    }
    return true;
}

} // namespace orbhost
