// The host's platform functions on POSIX systems.
#include "host/platform/platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted = true;
}

} // namespace

Result<ModuleHandle> LoadModule(const std::string& path) {
    // Local binding keeps two loads of different plug-ins apart.
    ModuleHandle handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
        return handle;
    // The loader's reason starts with the path again.
    const char* given = dlerror();
    std::string reason = given != nullptr ? given : "unknown error";
    if (reason.starts_with(path + ": "))
        reason.erase(0, path.size() + 2);
    return Failure{"cannot load plug-in " + path + ": " + reason};
}

void* FindExport(ModuleHandle module, const char* name) {
    return dlsym(module, name);
}

void UnloadModule(ModuleHandle module) {
    dlclose(module);
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

int RedirectStdout(std::FILE* file) {
    const int saved = dup(1);
    if (saved >= 0 && dup2(fileno(file), 1) < 0) {
        close(saved);
        return -1;
    }
    return saved;
}

void RestoreStdout(int saved) {
    dup2(saved, 1);
    close(saved);
}

const char* NullDevice() {
    return "/dev/null";
}

int ProcessId() {
    return static_cast<int>(getpid());
}

std::string SystemErrorText(std::uint32_t code) {
    return "system error " + std::to_string(code);
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return file.parent_path();
}

const char* PluginFileName() {
    return "ORB-1.0.so";
}

std::vector<std::string> CommandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StderrIsTerminal() {
    return isatty(2) != 0;
}

void CatchInterrupt() {
    // Caught once: the handler is reset, so that a second Ctrl-C ends the program.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() {
    return interrupted;
}

// An advisory lock on the open file. A file that another run removed while this one
// waited is not the lock any more: then try again with the new one.
Result<std::optional<FileLock>> TakeFileLock(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0)
            return Failure{std::strerror(errno)};
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(file);
            if (error == EWOULDBLOCK)
                return std::optional<FileLock>();
            return Failure{std::strerror(error)};
        }
        struct stat opened {
        }, named{};
        if (fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return std::optional<FileLock>(FileLock{file});
        close(file);
    }
    return Failure{"the lock file keeps changing"};
}

void ReleaseFileLock(FileLock lock, const std::filesystem::path& path) {
    // Removed while still locked, so that no other run takes the old file for the lock.
    unlink(path.c_str());
    close(static_cast<int>(lock.handle));
}

} // namespace host
