#include "orbhost/live/plugin_watch.h"

#include "host/path_text.h"

#include <random>
#include <system_error>
#include <vector>

namespace orbhost {

FileStamp StampOf(const std::filesystem::path& path) {
    std::error_code failed;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, failed);
    if (failed)
        return FileStamp{};
    stamp.time = std::filesystem::last_write_time(path, failed);
    if (failed)
        return FileStamp{};
    stamp.exists = true;
    return stamp;
}

bool ChangeWatch::Look(const FileStamp& stamp, Clock::time_point moment) {
    if (!(stamp == seen_)) {
        seen_ = stamp;
        seenSince_ = moment;
        return false;
    }
    // A file being replaced is missing for a moment.
    if (!stamp.exists || stamp == tried_ || moment - seenSince_ < Settling)
        return false;
    tried_ = stamp;
    return true;
}

PluginCopies::~PluginCopies() {
    std::error_code ignored;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ignored);
}

host::Result<std::filesystem::path> PluginCopies::Copy() {
    std::error_code failed;
    if (folder_.empty()) {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(failed);
        if (failed)
            return host::Failure{"no temporary folder for the plug-in's copies: " +
                                 failed.message()};
        std::random_device random;
        for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
            const std::filesystem::path folder =
                temporary / ("orbhost-live-" + std::to_string(random()));
            if (std::filesystem::create_directory(folder, failed))
                folder_ = folder;
        }
        if (folder_.empty())
            return host::Failure{"cannot make a folder for the plug-in's copies in " +
                                 host::PathText(temporary)};
    }
    const std::filesystem::path folder = folder_ / std::to_string(++copies_);
    const std::filesystem::path copy = folder / original_.filename();
    std::filesystem::create_directory(folder, failed);
    if (!failed)
        std::filesystem::copy_file(original_, copy,
                                   std::filesystem::copy_options::overwrite_existing, failed);
    if (failed)
        return host::Failure{"cannot copy " + host::PathText(original_) + ": " + failed.message()};
    return copy;
}

void PluginCopies::RemoveAllBut(const std::filesystem::path& loaded,
                                const std::filesystem::path& kept) {
    std::error_code failed;
    std::filesystem::directory_iterator entries(folder_, failed);
    if (failed)
        return;
    std::vector<std::filesystem::path> others;
    for (const std::filesystem::directory_entry& entry : entries)
        if (entry.path() != loaded.parent_path() &&
            (kept.empty() || entry.path() != kept.parent_path()))
            others.push_back(entry.path());
    for (const std::filesystem::path& other : others)
        std::filesystem::remove_all(other, failed);
}

} // namespace orbhost
