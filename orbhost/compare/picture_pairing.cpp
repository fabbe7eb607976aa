#include "orbhost/compare/picture_pairing.h"

#include "host/program/path_text.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace orbhost {

namespace {

bool IsPngName(const std::string& name) {
    if (name.size() <= 4)
        return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return end == ".png";
}

// The PNG files in the folder by name; false with error when it cannot be read.
bool ListPngs(const std::filesystem::path& folder,
              std::map<std::string, std::filesystem::path>& found, std::string& error) {
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(folder, failed), end; !failed && entry != end;
         entry.increment(failed)) {
        const std::string name = entry->path().filename().string();
        std::error_code ignored;
        if (IsPngName(name) && !entry->is_directory(ignored))
            found[name] = entry->path();
    }
    if (failed)
        error = "cannot read the folder " + PathText(folder) + ": " + failed.message();
    return !failed;
}

// Sets folder to whether the path is a folder; the reason it cannot be used, or empty.
std::string KindOf(const std::filesystem::path& path, bool& folder) {
    std::error_code failed;
    const std::filesystem::file_status status = std::filesystem::status(path, failed);
    if (failed || !std::filesystem::exists(status))
        return "cannot open " + PathText(path) + ": " +
               (failed ? failed.message() : "No such file or directory");
    folder = std::filesystem::is_directory(status);
    return "";
}

} // namespace

Pairing PairPictures(const std::filesystem::path& expected, const std::filesystem::path& actual) {
    Pairing pairing;
    bool expectedFolder = false, actualFolder = false;
    pairing.error = KindOf(expected, expectedFolder);
    if (pairing.error.empty())
        pairing.error = KindOf(actual, actualFolder);
    if (!pairing.error.empty())
        return pairing;
    if (expectedFolder != actualFolder) {
        pairing.error = "cannot compare a folder with a file: " + PathText(expected) + " is a " +
                        (expectedFolder ? "folder" : "file") + ", " + PathText(actual) + " a " +
                        (actualFolder ? "folder" : "file");
        return pairing;
    }
    pairing.folders = expectedFolder;
    if (!pairing.folders) {
        pairing.pairs.push_back(PicturePair{actual.filename().string(), expected, actual});
        return pairing;
    }
    std::map<std::string, std::filesystem::path> expectedPngs, actualPngs;
    if (!ListPngs(expected, expectedPngs, pairing.error) ||
        !ListPngs(actual, actualPngs, pairing.error))
        return pairing;
    std::map<std::string, PicturePair> byName;
    for (const auto& [name, path] : expectedPngs)
        byName[name] = PicturePair{name, path, {}};
    for (const auto& [name, path] : actualPngs) {
        byName[name].name = name;
        byName[name].actual = path;
    }
    for (auto& [name, pair] : byName)
        pairing.pairs.push_back(std::move(pair));
    return pairing;
}

} // namespace orbhost
