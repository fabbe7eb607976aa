#include "host/temporary_file.h"

#include "host/platform/platform.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

namespace host {

namespace {

std::atomic<unsigned> made{0};

} // namespace

Result<TemporaryFile> CreateTemporaryFile(const std::filesystem::path& path) {
    // A name that is taken, by anything, is passed over: a few tries find a free one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path temporary = path;
        temporary += ".";
        temporary += std::to_string(ProcessId());
        temporary += "-";
        temporary += std::to_string(made++);
        temporary += ".part";
        std::FILE* file = CreateNewFile(temporary);
        if (file != nullptr)
            return TemporaryFile{file, std::move(temporary)};
        if (errno != EEXIST)
            return Failure{std::strerror(errno)};
    }
    return Failure{"every temporary name is taken"};
}

} // namespace host
