// The folder of a live flight's private copies of the plug-in, in the system's temporary
// folder. A lock held inside it while the flight lasts marks it as alive, so that a later
// start tells the folders of flights that have ended, however they ended, and removes them.
#pragma once

#include "host/platform/platform.h"
#include "host/result.h"

#include <filesystem>

namespace orbhost {

struct FlightFolder {
    std::filesystem::path path;
    host::FileLock lock;
};

// Makes a folder of the flight's own in temporary, named orbhost-live-PID-NUMBER, and takes
// its lock.
host::Result<FlightFolder> MakeFlightFolder(const std::filesystem::path& temporary);
// Removes the folder with everything in it, its lock last.
void RemoveFlightFolder(const FlightFolder& folder);

// Removes the folders in temporary of the flights that have ended, judged at the moment now:
// an orbhost-live-PID-NUMBER folder whose lock nobody holds, or that holds copies but no
// lock, or that has been empty without a lock for a minute; an orbhost-live-NUMBER folder of
// an earlier build, which has no lock, once it has not changed for a day. Nothing else is
// touched, nor anything through a link.
void RemoveEndedFlights(const std::filesystem::path& temporary,
                        std::filesystem::file_time_type now);

} // namespace orbhost
