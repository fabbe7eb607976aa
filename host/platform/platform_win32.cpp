// The host's platform functions on Windows.
#include "host/platform/platform.h"

#include "host/path_text.h"
#include "host/platform/wide_text_win32.h"

#include <windows.h>

// After windows.h, whose types it uses.
#include <psapi.h>
#include <winternl.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <process.h>

// The C run-time's own parser of the wide command line, which its headers leave undeclared;
// the last argument is the start-up information, whose one member is the new-handler mode.
extern "C" int __cdecl __wgetmainargs(int* count, wchar_t*** words, wchar_t*** environment,
                                      int expandWildcards, int* startup);

namespace host {

namespace {

std::atomic<bool> interrupted{false};

// Runs on a thread of its own; false hands the event on to the default, which ends the
// program.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    return interrupted.exchange(true) ? FALSE : TRUE;
}

std::string Utf8(const wchar_t* text, int count = -1) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, count, narrow.data(), length, nullptr, nullptr);
    // A count of -1 takes the terminating null too.
    if (count < 0)
        narrow.pop_back();
    return narrow;
}

// The C library's word for the system's errors that making a file meets.
int ErrnoOf(DWORD code) {
    switch (code) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    default:
        return EACCES;
    }
}

// The path by which the system knows an open file, or a folder opened for it: through
// every link, to the file itself.
std::wstring FinalPathOf(HANDLE file) {
    wchar_t path[4096];
    const DWORD length = GetFinalPathNameByHandleW(file, path, 4096, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= 4096)
        return {};
    return std::wstring(path, length);
}

// The same for a folder, which opens only with the backup flag.
std::wstring FinalFolderPathOf(const std::filesystem::path& folder) {
    HANDLE opened = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return {};
    std::wstring final = FinalPathOf(opened);
    CloseHandle(opened);
    return final;
}

// The serial number of the open file's volume: the slow part of a handle's whole information
// under Wine (a millisecond), and the same for every file of a folder.
std::optional<std::uint64_t> VolumeOf(HANDLE file) {
    DWORD serial = 0;
    if (!GetVolumeInformationByHandleW(file, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        return std::nullopt;
    return serial;
}

// The file index, which the handle's whole information holds too, without the volume's.
std::optional<std::uint64_t> FileIndexOf(HANDLE file) {
    IO_STATUS_BLOCK status;
    FILE_INTERNAL_INFORMATION internal;
    if (NtQueryInformationFile(file, &status, &internal, sizeof internal, FileInternalInformation) <
        0)
        return std::nullopt;
    return static_cast<std::uint64_t>(internal.IndexNumber.QuadPart);
}

std::optional<FileStamp> StampOf(HANDLE file) {
    FILE_STANDARD_INFO size;
    FILE_BASIC_INFO times;
    if (!GetFileInformationByHandleEx(file, FileStandardInfo, &size, sizeof size) ||
        !GetFileInformationByHandleEx(file, FileBasicInfo, &times, sizeof times))
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(size.EndOfFile.QuadPart),
                     times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
}

std::optional<FileFacts> FactsOf(HANDLE file) {
    const std::optional<std::uint64_t> volume = VolumeOf(file);
    const std::optional<std::uint64_t> index = FileIndexOf(file);
    const std::optional<FileStamp> stamp = StampOf(file);
    if (!volume || !index || !stamp)
        return std::nullopt;
    return FileFacts{FileIdentity{*volume, *index}, *stamp};
}

HANDLE HandleOf(std::FILE* file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
}

// The system's words for why a file could not be used, with the file's path where the words
// leave room for it ("%1", as in "Bad EXE format for %1"). The inserts are filled here
// rather than by FormatMessage, which would read an argument for every insert a message
// names, however many it was handed.
std::string SystemErrorAbout(DWORD code, const std::string& path) {
    std::string text = SystemErrorText(code);
    for (std::size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + path.size()))
        text.replace(at, 2, path);
    return text;
}

} // namespace

std::wstring Wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

Result<ModuleHandle> LoadModule(const std::string& path) {
    ModuleHandle handle = reinterpret_cast<ModuleHandle>(LoadLibraryW(Wide(path).c_str()));
    if (handle != nullptr)
        return handle;
    const DWORD code = GetLastError();
    return Failure{"cannot load plug-in " + path + ": " + SystemErrorAbout(code, path) +
                   " (Windows error " + std::to_string(code) + ")"};
}

