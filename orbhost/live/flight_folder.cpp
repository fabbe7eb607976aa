#include "orbhost/live/flight_folder.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace orbhost {

namespace {

const std::string Prefix = "orbhost-live-";
const std::filesystem::path LockName = "flight.lock";
// A flight takes its lock as soon as it has made its folder, and then copies into it: an
// empty folder without a lock for this long is of a flight that ended in between.
constexpr std::chrono::minutes LockLate{1};
// The folders of builds before the lock cannot tell whether their flight still runs; one
// that has not changed for a day is taken for ended.
constexpr std::chrono::hours EarlierBuildAge{24};

enum class FolderForm { NotOurs, EarlierBuild, Locked };

bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// orbhost-live-NUMBER of the earlier builds, orbhost-live-PID-NUMBER of this one.
FolderForm FormOf(const std::filesystem::path& name) {
    std::string text;
    for (const auto character : name.native()) {
        if (character < 0x20 || character > 0x7e)
            return FolderForm::NotOurs;
        text.push_back(static_cast<char>(character));
    }
    if (text.compare(0, Prefix.size(), Prefix) != 0)
        return FolderForm::NotOurs;
    const std::string rest = text.substr(Prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string::npos)
        return IsNumber(rest) ? FolderForm::EarlierBuild : FolderForm::NotOurs;
    return IsNumber(rest.substr(0, dash)) && IsNumber(rest.substr(dash + 1)) ? FolderForm::Locked
                                                                             : FolderForm::NotOurs;
}

// Removes what is in folder but the entry except, and never what a link leads to.
void RemoveAllIn(const std::filesystem::path& folder, const std::filesystem::path& except) {
    std::error_code failed;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed))
        if (entry->path().filename() != except)
            entries.push_back(entry->path());
    for (const std::filesystem::path& entry : entries) {
        if (host::IsPlainFolder(entry))
            RemoveAllIn(entry, {});
        std::filesystem::remove(entry, failed);
    }
}

// Lets the lock go and removes the folder. The lock file is removed while it is held where
// the system lets it: removed after, it could be the file that a flight just took. The
// folder itself goes only if empty, so that a flight that has made its lock again keeps it.
void ReleaseAndRemove(const std::filesystem::path& folder, host::FileLock lock) {
    const std::filesystem::path lockPath = folder / LockName;
    std::error_code failed;
    const bool removed = std::filesystem::remove(lockPath, failed);
    host::ReleaseFileLock(lock);
    if (!removed)
        std::filesystem::remove(lockPath, failed);
    std::filesystem::remove(folder, failed);
}

// The folder of a flight that has ended goes under its lock, which no flight then holds.
void RemoveIfEnded(const std::filesystem::path& folder) {
    const host::Result<std::optional<host::FileLock>> taken = host::TakeFileLock(folder / LockName);
    if (!taken || !*taken)
        return;
    RemoveAllIn(folder, LockName);
    ReleaseAndRemove(folder, **taken);
}

} // namespace

host::Result<FlightFolder> MakeFlightFolder(const std::filesystem::path& temporary) {
    std::random_device random;
    std::string reason = "every name tried was taken";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path folder =
            temporary /
            (Prefix + std::to_string(host::ProcessId()) + "-" + std::to_string(random()));
        std::error_code failed;
        if (!std::filesystem::create_directory(folder, failed)) {
            if (failed)
                reason = failed.message();
            continue;
        }
        // Between the folder and its lock, a start that removes ended flights may take the
        // lock first, or remove the file this took: the folder is then that start's to remove.
        const std::filesystem::path lockPath = folder / LockName;
        const host::Result<std::optional<host::FileLock>> taken = host::TakeFileLock(lockPath);
        if (!taken) {
            reason = taken.error();
            std::filesystem::remove(folder, failed);
            continue;
        }
        if (!*taken)
            continue;
        if (std::filesystem::exists(lockPath, failed))
            return FlightFolder{folder, **taken};
        host::ReleaseFileLock(**taken);
    }
    return host::Failure{"cannot make a folder for the plug-in's copies in " +
                         host::PathText(temporary) + ": " + reason};
}

void RemoveFlightFolder(const FlightFolder& folder) {
    RemoveAllIn(folder.path, LockName);
    ReleaseAndRemove(folder.path, folder.lock);
}

void RemoveEndedFlights(const std::filesystem::path& temporary,
                        std::filesystem::file_time_type now) {
    std::error_code failed;
    std::vector<std::filesystem::path> ours;
    for (std::filesystem::directory_iterator entry(temporary, failed), end; !failed && entry != end;
         entry.increment(failed))
        if (FormOf(entry->path().filename()) != FolderForm::NotOurs)
            ours.push_back(entry->path());
    for (const std::filesystem::path& folder : ours) {
        if (!host::IsPlainFolder(folder))
            continue;
        std::error_code unknown, unseen, unread;
        const std::filesystem::file_time_type changed =
            std::filesystem::last_write_time(folder, unknown);
        const bool locked = std::filesystem::exists(folder / LockName, unseen);
        const bool empty = std::filesystem::is_empty(folder, unread);
        if (unknown || unseen || unread)
            continue;
        if (FormOf(folder.filename()) == FolderForm::EarlierBuild) {
            if (now - changed > EarlierBuildAge) {
                RemoveAllIn(folder, {});
                std::filesystem::remove(folder, unknown);
            }
        } else if (locked || !empty || now - changed > LockLate) {
            // Copies without a lock are of a flight whose lock file went with its process,
            // as the Windows system removes it.
            RemoveIfEnded(folder);
        }
    }
}

} // namespace orbhost
