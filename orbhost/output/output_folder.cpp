#include "orbhost/output/output_folder.h"

#include "host/path_text.h"
#include "host/whole_file.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orbhost {

namespace {

// More than a list of every picture that a run may write.
constexpr std::size_t LargestList = 256 * 1024 * 1024;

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

std::string LinkRefused(const std::filesystem::path& path) {
    return host::PathText(path) +
           " is a link; orbhost writes nothing through a link: remove it or choose another "
           "folder with --out";
}

// The earlier run's list; none where the folder has no list.
host::Result<std::vector<ListedFile>> ReadList(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / ListFile;
    const host::Entry entry = host::Inspect(path);
    if (entry.kind == host::EntryKind::Missing)
        return std::vector<ListedFile>();
    if (entry.kind == host::EntryKind::Link)
        return host::Failure{LinkRefused(path)};
    host::Result<std::string> text = host::ReadWholeFile(path, "", LargestList);
    if (!text)
        return host::Failure{text.error()};
    std::vector<ListedFile> listed = ParseOutputList(*text);
    std::erase_if(listed, [](const ListedFile& file) { return !IsOutputFileName(file.name); });
    return listed;
}

bool Listed(const std::vector<ListedFile>& listed, const std::string& name,
            const host::FileIdentity& identity) {
    return std::any_of(listed.begin(), listed.end(), [&](const ListedFile& file) {
        return file.name == name && file.identity == identity;
    });
}

} // namespace

bool IsOutputFileName(const std::string& name) {
    for (const char* kind : {SheetFile, LogFile, CallsFile, FramesFile, AnimationFile})
        if (name == kind)
            return true;
    return IsPictureName(name);
}

host::Result<> OutputFolder::Take(const std::filesystem::path& folder) {
    folder_ = folder;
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
    host::Result<std::vector<ListedFile>> listed = ReadList(folder);
    if (!listed)
        return host::Failure{listed.error()};
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::string name = host::PathText(entry->path().filename());
        if (!IsOutputFileName(name))
            continue;
        const host::Entry found = host::Inspect(entry->path());
        if (found.kind == host::EntryKind::Link)
            return host::Failure{LinkRefused(entry->path())};
        if (found.kind != host::EntryKind::File || !Listed(*listed, name, found.identity))
            return host::Failure{host::PathText(entry->path()) + " was not written by orbhost (" +
                                 host::PathText(folder / ListFile) +
                                 " does not list it); move it away or choose another folder "
                                 "with --out"};
        earlier_.push_back(ListedFile{name, found.identity});
    }
    if (failed)
        return host::Failure{"cannot read the folder " + host::PathText(folder) + ": " +
                             failed.message()};
    return host::Done{};
}

host::Result<> OutputFolder::Clear() {
    for (const ListedFile& file : earlier_) {
        const std::filesystem::path path = folder_ / host::PathFromText(file.name);
        // A file that changed since the folder was taken is not the one listed.
        const host::Entry found = host::Inspect(path);
        if (found.kind != host::EntryKind::File || found.identity != file.identity)
            continue;
        if (host::Result<> removed = host::RemoveFile(path); !removed)
            return host::Failure{"cannot remove " + host::PathText(path) +
                                 " of an earlier run: " + removed.error()};
    }
    earlier_.clear();
    host::Result<OutputList> started = OutputList::Start(folder_);
    if (!started)
        return host::Failure{started.error()};
    list_.emplace(std::move(*started));
    return host::Done{};
}

} // namespace orbhost
