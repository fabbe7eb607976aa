/*
 * Decides which files are compared with which, from paths and names alone, without reading a
 * picture. PairPictures first asks IsFolder about both paths and refuses a mix; two files become
 * one pair at once, while two folders are each listed by ListPngs and merged under the key that
 * host::NameKey gives a name. The first failure ends the pairing and is passed up with its text.
 */
#include "orbhost/compare/picture_pairing.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace orbhost {

bool IsPngName(const std::string& name) {
    // A bare ".png" is no picture name. The check also keeps size() - 4 from wrapping round for
    // shorter names, which would make substr throw.
    if (name.size() <= 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    // Taken as unsigned char because tolower is undefined for negative values, which bytes above
    // 0x7F can be as plain char.
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == ".png";
}

namespace {

using PngsByName = std::map<std::string, std::filesystem::path>;

// The PNG files in the folder, by name as the file system compares names. Two names that it
// takes for one (A.png and a.png on Windows) cannot be told apart, by pairing or by a diff
// picture's name: the folder is refused, naming both.
host::Result<PngsByName> ListPngs(const std::filesystem::path& folder) {
    PngsByName found;
    std::error_code failed;
    // The overloads with an error code set it instead of throwing. A failure to open or to advance
    // ends the loop and is reported after it, so a partial list is never returned.
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::string name = host::PathText(entry->path().filename());
        std::error_code ignored;
        // An entry whose kind cannot be determined counts as no folder here and stays in the list.
        if (!IsPngName(name) || entry->is_directory(ignored))
            continue;
        // On a key already present, emplace changes nothing and returns the earlier entry, so the
        // failure can name both files.
        const auto [named, added] = found.emplace(host::NameKey(name), entry->path());
        if (added)
            continue;
        const std::string other = host::PathText(named->second.filename());
        // The order of a directory listing is unspecified; min and max keep the message the same
        // either way, with A.png before a.png.
        return host::Failure{host::PathText(folder / host::PathFromText(std::min(name, other))) +
                             " and " +
                             host::PathText(folder / host::PathFromText(std::max(name, other))) +
                             " differ only in case, which this system takes for one name: "
                             "rename one of them"};
    }
    if (failed)
        return host::Failure{"cannot read the folder " + host::PathText(folder) + ": " +
                             failed.message()};
    return found;
}

// Whether the path is a folder; fails when there is nothing there to compare.
host::Result<bool> IsFolder(const std::filesystem::path& path) {
    std::error_code failed;
    // Follows symbolic links, so a link to a folder counts as a folder.
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    // A missing path can show as a status alone, without an error code, so both are tested and the
    // text is supplied for that case.
    if (failed || !std::filesystem::exists(status))
        return host::Failure{"cannot open " + host::PathText(path) + ": " +
                             (failed ? failed.message() : "No such file or directory")};
    return std::filesystem::is_directory(status);
}

} // namespace

host::Result<Pairing> PairPictures(const std::filesystem::path& expected,
                                   const std::filesystem::path& actual) {
    const host::Result<bool> expectedFolder = IsFolder(expected);
    if (!expectedFolder)
        return host::Failure{expectedFolder.error()};
    const host::Result<bool> actualFolder = IsFolder(actual);
    if (!actualFolder)
        return host::Failure{actualFolder.error()};
    if (*expectedFolder != *actualFolder)
        return host::Failure{"cannot compare a folder with a file: " + host::PathText(expected) +
                             " is a " + (*expectedFolder ? "folder" : "file") + ", " +
                             host::PathText(actual) + " a " + (*actualFolder ? "folder" : "file")};
    Pairing pairing;
    pairing.folders = *expectedFolder;
    if (!pairing.folders) {
        pairing.pairs.push_back(PicturePair{host::PathText(actual.filename()), expected, actual});
        return pairing;
    }
    const host::Result<PngsByName> expectedPngs = ListPngs(expected);
    if (!expectedPngs)
        return host::Failure{expectedPngs.error()};
    const host::Result<PngsByName> actualPngs = ListPngs(actual);
    if (!actualPngs)
        return host::Failure{actualPngs.error()};
    // Named as the actual picture where there is one, as two files are.
    std::map<std::string, PicturePair> byName;
    // Every expected picture starts with an empty actual path, which stays empty unless the next
    // loop finds its key.
    for (const auto& [key, path] : *expectedPngs)
        byName[key] = PicturePair{host::PathText(path.filename()), path, {}};
    for (const auto& [key, path] : *actualPngs) {
        // The index makes a new pair, with an empty expected path, when only the actual side has
        // the key. From a and b against b and c come a without actual, b with both, and c without
        // expected.
        byName[key].name = host::PathText(path.filename());
        byName[key].actual = path;
    }
    // The map hands the pairs over in key order, which gives the pairing its order by name.
    for (auto& [key, pair] : byName)
        pairing.pairs.push_back(std::move(pair));
    return pairing;
}

} // namespace orbhost