void* FindExport(ModuleHandle module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void UnloadModule(ModuleHandle module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    const std::string narrow(mode);
    return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
}

// CREATE_NEW refuses a name that is taken, a link's too, whichever way the link leads;
// shared for deleting, so that the file can be renamed while it is open.
std::FILE* CreateNewFile(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        DeleteFileW(path.c_str());
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* stream = _fdopen(descriptor, "wb");
    if (stream == nullptr) {
        _close(descriptor);
        DeleteFileW(path.c_str());
    }
    return stream;
}

bool CutFile(std::FILE* file, std::uint64_t size) {
    if (size > static_cast<std::uint64_t>(std::numeric_limits<__int64>::max())) {
        errno = EFBIG;
        return false;
    }
    if (std::fflush(file) != 0)
        return false;
    const errno_t failed = _chsize_s(_fileno(file), static_cast<__int64>(size));
    if (failed != 0)
        errno = failed;
    return failed == 0;
}

std::optional<FileFacts> FactsOf(std::FILE* file) {
    const HANDLE handle = HandleOf(file);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return FactsOf(handle);
}

std::optional<FileStamp> StampOf(std::FILE* file) {
    const HANDLE handle = HandleOf(file);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    return StampOf(handle);
}

// Opened without the backup flag, a folder fails to open; shared every way, the file's
// writer is never kept out.
std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const bool plain = GetFileType(file) == FILE_TYPE_DISK;
    const std::optional<FileStamp> stamp = StampOf(file);
    CloseHandle(file);
    if (!plain)
        return std::nullopt;
    return stamp;
}

// A link of the system's is a reparse point; under Wine a POSIX link shows as the folder it
// leads to, but the final path of a handle opened on it names that folder.
bool IsPlainFolder(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    const std::wstring final = FinalFolderPathOf(path);
    const std::wstring parentFinal = FinalFolderPathOf(parent);
    if (final.empty() || parentFinal.empty())
        return false;
    const std::wstring expected = parentFinal + L"\\" + path.filename().wstring();
    return _wcsicmp(final.c_str(), expected.c_str()) == 0;
}

FileSystemForm ThisSystemsForm() {
    return FileSystemForm::Windows;
}

// The invariant locale's upper case is the one meant for names that the file system compares.
std::string NameKey(const std::string& name) {
    const std::wstring wide = Wide(name);
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(),
                      static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0)
        return name;
    std::wstring upper(static_cast<std::size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(),
                  static_cast<int>(wide.size()), upper.data(), length, nullptr, nullptr, 0);
    return Utf8(upper.data(), length);
}

Entry Inspect(const std::filesystem::path& path) {
    return InspectIn(InspectFolder(path.parent_path()), path.filename());
}

InspectedFolder InspectFolder(const std::filesystem::path& folder) {
    InspectedFolder inspected{folder, {}, 0};
    const std::filesystem::path named = folder.empty() ? std::filesystem::path(".") : folder;
    HANDLE opened = CreateFileW(named.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return inspected;
    const std::optional<std::uint64_t> volume = VolumeOf(opened);
    if (volume) {
        inspected.final = FinalPathOf(opened);
        inspected.volume = *volume;
    }
    CloseHandle(opened);
    return inspected;
}

// A link of the system's shows as a reparse point. Under Wine a POSIX link shows as the
// file it leads to, but an open handle's final path names that file: a plain file's final
// path is its folder's followed by its own name.
Entry InspectIn(const InspectedFolder& folder, const std::filesystem::path& name) {
    const std::filesystem::path path = folder.path / name;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return Entry{code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                         ? EntryKind::Missing
                         : EntryKind::Other,
                     {},
                     {}};
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return Entry{EntryKind::Link, {}, {}};
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Entry{EntryKind::Other, {}, {}};
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Entry{EntryKind::Other, {}, {}};
    const std::optional<std::uint64_t> index = FileIndexOf(file);
    const std::optional<FileStamp> stamp = StampOf(file);
    const bool plain = GetFileType(file) == FILE_TYPE_DISK;
    const std::wstring final = FinalPathOf(file);
    CloseHandle(file);
    if (!index || !stamp || !plain || final.empty() || folder.final.empty())
        return Entry{EntryKind::Other, {}, {}};
    const std::wstring expected = folder.final.wstring() + L"\\" + name.wstring();
    if (_wcsicmp(final.c_str(), expected.c_str()) != 0)
        return Entry{EntryKind::Link, {}, {}};
    return Entry{EntryKind::File, FileIdentity{folder.volume, *index}, *stamp};
}

// Under Wine a FIFO opens at once, but reading it would wait for a writer: the kind of the
// open handle tells it from a plain file.
Result<std::FILE*> OpenFileToRead(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Failure{"it is a folder"};
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return Failure{std::strerror(ErrnoOf(GetLastError()))};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return Failure{"it is not a plain file"};
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return Failure{std::strerror(EMFILE)};
    }
    std::FILE* stream = _fdopen(descriptor, "rb");
    if (stream == nullptr) {
        const int error = errno;
        _close(descriptor);
        return Failure{std::strerror(error)};
    }
    return stream;
}

