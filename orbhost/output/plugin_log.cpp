#include "orbhost/output/plugin_log.h"

#include "host/path_text.h"
#include "host/temporary_file.h"

namespace orbhost {

host::Result<PluginLog> PluginLog::Open(const std::filesystem::path& path) {
    host::Result<host::TemporaryFile> made = host::CreateTemporaryFile(path);
    if (!made)
        return host::Failure{"cannot write " + host::PathText(path) + ": " + made.error()};
    return PluginLog(path, std::move(made->path), made->file);
}

PluginLog::PluginLog(PluginLog&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)), file_(other.file_),
      named_(other.named_) {
    other.file_ = nullptr;
}

PluginLog::~PluginLog() {
    if (file_ == nullptr)
        return;
    std::fclose(file_);
    if (!named_)
        (void)host::RemoveFile(temporary_);
}

host::Result<> PluginLog::Name(OutputList& list) {
    const std::optional<host::FileIdentity> identity = host::IdentityOf(file_);
    if (!identity)
        return host::Failure{"cannot write " + host::PathText(path_) +
                             ": the system does not tell which file it is"};
    if (host::Result<> renamed = host::RenameOver(temporary_, path_); !renamed)
        return host::Failure{"cannot write " + host::PathText(path_) + ": " + renamed.error()};
    named_ = true;
    return list.Add(path_, *identity);
}

} // namespace orbhost
