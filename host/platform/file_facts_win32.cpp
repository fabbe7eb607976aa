// What the system tells of files by their paths, on Windows.
#include "host/platform/file_facts.h"

#include <windows.h>

#include <string>

namespace host {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path by which the system knows an open file or folder: through every link.
std::wstring FinalPathOf(HANDLE file) {
    wchar_t path[4096];
    const DWORD length = GetFinalPathNameByHandleW(file, path, 4096, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 4096)
        return {};
    return std::wstring(path, length);
}

std::wstring FinalFolderPathOf(const std::filesystem::path& path) {
    HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return {};
    std::wstring final = FinalPathOf(folder);
    CloseHandle(folder);
    return final;
}

} // namespace

// Opened without the backup flag, a folder fails to open; shared every way, the file's
// writer (a linker) is never kept out.
std::optional<WriteStamp> WriteStampOf(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, ShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION facts;
    const bool known = GetFileInformationByHandle(file, &facts) != 0;
    CloseHandle(file);
    if (!known || (facts.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return WriteStamp{
        (std::uintmax_t{facts.nFileSizeHigh} << 32) | facts.nFileSizeLow,
        static_cast<std::int64_t>((std::uint64_t{facts.ftLastWriteTime.dwHighDateTime} << 32) |
                                  facts.ftLastWriteTime.dwLowDateTime)};
}

bool SameFileName(const std::filesystem::path& a, const std::filesystem::path& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// A link of the system's is a reparse point; under Wine a POSIX link shows as the folder it
// leads to, but the final path of a handle opened on it names that folder.
bool IsPlainFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    const std::wstring final = FinalFolderPathOf(path);
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    const std::wstring parentFinal = FinalFolderPathOf(parent);
    if (final.empty() || parentFinal.empty())
        return false;
    const std::wstring expected = parentFinal + L"\\" + path.filename().wstring();
    return CompareStringOrdinal(final.c_str(), -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL;
}

} // namespace host