Result<> RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
        return Failure{SystemErrorText(GetLastError())};
    return Done{};
}

Result<> RemoveFile(const std::filesystem::path& path) {
    if (!DeleteFileW(path.c_str()))
        return Failure{SystemErrorText(GetLastError())};
    return Done{};
}

int RedirectStdout(std::FILE* file) {
    const int saved = _dup(1);
    if (saved >= 0 && _dup2(_fileno(file), 1) < 0) {
        _close(saved);
        return -1;
    }
    return saved;
}

void RestoreStdout(int saved) {
    _dup2(saved, 1);
    _close(saved);
}

const char* NullDevice() {
    return "NUL";
}

Result<Pipe> OpenPipe() {
    // Room for a good many lines, so that the writer seldom waits on the reader.
    constexpr unsigned PipeBytes = 1 << 16;
    int ends[2];
    if (_pipe(ends, PipeBytes, _O_BINARY | _O_NOINHERIT) != 0)
        return Failure{std::strerror(errno)};
    std::FILE* read = _fdopen(ends[0], "rb");
    std::FILE* write = read != nullptr ? _fdopen(ends[1], "wb") : nullptr;
    if (write == nullptr) {
        const int error = errno;
        if (read != nullptr)
            std::fclose(read);
        else
            _close(ends[0]);
        _close(ends[1]);
        return Failure{std::strerror(error)};
    }
    return Pipe{read, write};
}

int ProcessId() {
    return _getpid();
}

std::string SystemErrorText(std::uint32_t code) {
    char text[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' ||
                          text[length - 1] == '.' || text[length - 1] == ' '))
        --length;
    if (length > 0)
        return std::string(text, length);
    return "system error " + std::to_string(code);
}

std::filesystem::path ProgramFolder() {
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    if (length == 0 || length == 32768)
        return {};
    return std::filesystem::path(std::wstring(path, length)).parent_path();
}

const char* PluginFileName() {
    return "ORB-1.0.dll";
}

// The narrow argv holds the words in the ANSI code page, which loses what it cannot show:
// the wide words, in UTF-8, keep every character. They are the C run-time's reading of the
// command line, the one a program with a wide entry point is handed; the shell's reading of
// it (CommandLineToArgvW) would load the shell's library and the windowing ones it takes at
// every start, tens of milliseconds under Wine. The new-handler mode that the call sets is
// the one the program's start-up gave it, 0.
std::vector<std::string> CommandLine(int, char**) {
    int count = 0;
    wchar_t** words = nullptr;
    wchar_t** environment = nullptr;
    int newHandlerMode = 0;
    if (__wgetmainargs(&count, &words, &environment, 0, &newHandlerMode) < 0)
        return {};
    std::vector<std::string> line;
    for (int word = 1; word < count; ++word)
        line.push_back(Utf8(words[word]));
    return line;
}

bool StderrIsTerminal() {
    return _isatty(2) != 0;
}

void CatchInterrupt() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool Interrupted() {
    return interrupted;
}

std::size_t PageSize() {
    static const std::size_t size = [] {
        SYSTEM_INFO system{};
        GetSystemInfo(&system);
        return static_cast<std::size_t>(system.dwPageSize);
    }();
    return size;
}

void* ReservePages(std::size_t size) {
    // Committed, so that a change of access is all a page needs; the system backs a page
    // with memory only once it is written.
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_NOACCESS);
}

bool ProtectPages(void* begin, std::size_t size, PageAccess access) {
    const DWORD protection = access == PageAccess::None   ? PAGE_NOACCESS
                             : access == PageAccess::Read ? PAGE_READONLY
                                                          : PAGE_READWRITE;
    DWORD before = 0;
    return VirtualProtect(begin, size, protection, &before) != 0;
}

void ReleasePages(void* begin, std::size_t) {
    VirtualFree(begin, 0, MEM_RELEASE);
}

