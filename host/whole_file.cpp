/*
 * Reads a file in chunks into one string and turns each way it can fail into a message naming the
 * file. The handle is owned from the moment it opens, so every return closes it.
 */
#include "host/whole_file.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace host {

namespace {

std::string SizeText(std::size_t bytes) {
    // Only exact multiples are given in MB: 2097152 gives "2 MB", 1500 gives "1500 bytes".
    if (bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& path, const std::string& what,
                                  std::size_t limit) {
    const std::string named = what.empty() ? PathText(path) : what + " " + PathText(path);
    Result<std::FILE*> opened = OpenFileToRead(path);
    if (!opened)
        return Failure{"cannot open " + named + ": " + opened.error()};
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(*opened, std::fclose);
    // Read one byte beyond the limit to learn whether there is more.
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() <= limit) {
        // With a limit of 100000 the first read asks for 65536 bytes and the second for 34465,
        // 100001 in all.
        const std::size_t want = std::min(sizeof chunk, limit + 1 - bytes.size());
        const std::size_t got = std::fread(chunk, 1, want, file.get());
        bytes.append(chunk, got);
        if (got < want)
            break;
    }
    // A short read ends the loop at the file's end and on an error alike; this tells them apart.
    if (std::ferror(file.get()))
        return Failure{"cannot read " + named + ": " + std::strerror(errno)};
    if (bytes.size() > limit)
        return Failure{"cannot read " + named + ": it is larger than " + SizeText(limit) +
                       ", the most it may be"};
    return bytes;
}

} // namespace host
