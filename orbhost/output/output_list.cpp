#include "orbhost/output/output_list.h"

#include "host/path_text.h"
#include "host/temporary_file.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace orbhost {

std::vector<ListedFile> ParseOutputList(const std::string& text) {
    std::vector<ListedFile> files;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        ListedFile file;
        if (!(words >> file.identity.volume >> file.identity.file) || words.get() != ' ')
            continue;
        std::getline(words, file.name);
        // Only a plain name in the folder, and only a whole line.
        if (file.name.empty() || file.name.find_first_of("/\\") != std::string::npos || lines.eof())
            continue;
        files.push_back(std::move(file));
    }
    return files;
}

std::string OutputListLine(const ListedFile& file) {
    return std::to_string(file.identity.volume) + " " + std::to_string(file.identity.file) + " " +
           file.name + "\n";
}

host::Result<OutputList> OutputList::Start(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / ListFile;
    host::Result<host::TemporaryFile> made = host::CreateTemporaryFile(path);
    if (!made)
        return host::Failure{"cannot write " + host::PathText(path) + ": " + made.error()};
    if (host::Result<> renamed = host::RenameOver(made->path, path); !renamed) {
        std::fclose(made->file);
        std::error_code ignored;
        std::filesystem::remove(made->path, ignored);
        return host::Failure{"cannot write " + host::PathText(path) + ": " + renamed.error()};
    }
    return OutputList(path, made->file);
}

OutputList::OutputList(OutputList&& other) noexcept
    : path_(std::move(other.path_)), file_(other.file_) {
    other.file_ = nullptr;
}

OutputList::~OutputList() {
    if (file_ != nullptr)
        std::fclose(file_);
}

host::Result<> OutputList::Add(const std::filesystem::path& path,
                               const host::FileIdentity& identity) {
    const std::string line = OutputListLine(ListedFile{host::PathText(path.filename()), identity});
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
        return host::Failure{"cannot write " + host::PathText(path_) + ": " + std::strerror(errno)};
    return host::Done{};
}

} // namespace orbhost
