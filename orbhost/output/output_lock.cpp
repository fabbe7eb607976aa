/*
 * Keeps a file lock in an optional that Take fills and Release empties; the destructor calls
 * Release, which does nothing when no lock is held.
 */
#include "orbhost/output/output_lock.h"

namespace orbhost {

host::Result<bool> OutputLock::Take(const std::filesystem::path& path) {
    host::Result<std::optional<host::FileLock>> taken = host::TakeFileLock(path);
    if (!taken)
        return host::Failure{taken.error()};
    lock_ = *taken;
    return lock_.has_value();
}

void OutputLock::Release() {
    if (!lock_)
        return;
    host::ReleaseFileLock(*lock_);
    lock_.reset();
}

OutputLock::~OutputLock() {
    Release();
}

} // namespace orbhost
