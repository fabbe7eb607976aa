/*
 * Decides when a plug-in file is worth copying and whether the copy can be used, and manages the
 * folders the copies live in. A stamp of size and time stands for a build throughout: ChangeWatch
 * waits for it to hold still, and BuildCopy compares it again once the bytes are copied.
 * PluginCopies gives out a numbered folder for each copy, making the flight's folder at the first
 * request and removing it at the end.
 */
#include "orbhost/live/plugin_watch.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <atomic>
#include <system_error>
#include <vector>

namespace orbhost {

FileStamp StampOf(const std::filesystem::path& path) {
    const std::optional<host::FileStamp> stamp = host::StampOf(path);
    if (!stamp)
        return FileStamp{};
    return FileStamp{true, stamp->size, stamp->modified};
}

host::Result<> FitsAPlugin(const std::filesystem::path& path, const FileStamp& stamp) {
    // A missing file has size 0 and passes here; it is left to the copy to report it.
    if (stamp.size <= MaxPluginBytes)
        return host::Done{};
    // Rounded up, so that a file one byte over the limit is called 257 MB and not 256 MB, which
    // would contradict the message.
    const std::uintmax_t megabytes = (stamp.size + (1 << 20) - 1) >> 20;
    return host::Failure{host::PathText(path) + " is " + std::to_string(megabytes) +
                         " MB, larger than a plug-in can be (" +
                         std::to_string(MaxPluginBytes >> 20) + " MB at most)"};
}

bool ChangeWatch::Look(const FileStamp& stamp, Clock::time_point moment) {
    // Each new stamp restarts the wait: one change at 0 ms and another at 150 ms make the build
    // ready at 350 ms at the earliest.
    if (!(stamp == seen_)) {
        seen_ = stamp;
        seenSince_ = moment;
        return false;
    }
    // A file being replaced is missing for a moment.
    if (!stamp.exists || stamp == tried_ || moment - seenSince_ < Settling)
        return false;
    // Marked before anyone knows whether the build loads, so a bad one is not tried again until
    // the file's stamp changes.
    tried_ = stamp;
    return true;
}

BuildCopy::State BuildCopy::Look() {
    if (state_ != State::Copying)
        return state_;
    const std::optional<host::Result<std::uintmax_t>> copied = copy_.Take();
    if (!copied)
        return state_;
    if (!*copied) {
        error_ = copied->error();
        state_ = State::Failed;
    } else if (**copied == stamp_.size && StampOf(original_) == stamp_) {
        state_ = State::Copied;
    } else {
        std::error_code ignored;
        std::filesystem::remove(to_, ignored);
        state_ = State::Changed;
    }
    return state_;
}

PluginCopies::~PluginCopies() {
    if (folder_)
        RemoveFlightFolder(*folder_);
}

host::Result<std::filesystem::path> PluginCopies::Copy() {
    const host::Result<std::filesystem::path> place = NextPlace();
    if (!place)
        return place;
    const std::atomic<bool> never{false};
    const host::Result<std::uintmax_t> copied =
        CopyAtMost(original_, *place, MaxPluginBytes, never);
    if (!copied)
        return host::Failure{copied.error()};
    return place;
}

host::Result<std::filesystem::path> PluginCopies::NextPlace() {
    std::error_code failed;
    if (!folder_) {
        const std::filesystem::path temporary =
            temporary_.empty() ? std::filesystem::temp_directory_path(failed) : temporary_;
        if (failed)
            return host::Failure{"no temporary folder for the plug-in's copies: " +
                                 failed.message()};
        RemoveEndedFlights(temporary, std::filesystem::file_time_type::clock::now());
        host::Result<FlightFolder> made = MakeFlightFolder(temporary);
        if (!made)
            return host::Failure{made.error()};
        // Set only on success, so a failed attempt is made anew at the next call.
        folder_ = *made;
    }
    // The number counts places given out, not loads: if the copy in folder 2 is dropped because
    // the file changed, load 2 flies from folder 3.
    const std::filesystem::path folder = folder_->path / std::to_string(++copies_);
    std::filesystem::create_directory(folder, failed);
    if (failed)
        return host::Failure{"cannot make " + host::PathText(folder) + ": " + failed.message()};
    return folder / original_.filename();
}

// The lock file stays: only the folders of the copies go.
void PluginCopies::RemoveAllBut(const std::filesystem::path& loaded,
                                const std::filesystem::path& kept) {
    if (!folder_)
        return;
    std::error_code failed;
    std::filesystem::directory_iterator entries(folder_->path, failed);
    if (failed)
        return;
    // Collected first, because removing entries during the iteration leaves it unspecified what
    // the iterator still reports.
    std::vector<std::filesystem::path> others;
    for (const std::filesystem::directory_entry& entry : entries)
        if (entry.path() != loaded.parent_path() &&
            (kept.empty() || entry.path() != kept.parent_path()) &&
            host::IsPlainFolder(entry.path()))
            others.push_back(entry.path());
    for (const std::filesystem::path& other : others)
        std::filesystem::remove_all(other, failed);
}

} // namespace orbhost
