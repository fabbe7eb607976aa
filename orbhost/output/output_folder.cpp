/*
 * Decides which files of an earlier run may be deleted from a folder, and deletes them, in two
 * steps. Take locks the folder, reads the list left there and checks the entries whose names the
 * rules own against it, gathering those that match in earlier_; it fails at the first that is a
 * link or does not match. Clear then removes the gathered files and starts a new list, so it
 * belongs after a Take that succeeded. Names are compared as host::NameKey gives them, but kept as
 * the folder spells them.
 */
#include "orbhost/output/output_folder.h"

#include "host/path_text.h"
#include "host/whole_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace orbhost {

namespace {

// More than a list of every picture that a run may write.
constexpr std::size_t LargestList = 256 * 1024 * 1024;

// Whether a name, in NameKey's form, is that of a frame's picture.
bool IsPictureName(const std::string& key) {
    static const std::string Start = host::NameKey("frame_"), End = host::NameKey(".png");
    // The <= asks for at least one character between the two parts, so "frame_.png" is no
    // picture's name while "frame_7.png" goes on to the digit check. It also keeps the subtraction
    // below from wrapping round.
    if (key.size() <= Start.size() + End.size() || !key.starts_with(Start) || !key.ends_with(End))
        return false;
    const std::string_view number =
        std::string_view(key).substr(Start.size(), key.size() - Start.size() - End.size());
    // The cast matters for names beyond ASCII: a plain char may be negative, and std::isdigit is
    // undefined for such a value.
    return std::all_of(number.begin(), number.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string LinkRefused(const std::filesystem::path& path, const char* option) {
    return host::PathText(path) +
           " is a link; orbhost writes nothing through a link: remove it or choose another "
           "folder with " +
           option;
}

// The earlier run's list, by name as the file system compares names; empty where the
// folder has no list.
using ListedByName = std::unordered_multimap<std::string, ListedFile>;

host::Result<ListedByName> ReadList(const std::filesystem::path& path, const FolderRules& rules) {
    const host::Entry entry = host::Inspect(path);
    if (entry.kind == host::EntryKind::Missing)
        return ListedByName();
    if (entry.kind == host::EntryKind::Link)
        return host::Failure{LinkRefused(path, rules.option)};
    host::Result<std::string> text = host::ReadWholeFile(path, "", LargestList);
    if (!text)
        return host::Failure{text.error()};
    ListedByName listed;
    // Names that the rules do not own are dropped here, whatever the list says. The key is made
    // from the name before emplace moves the file, since std::move alone moves nothing.
    for (ListedFile& file : ParseOutputList(*text))
        if (rules.owns(file.name))
            listed.emplace(host::NameKey(file.name), std::move(file));
    return listed;
}

// The listed file that the one found under the name still is; null when none.
const ListedFile* ListedAs(const ListedByName& listed, const std::string& name,
                           const host::Entry& found) {
    // Several lines may share one key, so each is tried until one matches the file as found.
    const auto [first, end] = listed.equal_range(host::NameKey(name));
    for (auto file = first; file != end; ++file)
        if (StillAsListed(file->second, found))
            return &file->second;
    return nullptr;
}

} // namespace

bool IsOutputFileName(const std::string& name) {
    // Neither the lock nor the list is among these, so under OutputFolderRules the walk in Take
    // passes over both instead of refusing them as unlisted files.
    static const std::array<std::string, 6> Kinds = {
        host::NameKey(SheetFile),  host::NameKey(LogFile),       host::NameKey(CallsFile),
        host::NameKey(FramesFile), host::NameKey(AnimationFile), host::NameKey(ReportFile)};
    const std::string key = host::NameKey(name);
    return std::find(Kinds.begin(), Kinds.end(), key) != Kinds.end() || IsPictureName(key);
}

host::Result<> OutputFolder::Take(const std::filesystem::path& folder) {
    folder_ = folder;
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed)
        return host::Failure{"cannot make the folder " + host::PathText(folder) + ": " +
                             failed.message()};
    // Locked before the list and the folder are read, so that another run that honours the lock
    // cannot change them in between. A failure means the lock could not be tried, false that
    // someone else holds it.
    const host::Result<bool> locked = lock_.Take(folder / LockFile);
    if (!locked)
        return host::Failure{"cannot lock the folder " + host::PathText(folder / LockFile) + ": " +
                             locked.error()};
    if (!*locked)
        return host::Failure{"another orbhost run is writing into " + host::PathText(folder) +
                             "; wait for it or choose another folder with " + rules_.option};
    const std::filesystem::path listPath = folder / rules_.listFile;
    const host::Result<ListedByName> listed = ReadList(listPath, rules_);
    if (!listed)
        return host::Failure{listed.error()};
    inspected_ = host::InspectFolder(folder);
    // With an error code, a failed open or increment ends the loop instead of throwing; the check
    // after the loop is what tells that from a folder read to its end.
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::filesystem::path name = entry->path().filename();
        const std::string text = host::PathText(name);
        if (!rules_.owns(text))
            continue;
        const host::Entry found = host::InspectIn(inspected_, name);
        if (found.kind == host::EntryKind::Link)
            return host::Failure{LinkRefused(entry->path(), rules_.option)};
        const ListedFile* earlier = ListedAs(*listed, text, found);
        if (earlier == nullptr)
            return host::Failure{host::PathText(entry->path()) + " was not written by orbhost (" +
                                 host::PathText(listPath) +
                                 " does not list it as it is); move it away or choose another "
                                 "folder with " +
                                 rules_.option};
        // Copied, since earlier points into the local list. The name becomes the one found in the
        // folder, which may be spelled differently under the same key, because Clear builds the
        // path from it.
        earlier_.push_back(*earlier);
        earlier_.back().name = text;
    }
    if (failed)
        return host::Failure{"cannot read the folder " + host::PathText(folder) + ": " +
                             failed.message()};
    return host::Done{};
}

host::Result<> OutputFolder::Clear() {
    for (const ListedFile& file : earlier_) {
        const std::filesystem::path name = host::PathFromText(file.name);
        // A file that changed since the folder was taken is not the one listed.
        if (!StillAsListed(file, host::InspectIn(inspected_, name)))
            continue;
        const std::filesystem::path path = folder_ / name;
        if (host::Result<> removed = host::RemoveFile(path); !removed)
            return host::Failure{"cannot remove " + host::PathText(path) +
                                 " of an earlier run: " + removed.error()};
    }
    earlier_.clear();
    // The old list is replaced only after the removals, so a run stopped among them leaves a list
    // that still names the files that remain.
    host::Result<OutputList> started = OutputList::Start(folder_ / rules_.listFile);
    if (!started)
        return host::Failure{started.error()};
    list_.emplace(std::move(*started));
    return host::Done{};
}

} // namespace orbhost
