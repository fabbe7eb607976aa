#include "orbhost/output/file_writing.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <cerrno>
#include <cstring>

namespace orbhost {

std::filesystem::path PartPathOf(const std::filesystem::path& path) {
    std::filesystem::path part = path;
    part += ".part";
    return part;
}

host::Result<PartFile> PartFile::Open(std::filesystem::path path) {
    std::FILE* file = host::OpenFile(PartPathOf(path), "wb");
    if (file == nullptr)
        return host::Failure{"cannot write " + host::PathText(path) + ": " + std::strerror(errno)};
    return PartFile(std::move(path), file);
}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::move(other.path_)), file_(other.file_), committed_(other.committed_),
      error_(std::move(other.error_)) {
    // The file is this one's now: the one moved from neither closes nor removes it.
    other.file_ = nullptr;
    other.committed_ = true;
}

PartFile::~PartFile() {
    if (file_ != nullptr)
        std::fclose(file_);
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(PartPathOf(path_), ignored);
    }
}

host::Result<> PartFile::Fail(const std::string& reason) {
    if (error_.empty())
        error_ = "cannot write " + host::PathText(path_) + ": " + reason;
    return host::Failure{error_};
}

host::Result<> PartFile::Write(std::string_view bytes) {
    if (!error_.empty())
        return host::Failure{error_};
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return Fail(std::strerror(errno));
    return host::Done{};
}

host::Result<> PartFile::Commit() {
    if (!error_.empty())
        return host::Failure{error_};
    // A full disk often shows only when the last buffered bytes go out.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed)
        return Fail(std::strerror(errno));
    std::error_code failed;
    std::filesystem::rename(PartPathOf(path_), path_, failed);
    if (failed)
        return Fail(failed.message());
    committed_ = true;
    return host::Done{};
}

host::Result<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    host::Result<PartFile> file = PartFile::Open(path);
    if (!file)
        return host::Failure{file.error()};
    if (host::Result<> written = file->Write(bytes); !written)
        return written;
    return file->Commit();
}

} // namespace orbhost
