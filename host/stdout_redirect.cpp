#include "host/stdout_redirect.h"

#include "host/open_file.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#define DupDescriptor _dup
#define Dup2Descriptor _dup2
#define CloseDescriptor _close
#define ProcessId _getpid
#define NullDeviceName "NUL"
#else
#include <fcntl.h>
#include <unistd.h>
#define DupDescriptor dup
#define Dup2Descriptor dup2
#define CloseDescriptor close
#define ProcessId getpid
#define NullDeviceName "/dev/null"
#endif

namespace host {

const char* const NullDevice = NullDeviceName;

StdoutRedirect::StdoutRedirect(const std::filesystem::path& path) {
    std::fflush(stdout);
    std::FILE* file = OpenFile(path, "wb");
    if (file == nullptr)
        return;
    savedDescriptor_ = DupDescriptor(1);
    if (savedDescriptor_ >= 0 && Dup2Descriptor(fileno(file), 1) < 0) {
        CloseDescriptor(savedDescriptor_);
        savedDescriptor_ = -1;
    }
    std::fclose(file);
}

StdoutRedirect::~StdoutRedirect() {
    Restore();
}

void StdoutRedirect::Restore() {
    if (savedDescriptor_ < 0)
        return;
    std::fflush(stdout);
    Dup2Descriptor(savedDescriptor_, 1);
    CloseDescriptor(savedDescriptor_);
    savedDescriptor_ = -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ScratchPath(const char* stem) {
    static std::atomic<int> counter{0};
    return std::string(stem) + "-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++) +
           ".txt";
}

} // namespace host

namespace host {

void RemoveFile(const std::string& path) {
    std::remove(path.c_str());
}

} // namespace host