// A byte-range lock on the file's first byte: Wine makes a POSIX lock of it, which every
// prefix's wineserver and every native process sees. Opened shared, so that another run can
// open the file to try the lock, and for deleting, so that whoever holds a lock can remove its
// folder. A link in its place is refused first, since opening it would make or lock what it
// leads to; a file removed while this run waited is not the lock any more: then try again.
Result<std::optional<FileLock>> TakeFileLock(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (Inspect(path).kind == EntryKind::Link)
            return Failure{"it is a link"};
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return Failure{SystemErrorText(GetLastError())};
        if (GetFileType(file) != FILE_TYPE_DISK) {
            CloseHandle(file);
            return Failure{"it is not a plain file"};
        }
        OVERLAPPED firstByte{};
        if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                        &firstByte)) {
            const DWORD code = GetLastError();
            CloseHandle(file);
            if (code == ERROR_LOCK_VIOLATION)
                return std::optional<FileLock>();
            return Failure{SystemErrorText(code)};
        }
        const std::optional<FileFacts> opened = FactsOf(file);
        const Entry named = Inspect(path);
        if (opened && named.kind == EntryKind::File && named.identity == opened->identity)
            return std::optional<FileLock>(FileLock{reinterpret_cast<std::intptr_t>(file)});
        ReleaseFileLock(FileLock{reinterpret_cast<std::intptr_t>(file)});
    }
    return Failure{"the lock file keeps changing"};
}

// Unlocked before the handle closes: the system lets the locks of a closed handle go only
// when it comes to it.
void ReleaseFileLock(FileLock lock) {
    const HANDLE file = reinterpret_cast<HANDLE>(lock.handle);
    OVERLAPPED firstByte{};
    UnlockFileEx(file, 0, 1, 0, &firstByte);
    CloseHandle(file);
}

std::filesystem::path ProgramPath() {
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, 32768);
    if (length == 0 || length == 32768)
        return {};
    return std::filesystem::path(std::wstring(path, length));
}

namespace {

// A word of a command line as CommandLineToArgvW reads it back: in quotes, with the
// backslashes before a quote, and a quote itself, doubled or escaped.
std::wstring QuotedArgument(const std::wstring& word) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

} // namespace

Result<ChildEnd> RunChild(const std::filesystem::path& program,
                          const std::vector<std::string>& words, double timeoutSeconds) {
    std::wstring line = QuotedArgument(program.wstring());
    for (const std::string& word : words)
        line += L" " + QuotedArgument(Wide(word));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return Failure{SystemErrorAbout(GetLastError(), PathText(program))};
    CloseHandle(process.hThread);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutSeconds * 1000.0);
    std::optional<ChildEnd::Kind> ended;
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) {
        if (!ended && (Interrupted() || GetTickCount64() >= deadline)) {
            ended = Interrupted() ? ChildEnd::Kind::Interrupted : ChildEnd::Kind::TimedOut;
            TerminateProcess(process.hProcess, 1);
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (ended)
        return ChildEnd{*ended, 0};
    // An exception code (0xC0000005) as the status is a process that an exception ended.
    if ((code & 0xF0000000) == 0xC0000000)
        return ChildEnd{ChildEnd::Kind::Crashed, code};
    return ChildEnd{ChildEnd::Kind::Exited, code};
}

std::string CrashCodeText(std::uint32_t code) {
    char text[32];
    std::snprintf(text, sizeof text, "exception 0x%08lx", static_cast<unsigned long>(code));
    return text;
}

namespace {

// The values a handle of this process can have, in steps of four: the system gives the lowest
// free one, so that a process holding fewer than this many handles has them all below it.
constexpr std::uintptr_t HandleValues = 0x10000;

// GetProcessHandleCount answers 0 under Wine, and the system's list of every process's handles
// (NtQuerySystemInformation) brings Wine's server down while processes come and go: there each
// value a handle can have is asked about instead.
std::optional<std::uint64_t> HandlesOfThisProcess() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0)
        return count;
    std::uint64_t found = 0;
    for (std::uintptr_t value = 4; value < HandleValues; value += 4) {
        DWORD flags = 0;
        found += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    if (found == 0)
        return std::nullopt;
    return found;
}

} // namespace

std::optional<ProcessUsage> UsageOfThisProcess() {
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    if (!GetProcessMemoryInfo(GetCurrentProcess(),
                              reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        return std::nullopt;
    const std::optional<std::uint64_t> handles = HandlesOfThisProcess();
    if (!handles)
        return std::nullopt;
    // Windows counts the private bytes twice, as PrivateUsage and as PagefileUsage; Wine fills
    // only the second.
    return ProcessUsage{memory.PrivateUsage != 0 ? memory.PrivateUsage : memory.PagefileUsage,
                        *handles};
}

ModuleHandle ModuleContaining(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return reinterpret_cast<ModuleHandle>(module);
}

bool ModuleIsLoaded(const std::string& path) {
    return GetModuleHandleW(Wide(path).c_str()) != nullptr;
}

} // namespace host
