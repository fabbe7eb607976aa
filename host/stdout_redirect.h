// Sends everything written to standard output, by the host or by a plug-in in the same
// process, to a file for as long as the redirect lives.
#pragma once

#include <filesystem>
#include <string>

namespace host {

// The platform's file that swallows what is written to it.
extern const char* const NullDevice;

class StdoutRedirect {
  public:
    // Opens (truncating) the file at path; on failure nothing is redirected and
    // active() is false.
    explicit StdoutRedirect(const std::filesystem::path& path);
    ~StdoutRedirect();
    StdoutRedirect(const StdoutRedirect&) = delete;
    StdoutRedirect& operator=(const StdoutRedirect&) = delete;

    bool active() const { return savedDescriptor_ >= 0; }

    // Flushes and puts standard output back; the destructor does the same.
    void Restore();

  private:
    int savedDescriptor_ = -1;
};

// Runs body with standard output sent to a scratch file and returns what was written.
template <typename Body> std::string CaptureStdout(Body body);

std::string ReadFile(const std::string& path);
// A file name in the working directory, unique to this process and call.
std::string ScratchPath(const char* stem);
void RemoveFile(const std::string& path);

template <typename Body> std::string CaptureStdout(Body body) {
    const std::string path = ScratchPath("stdout");
    {
        StdoutRedirect redirect(path);
        body();
    }
    std::string text = ReadFile(path);
    RemoveFile(path);
    return text;
}

} // namespace host
