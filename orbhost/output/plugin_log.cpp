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
      named_(other.named_), identity_(other.identity_), list_(other.list_) {
    other.file_ = nullptr;
    other.list_ = nullptr;
}

PluginLog::~PluginLog() {
    if (file_ == nullptr)
        return;
    std::fclose(file_);
    if (!named_)
        (void)host::RemoveFile(temporary_);
}

// The identity is taken before the rename, which keeps it (Wine forgets the volume of a
// handle whose file was renamed).
host::Result<> PluginLog::Name(OutputList& list) {
    const std::optional<host::FileFacts> facts = host::FactsOf(file_);
    if (!facts)
        return host::Failure{"cannot write " + host::PathText(path_) +
                             ": the system does not tell which file it is"};
    if (host::Result<> renamed = host::RenameOver(temporary_, path_); !renamed)
        return host::Failure{"cannot write " + host::PathText(path_) + ": " + renamed.error()};
    named_ = true;
    identity_ = facts->identity;
    list_ = &list;
    return host::Done{};
}

// Listed as it is at the end, from the open file: listed when named, it would not be the
// file listed once the plug-in wrote into it.
host::Result<> PluginLog::Finish() {
    if (list_ == nullptr)
        return host::Done{};
    const std::optional<host::FileStamp> stamp = host::StampOf(file_);
    if (!stamp)
        return host::Failure{"cannot write " + host::PathText(path_) +
                             ": the system does not tell which file it is"};
    OutputList* list = list_;
    list_ = nullptr;
    return list->Add(path_, host::FileFacts{identity_, *stamp});
}

} // namespace orbhost
