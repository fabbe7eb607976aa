#include "host/program/output_lock.h"

#include "host/system_error_text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orbhost {

#if defined(_WIN32)

// Open without sharing, the file is the lock; the system deletes it when the handle closes.
bool OutputLock::Take(const std::filesystem::path& path) {
    path_ = path;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        heldElsewhere_ = code == ERROR_SHARING_VIOLATION;
        error_ = host::WindowsErrorText(code);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    held_ = true;
    return true;
}

void OutputLock::Release() {
    if (!held_)
        return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
    held_ = false;
}

#else

// An advisory lock on the open file. A file that another run removed while this one
// waited is not the lock any more: then try again with the new one.
bool OutputLock::Take(const std::filesystem::path& path) {
    path_ = path;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (file < 0) {
            error_ = std::strerror(errno);
            return false;
        }
        if (flock(file, LOCK_EX | LOCK_NB) != 0) {
            heldElsewhere_ = errno == EWOULDBLOCK;
            error_ = std::strerror(errno);
            close(file);
            return false;
        }
        struct stat opened {
        }, named{};
        if (fstat(file, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            handle_ = file;
            held_ = true;
            return true;
        }
        close(file);
    }
    error_ = "the lock file keeps changing";
    return false;
}

void OutputLock::Release() {
    if (!held_)
        return;
    // Removed while still locked, so that no other run takes the old file for the lock.
    unlink(path_.c_str());
    close(static_cast<int>(handle_));
    handle_ = -1;
    held_ = false;
}

#endif

OutputLock::~OutputLock() {
    Release();
}

} // namespace orbhost
