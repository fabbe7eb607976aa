// Sends everything written to standard output, by the host or by a plug-in in the same
// process, to a file for as long as the redirect lives.
#pragma once

#include <filesystem>

namespace host {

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

} // namespace host
