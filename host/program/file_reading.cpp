/*
 * Reads a file into memory in chunks, up to a limit, and reports a failure as text instead of
 * throwing it. On an error the bytes are empty, so a caller never gets part of a file.
 */
#include "host/program/file_reading.h"

#include "host/open_file.h"
#include "host/program/path_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orbhost {

namespace {

// 8388608 becomes "8 MB" and 1000 becomes "1000 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, const std::string& what,
                       std::size_t limit) {
    FileRead read;
    const std::string named = what.empty() ? PathText(path) : what + " " + PathText(path);
    std::error_code ignored;
    // Asked first because some systems open a folder for reading and fail only at the read. A path
    // that does not exist passes on to the open, which gives the reason.
    if (std::filesystem::is_directory(path, ignored)) {
        read.error = "cannot open " + named + ": it is a folder";
        return read;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(host::OpenFile(path, "rb"),
                                                               std::fclose);
    if (!file) {
        read.error = "cannot open " + named + ": " + std::strerror(errno);
        return read;
    }
    // Read one byte beyond the limit to learn whether there is more; a device such as an
    // endless stream stops there too.
    char chunk[64 * 1024];
    while (read.bytes.size() <= limit) {
        // With a limit of 100 the first read asks for 101 bytes; getting all 101 proves the file
        // too large.
        const std::size_t want = std::min(sizeof chunk, limit + 1 - read.bytes.size());
        const std::size_t got = std::fread(chunk, 1, want, file.get());
        read.bytes.append(chunk, got);
        // A short read means the end or an error, which ferror tells apart below.
        if (got < want)
            break;
    }
    if (std::ferror(file.get())) {
        read.error = "cannot read " + named + ": " + std::strerror(errno);
        read.bytes.clear();
    } else if (read.bytes.size() > limit) {
        read.error = "cannot read " + named + ": it is larger than " + SizeText(limit) +
                     ", the most it may be";
        read.bytes.clear();
    }
    return read;
}

} // namespace orbhost
