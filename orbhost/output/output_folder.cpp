#include "orbhost/output/output_folder.h"

#include "host/path_text.h"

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
    if (file.ends_with(".part"))
        file.remove_suffix(5);
    for (const char* kind :
         {SheetFile, LogFile, CallsFile, FramesFile, AnimationFile, AnimationGifFile})
        if (file == kind)
            return true;
    return IsPictureName(file);
}

namespace {

// Only plain files: a link or a folder of the same name was not written by a run.
host::Result<> RemoveEarlierOutput(const std::filesystem::path& folder) {
    std::error_code failed;
    std::vector<std::filesystem::path> earlier;
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed))
        if (IsOutputFileName(entry->path().filename().string()) && !entry->is_symlink() &&
            entry->is_regular_file())
            earlier.push_back(entry->path());
    if (failed)
        return host::Failure{"cannot read the folder " + host::PathText(folder) + ": " +
                             failed.message()};
    for (const std::filesystem::path& file : earlier) {
        std::filesystem::remove(file, failed);
        if (failed)
            return host::Failure{"cannot remove " + host::PathText(file) +
                                 " of an earlier run: " + failed.message()};
    }
    return host::Done{};
}

} // namespace

host::Result<> OutputFolder::Take(const std::filesystem::path& folder) {
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed)
        return host::Failure{"cannot make the folder " + host::PathText(folder) + ": " +
                             failed.message()};
    const host::Result<bool> locked = lock_.Take(folder / LockFile);
    if (!locked)
        return host::Failure{"cannot lock the folder " + host::PathText(folder / LockFile) + ": " +
                             locked.error()};
    if (!*locked)
        return host::Failure{"another orbhost run is writing into " + host::PathText(folder) +
                             "; wait for it or choose another folder with --out"};
    return RemoveEarlierOutput(folder);
}

} // namespace orbhost
