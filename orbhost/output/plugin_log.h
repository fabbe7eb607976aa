// The plug-in's log of a batch run: opened before the plug-in loads, under a temporary
// name, so that what the plug-in prints from its start is kept while the earlier run's
// files stay until the run is sure to start; named plugin.log once the folder is cleared,
// and listed once the run is over.
#pragma once

#include "host/platform/platform.h"
#include "host/result.h"
#include "orbhost/output/output_list.h"

#include <cstdio>
#include <filesystem>
#include <optional>

namespace orbhost {

class PluginLog {
  public:
    // Fails with "cannot write PATH: reason".
    static host::Result<PluginLog> Open(const std::filesystem::path& path);
    // Closes the file; unnamed, it is removed.
    ~PluginLog();
    PluginLog(PluginLog&& other) noexcept;
    PluginLog& operator=(PluginLog&&) = delete;
    PluginLog(const PluginLog&) = delete;
    PluginLog& operator=(const PluginLog&) = delete;

    std::FILE* file() const { return file_; }
    // Gives the open file its name, over the earlier run's log; it goes into the list when
    // finished.
    host::Result<> Name(OutputList& list);
    // Lists the named log as it is now, once nothing more is written into it; nothing for a
    // log that was not named, or was listed already.
    host::Result<> Finish();

  private:
    PluginLog(std::filesystem::path path, std::filesystem::path temporary, std::FILE* file)
        : path_(std::move(path)), temporary_(std::move(temporary)), file_(file) {}

    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::FILE* file_;
    bool named_ = false;
    host::FileIdentity identity_;
    OutputList* list_ = nullptr; // until it is listed
};

} // namespace orbhost
