/*
 * Checks whether a path may be overwritten, by looking at what is there and, for a plain file,
 * comparing its first bytes with the mark. It only reads; the writing is left to the caller.
 */
#include "orbhost/output/own_file.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <cstdio>
#include <string>

namespace orbhost {

host::Result<> MayWriteOwnFile(const std::filesystem::path& path, std::string_view mark,
                               std::string_view what) {
    const std::string shown = host::PathText(path);
    const host::Entry entry = host::Inspect(path);
    if (entry.kind == host::EntryKind::Missing)
        return host::Done{};
    if (entry.kind == host::EntryKind::Link)
        return host::Failure{"cannot write " + shown + ": it is a link, and " + std::string(what) +
                             " writes no file through one"};
    if (entry.kind != host::EntryKind::File) {
        // The error code keeps is_directory from throwing; on an error it returns false, and the
        // message says "not a plain file".
        std::error_code ignored;
        return host::Failure{
            "cannot write " + shown + ": it is " +
            (std::filesystem::is_directory(path, ignored) ? "a folder" : "not a plain file")};
    }
    const host::Result<std::FILE*> opened = host::OpenFileToRead(path);
    if (!opened)
        return host::Failure{"cannot read " + shown + ": " + opened.error()};
    std::string start(mark.size(), '\0');
    const std::size_t read = std::fread(start.data(), 1, start.size(), *opened);
    std::fclose(*opened);
    // A file shorter than the mark fails by the count: with a mark of 8 bytes, a file of 5 is
    // refused, and so is an empty one.
    if (read != mark.size() || start != mark)
        return host::Failure{shown + " was not written by " + std::string(what) +
                             ": remove it or choose another name"};
    return host::Done{};
}

} // namespace orbhost
