#include "orbhost/output/file_writing.h"

#include "host/path_text.h"
#include "host/temporary_file.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

namespace orbhost {

host::Result<PartFile> PartFile::Open(std::filesystem::path path, OutputList* list) {
    host::Result<host::TemporaryFile> made = host::CreateTemporaryFile(path);
    if (!made)
        return host::Failure{"cannot write " + host::PathText(path) + ": " + made.error()};
    return PartFile(std::move(path), std::move(made->path), made->file, list);
}

PartFile::PartFile(PartFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), file_(other.file_),
      list_(other.list_), committed_(other.committed_), error_(std::move(other.error_)) {
    // The file is this one's now: the one moved from neither closes nor removes it.
    other.file_ = nullptr;
    other.committed_ = true;
}

PartFile::~PartFile() {
    if (file_ != nullptr)
        std::fclose(file_);
    if (!committed_)
        (void)host::RemoveFile(temporary_);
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

host::Result<> PartFile::Seek(std::uint64_t offset) {
    if (!error_.empty())
        return host::Failure{error_};
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
        return Fail(std::strerror(errno));
    return host::Done{};
}

host::Result<> PartFile::Cut(std::uint64_t size) {
    if (!error_.empty())
        return host::Failure{error_};
    if (!host::CutFile(file_, size))
        return Fail(std::strerror(errno));
    return host::Done{};
}

host::Result<> PartFile::Flush() {
    if (!error_.empty())
        return host::Failure{error_};
    if (std::fflush(file_) != 0)
        return Fail(std::strerror(errno));
    return host::Done{};
}

// The facts are the open file's: the name may lead elsewhere by the time the file is listed.
// Its identity, which a rename keeps, is taken before the rename (Wine forgets the volume of
// a handle whose file was renamed); its stamp, which the rename changes, after it.
host::Result<> PartFile::Commit() {
    if (!error_.empty())
        return host::Failure{error_};
    // A full disk often shows only when the last buffered bytes go out.
    if (std::fflush(file_) != 0)
        return Fail(std::strerror(errno));
    const bool listed = list_ != nullptr;
    const std::optional<host::FileFacts> named = listed ? host::FactsOf(file_) : std::nullopt;
    if (host::Result<> renamed = host::RenameOver(temporary_, path_); !renamed)
        return Fail(renamed.error());
    committed_ = true;
    const std::optional<host::FileStamp> written = listed ? host::StampOf(file_) : std::nullopt;
    // Everything was flushed; a file whose closing fails stays unlisted, so that the next run
    // names it rather than removing a name that may lead elsewhere by now.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed)
        return Fail(std::strerror(errno));
    if (!listed)
        return host::Done{};
    if (!named || !written)
        return Fail("the system does not tell which file it is");
    return list_->Add(path_, host::FileFacts{named->identity, *written});
}

host::Result<> WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                              OutputList* list) {
    host::Result<PartFile> file = PartFile::Open(path, list);
    if (!file)
        return host::Failure{file.error()};
    if (host::Result<> written = file->Write(bytes); !written)
        return written;
    return file->Commit();
}

} // namespace orbhost
