/*
 * Reads and writes the lines that tell a later run which files are its own to remove, and compares
 * a line with a file found on disk. ParseOutputList turns the text into ListedFile records,
 * skipping lines it cannot read, and StillAsListed judges each by the form it was written in.
 * OutputList keeps the new list open from Start until it is destroyed, appending one line for each
 * Add. OutputListLine and ReadFacts must agree on the order of the fields.
 */
#include "orbhost/output/output_list.h"

#include "host/path_text.h"
#include "host/temporary_file.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace orbhost {

namespace {

constexpr const char* PosixWord = "posix";
constexpr const char* WindowsWord = "windows";

// 100 ns since 1601, the coarser of the two systems' times, to which Wine cuts POSIX ones.
std::int64_t WindowsTicks(ListedForm form, std::int64_t time) {
    if (form == ListedForm::Windows)
        return time;
    constexpr std::int64_t From1601To1970 = 116444736000000000;
    // Division rounds toward zero, so a negative remainder takes one more off, which rounds down
    // on both sides of 1970: 250 gives 2, -250 gives -2 - 1 = -3, and -200 stays -2.
    const std::int64_t ticks = time / 100 - (time % 100 < 0 ? 1 : 0);
    return ticks + From1601To1970;
}

ListedForm FormOf(host::FileSystemForm system) {
    return system == host::FileSystemForm::Windows ? ListedForm::Windows : ListedForm::Posix;
}

// The facts of a line after its form's word, or of an earlier orbhost's line; false where
// they do not read so.
bool ReadFacts(std::istringstream& words, ListedFile& file) {
    std::string first;
    if (!(words >> first))
        return false;
    if (first == PosixWord || first == WindowsWord) {
        file.form = first == PosixWord ? ListedForm::Posix : ListedForm::Windows;
        return static_cast<bool>(words >> file.identity.volume >> file.identity.file >>
                                 file.stamp.size >> file.stamp.modified >> file.stamp.changed);
    }
    // No form's word, so the first word must itself be the volume, as in "12 345 frame_1.png". The
    // eof check refuses a word that only begins with a number, such as "12ab"; the stamp keeps its
    // initial value.
    file.form = ListedForm::VolumeAndFile;
    std::istringstream volume(first);
    return volume >> file.identity.volume && volume.eof() && words >> file.identity.file;
}

} // namespace

std::vector<ListedFile> ParseOutputList(const std::string& text) {
    std::vector<ListedFile> files;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        ListedFile file;
        // Takes exactly one space after the last number, so that a name that itself begins with
        // spaces keeps them; the getline below then reads the rest, inner spaces included.
        if (!ReadFacts(words, file) || words.get() != ' ')
            continue;
        std::getline(words, file.name);
        // Only a plain name in the folder, and only a whole line.
        if (file.name.empty() || file.name.find_first_of("/\\") != std::string::npos || lines.eof())
            continue;
        files.push_back(std::move(file));
    }
    return files;
}

std::string OutputListLine(const std::string& name, const host::FileFacts& facts) {
    const bool windows = host::ThisSystemsForm() == host::FileSystemForm::Windows;
    return std::string(windows ? WindowsWord : PosixWord) + " " +
           std::to_string(facts.identity.volume) + " " + std::to_string(facts.identity.file) + " " +
           std::to_string(facts.stamp.size) + " " + std::to_string(facts.stamp.modified) + " " +
           std::to_string(facts.stamp.changed) + " " + name + "\n";
}

bool StillAsListed(const ListedFile& listed, const host::Entry& found) {
    if (found.kind != host::EntryKind::File || found.identity.file != listed.identity.file)
        return false;
    const ListedForm own = FormOf(host::ThisSystemsForm());
    if (listed.form == ListedForm::VolumeAndFile)
        return true;
    if (listed.form == own)
        return found.identity == listed.identity && found.stamp == listed.stamp;
    // The side already in Windows form passes through unchanged and the POSIX side loses its last
    // two digits, so POSIX times of 1200 and 1299 count as the same.
    return found.stamp.size == listed.stamp.size &&
           WindowsTicks(own, found.stamp.modified) ==
               WindowsTicks(listed.form, listed.stamp.modified) &&
           WindowsTicks(own, found.stamp.changed) ==
               WindowsTicks(listed.form, listed.stamp.changed);
}

host::Result<OutputList> OutputList::Start(const std::filesystem::path& path) {
    host::Result<host::TemporaryFile> made = host::CreateTemporaryFile(path);
    if (!made)
        return host::Failure{"cannot write " + host::PathText(path) + ": " + made.error()};
    // The file stays open across the rename, and Add goes on writing through the same handle. On
    // failure it is closed before it is removed, as Windows may refuse to delete an open file.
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
    // Leaves one owner of the handle, so that it is closed once.
    other.file_ = nullptr;
}

OutputList::~OutputList() {
    if (file_ != nullptr)
        std::fclose(file_);
}

host::Result<> OutputList::Add(const std::filesystem::path& path, const host::FileFacts& facts) {
    const std::string line = OutputListLine(host::PathText(path.filename()), facts);
    // Flushed line by line, so that the files already added stay listed if the program ends
    // abruptly.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0)
        return host::Failure{"cannot write " + host::PathText(path_) + ": " + std::strerror(errno)};
    return host::Done{};
}

} // namespace orbhost
