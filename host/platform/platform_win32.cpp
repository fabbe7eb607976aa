// The host's platform functions on Windows.
#include "host/platform/platform.h"

#include <windows.h>

#include <atomic>
#include <fcntl.h>
#include <io.h>
#include <process.h>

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

} // namespace

Result<ModuleHandle> LoadModule(const std::string& path) {
    ModuleHandle handle = reinterpret_cast<ModuleHandle>(LoadLibraryA(path.c_str()));
    if (handle != nullptr)
        return handle;
    const DWORD code = GetLastError();
    return Failure{"cannot load plug-in " + path + ": " + SystemErrorText(code) +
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
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return {};
    return std::filesystem::path(std::string(path, length)).parent_path();
}

const char* PluginFileName() {
    return "ORB-1.0.dll";
}

std::vector<std::string> CommandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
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

// Open without sharing, the file is the lock; the system deletes it when the handle closes.
Result<std::optional<FileLock>> TakeFileLock(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return std::optional<FileLock>(FileLock{reinterpret_cast<std::intptr_t>(file)});
    const DWORD code = GetLastError();
    if (code == ERROR_SHARING_VIOLATION)
        return std::optional<FileLock>();
    return Failure{SystemErrorText(code)};
}

void ReleaseFileLock(FileLock lock, const std::filesystem::path&) {
    CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
}

} // namespace host
