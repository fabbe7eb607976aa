/*
 * Writes under a temporary name and renames at the end. Every step first looks at error_, so after
 * one failure the others do nothing, and a caller may run them all and ask for the error once.
 */
#include "host/program/file_writing.h"

#include "host/open_file.h"
#include "host/program/path_text.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace orbhost {

// Appended to the whole name, so the temporary file is in the same folder and the rename need not
// cross file systems.
std::filesystem::path PartPathOf(const std::filesystem::path& path) {
    std::filesystem::path part = path;
    part += ".part";
    return part;
}

PartFile::PartFile(std::filesystem::path path) : path_(std::move(path)) {
    // Made from path_, since path has been moved from. After a failed open file_ stays null, and
    // error_ keeps the other methods from using it.
    file_ = host::OpenFile(PartPathOf(path_), "wb");
    if (file_ == nullptr)
        Fail(std::strerror(errno));
}

PartFile::~PartFile() {
    if (file_ != nullptr)
        std::fclose(file_);
    // Reached also after a failed write, close or rename, so none of them leaves the temporary
    // file behind.
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(PartPathOf(path_), ignored);
    }
}

void PartFile::Fail(const std::string& reason) {
    if (error_.empty())
        error_ = "cannot write " + PathText(path_) + ": " + reason;
}

bool PartFile::Write(std::string_view bytes) {
    if (!error_.empty())
        return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool PartFile::Seek(std::uint64_t offset) {
    if (!error_.empty())
        return false;
    // fseek takes a long, which has 32 bits on some platforms; a larger offset would be cut to a
    // wrong position.
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool PartFile::Flush() {
    if (!error_.empty())
        return false;
    if (std::fflush(file_) != 0) {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool PartFile::Commit() {
    if (!error_.empty())
        return false;
    // A full disk often shows only when the last buffered bytes go out.
    const bool closed = std::fclose(file_) == 0;
    // fclose gives up the stream even when it fails, so the destructor must not close it again.
    file_ = nullptr;
    if (!closed) {
        Fail(std::strerror(errno));
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(PartPathOf(path_), path_, failed);
    if (failed) {
        Fail(failed.message());
        return false;
    }
    committed_ = true;
    return true;
}

std::string WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    PartFile file(path);
    file.Write(bytes);
    file.Commit();
    return file.error();
}

} // namespace orbhost
